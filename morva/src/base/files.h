// Files and folders. Faults carry the system's own error text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace vendalune {

using Path = std::filesystem::path;

/// The path as UTF-8. Always use this: `Path::string()` loses characters on Windows.
std::string path_text(const Path& path);

/// `with_suffix("a.db", "-wal")` is "a.db-wal".
Path with_suffix(Path path, std::string_view suffix);

/// False also when that cannot be told.
bool path_exists(const Path& path);

/// Succeeds also when there is no such file.
Result<void> remove_file(const Path& path);

/// With all missing parents. A folder that did not exist yet is closed to other users.
Result<void> create_private_folder(const Path& path);

Result<std::string> read_file(const Path& path);

/// Replaces the file with one that only this user can read.
Result<void> write_private_file(const Path& path, std::string_view content);

/// Replaces `to` atomically. Tries for a second, because a virus scanner may hold a new file open for a moment.
Result<void> rename_with_retry(const Path& from, const Path& to);

// Each operating system has its own version of the following.

/// Writes a new file that only this user can read. False when the name is taken: of two callers, only one gets it.
Result<bool> create_private_file(const Path& path, std::string_view content);

/// Returns once the file's content would survive a power cut.
Result<void> flush_to_disk(const Path& path);

/// An environment variable that is set, valid Unicode and not empty, as UTF-8.
std::optional<std::string> environment_text(const char* name);

/// Where this system keeps a user's application data when APPDATA and LOCALAPPDATA do not say.
std::optional<Path> system_data_folder();

/// The reverse of `path_text`.
inline Path utf8_path(std::string_view text) {
  return std::u8string(text.begin(), text.end());
}

}  // namespace vendalune
