#include "shell/single_instance.h"

#include <fmt/core.h>

#include "base/crypto.h"
#include "shell/app_config.h"

namespace vendalune {

std::string instance_name(const Path& data_dir) {
  std::error_code ignored;
  const Path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(data_dir, ignored), ignored);
  return fmt::format("{:.16}.{}", sha256_hex(path_text(folder)), APP_IDENTIFIER);
}

}  // namespace vendalune
