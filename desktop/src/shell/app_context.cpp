#include "shell/app_context.h"

#include <fmt/core.h>

#include <stdexcept>

#include "base/build_info.h"
#include "shell/app_config.h"
#include "shell/semantic_version.h"

namespace vendalune {

// NOLINTBEGIN(readability-identifier-naming): the build names them after their files.
namespace embedded {
extern const unsigned char frontend_index_html[];
extern const unsigned frontend_index_html_size;
}  // namespace embedded
// NOLINTEND(readability-identifier-naming)

AppContext generate_app_context() {
  using namespace embedded;
  // The updater compares offers with it, so a build with any other version must not run at all.
  if (!version_numbers(APP_VERSION)) throw std::invalid_argument(fmt::format("invalid version: {}", APP_VERSION));
  const std::string_view page(reinterpret_cast<const char*>(frontend_index_html), frontend_index_html_size);
  return {.package = {.name = PRODUCT_NAME,
                      .version = APP_VERSION,
                      .description = PACKAGE_DESCRIPTION,
                      .package_name = PACKAGE_NAME},
          .frontend = {{"/index.html", page}}};
}

}  // namespace vendalune
