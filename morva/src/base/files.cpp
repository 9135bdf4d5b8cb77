#include "base/files.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace vendalune {
namespace {

namespace fs = std::filesystem;

Result<void> outcome(const std::error_code& error) {
  if (error) return fail(error.message());
  return {};
}

}  // namespace

std::string path_text(const Path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

Path with_suffix(Path path, std::string_view suffix) {
  return path += suffix;
}

bool path_exists(const Path& path) {
  std::error_code ignored;
  return fs::exists(path, ignored);
}

Result<void> remove_file(const Path& path) {
  std::error_code error;
  fs::remove(path, error);
  return outcome(error);
}

Result<void> create_private_folder(const Path& path) {
  std::error_code error;
  if (fs::create_directories(path, error)) {
    // A memory stick's file system has no permissions to set, and must work all the same.
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, ignored);
  }
  return outcome(error);
}

Result<std::string> read_file(const Path& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  TRY(outcome(error));
  std::string content(size, '\0');
  if (!std::ifstream(path, std::ios::binary).read(content.data(), std::ssize(content))) {
    return fail("cannot read " + path_text(path));
  }
  return content;
}

Result<void> write_private_file(const Path& path, std::string_view content) {
  // Truncating would keep the permissions of the old file.
  TRY(remove_file(path));
  TRY_ASSIGN(const bool created, create_private_file(path, content));
  if (!created) return fail("cannot replace " + path_text(path));
  return {};
}

Result<void> rename_with_retry(const Path& from, const Path& to) {
  constexpr int attempts = 20;
  for (int attempt = 1;; ++attempt) {
    std::error_code error;
    fs::rename(from, to, error);
    if (!error || attempt == attempts) return outcome(error);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace vendalune
