// The desktop program's identity and where its updates come from, as desktop/config/publisher.cmake fixed them.
#pragma once

#include <string_view>

namespace vendalune {

/// "Vendalune PMS"
extern const std::string_view PRODUCT_NAME;
/// "vendalune-app"
extern const std::string_view PACKAGE_NAME;
/// One line on what the program is.
extern const std::string_view PACKAGE_DESCRIPTION;
/// "example.vendalune.pms": the name under which the system knows the program.
extern const std::string_view APP_IDENTIFIER;
/// The https address of the release manifest.
extern const std::string_view UPDATE_ENDPOINT;
/// A minisign public-key file in Base64. Each executable defines it; see `add_desktop_program`.
extern const std::string_view UPDATE_PUBLIC_KEY;

/// Starts the program without its window, as at login.
inline constexpr std::string_view MINIMIZED_SWITCH = "--minimized";

}  // namespace vendalune
