#include "base/folder_claim.h"

#include <fmt/core.h>

namespace vendalune {

Path folder_lock_file(const Path& data_dir) {
  return data_dir / "vendalune.lock";
}

namespace {

std::string folder_name(const Path& data_dir) {
  std::error_code ignored;
  return path_text(std::filesystem::absolute(data_dir, ignored));
}

}  // namespace

std::string folder_in_use(const Path& data_dir) {
  return fmt::format("the data folder {} is in use by another program", folder_name(data_dir));
}

Failure cannot_claim(const Path& data_dir, std::string_view reason) {
  return fail(fmt::format("cannot claim the data folder {}: {}", folder_name(data_dir), reason));
}

}  // namespace vendalune
