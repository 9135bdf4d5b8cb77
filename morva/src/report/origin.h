#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vendalune {

/// "https://host" or "https://host:port" of the bug-report endpoint. It goes into the content-security policy, so an
/// address with anything else in those places has no origin.
std::optional<std::string> report_origin(std::string_view report_url);

}  // namespace vendalune
