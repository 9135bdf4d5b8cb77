// Who ships this program. The values are build settings: see desktop/config/publisher.cmake.
#pragma once

#include <string_view>

namespace vendalune {

/// "© 2026 " and the publisher's name.
extern const std::string_view COPYRIGHT_LINE;

// Https addresses.
extern const std::string_view WEBSITE_URL;
extern const std::string_view PRIVACY_URL;

// Mail addresses, without "mailto:".
extern const std::string_view CONTACT_MAIL;
extern const std::string_view BUGS_MAIL;

}  // namespace vendalune
