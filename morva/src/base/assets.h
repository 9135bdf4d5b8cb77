#pragma once

#include <string_view>

namespace vendalune {

/// A file of morva/assets/, built into the program: `asset("templates/login.html")`. An unknown name is a
/// programming error and throws.
std::string_view asset(std::string_view name);

}  // namespace vendalune
