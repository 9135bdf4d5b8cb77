/*
 * Creates a file that must not yet exist, forces an existing one to the disk, and reads
 * environment variables as UTF-8. Both file functions open through one helper, whose disposition
 * decides whether the path must be new or must be there already, and the handle closes itself on
 * every way out.
 */
#include "base/files.h"

#include <algorithm>

#include "base/windows/win32.h"

namespace vendalune {
namespace {

Result<OwnedHandle> open_for_writing(const Path& path, DWORD disposition) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return windows_failure();
  return OwnedHandle(file);
}

}  // namespace

// A new file takes the rights of its folder, and Windows closes the folders of a user's profile to other users.
Result<bool> create_private_file(const Path& path, std::string_view content) {
  auto opened = open_for_writing(path, CREATE_NEW);
  // Looked at only after the open has failed, so that CREATE_NEW alone decides who creates the
  // file. False means the path is taken; a failure with nothing at the path goes on as an error.
  if (!opened && path_exists(path)) return false;
  TRY_ASSIGN(const OwnedHandle file, std::move(opened));
  while (!content.empty()) {
    // WriteFile counts in a DWORD, so 5 GiB go as one piece of 4294967295 bytes and then the rest.
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(content.size(), MAXDWORD));
    DWORD written = 0;
    if (!WriteFile(file.get(), content.data(), chunk, &written, nullptr)) return windows_failure();
    // Without this, a write that takes nothing would repeat for ever.
    if (written == 0) return fail("write accepted no bytes");
    content.remove_prefix(written);
  }
  return true;
}

Result<void> flush_to_disk(const Path& path) {
  // FlushFileBuffers needs a handle with write access, though nothing is written here.
  TRY_ASSIGN(const OwnedHandle file, open_for_writing(path, OPEN_EXISTING));
  if (!FlushFileBuffers(file.get())) return windows_failure();
  return {};
}

std::optional<std::string> environment_text(const char* name) {
  const wchar_t* value = _wgetenv(to_utf16(name).c_str());
  // A variable that is set but empty counts as unset.
  if (!value || *value == L'\0') return std::nullopt;
  return to_utf8(value);
}

std::optional<Path> system_data_folder() {
  return std::nullopt;
}

}  // namespace vendalune
