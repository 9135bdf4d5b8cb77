// What this program is, as fixed when it was built.
#pragma once

#include <string_view>

#include "base/json.h"

namespace vendalune {

extern const std::string_view APP_VERSION;
/// 40 hexadecimal digits.
extern const std::string_view BUILD_COMMIT;
/// "2026-12-03T10:18Z"
extern const std::string_view BUILD_TIME;
/// "linux" or "windows"
extern const std::string_view BUILD_OS;
/// "x86_64"
extern const std::string_view BUILD_ARCH;

inline JsonObject build_info() {
  return {{"app", "vendalune-morva"}, {"version", APP_VERSION}, {"commit", BUILD_COMMIT}, {"built", BUILD_TIME}};
}

}  // namespace vendalune
