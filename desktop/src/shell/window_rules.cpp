#include "shell/window_rules.h"

#include <algorithm>

namespace vendalune {

// A monitor of 1000 by 700 gives 900 by 595, and one of 400 by 400 gives the minimum, 480 by 400.
WindowSize fit_window(WindowSize monitor) {
  return {.width = std::clamp(monitor.width * 0.9, MINIMUM_WINDOW_SIZE.width, PREFERRED_WINDOW_SIZE.width),
          .height = std::clamp(monitor.height * 0.85, MINIMUM_WINDOW_SIZE.height, PREFERRED_WINDOW_SIZE.height)};
}

LinkTarget link_target(std::string_view url, std::string_view base_url) {
  if (url.starts_with(base_url)) return LinkTarget::Window;
  for (const std::string_view scheme : {"https://", "http://", "mailto:", "tel:"}) {
    if (url.starts_with(scheme)) return LinkTarget::System;
  }
  return LinkTarget::Nowhere;
}

}  // namespace vendalune
