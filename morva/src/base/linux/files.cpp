/*
 * Wraps POSIX file calls and environment lookups so that failure comes back as a value: a failed
 * call as a fault with the system's words for errno, an unusable variable as nothing. The file
 * functions hold what they open in a Descriptor, so returning closes it.
 */
#include "base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/linux/descriptor.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

Failure system_failure() {
  // Reads errno while the return value is built, before a Descriptor's destructor calls close,
  // which could change it.
  return fail(std::generic_category().message(errno));
}

}  // namespace

Result<bool> create_private_file(const Path& path, std::string_view content) {
  const Descriptor file(path, O_WRONLY | O_CREAT | O_EXCL);
  if (!file.is_open() && errno == EEXIST) return false;
  if (!file.is_open()) return system_failure();
  while (!content.empty()) {
    // A write may take fewer bytes than it was offered, so the loop goes on with the rest.
    const ssize_t written = ::write(file.number(), content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return system_failure();
    if (written == 0) return fail("write accepted no bytes");
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

Result<void> flush_to_disk(const Path& path) {
  const Descriptor file(path, O_RDONLY);
  if (!file.is_open() || ::fsync(file.number()) != 0) return system_failure();
  return {};
}

std::optional<std::string> environment_text(const char* name) {
  const char* value = std::getenv(name);
  if (!value || *value == '\0' || !is_valid_utf8(value)) return std::nullopt;
  return value;
}

std::optional<Path> system_data_folder() {
  // A relative XDG_DATA_HOME falls through to HOME, where /home/me gives /home/me/.local/share.
  if (const auto folder = environment_text("XDG_DATA_HOME"); folder && folder->starts_with('/')) return Path(*folder);
  if (const auto home = environment_text("HOME")) return Path(*home) / ".local" / "share";
  return std::nullopt;
}

}  // namespace vendalune
