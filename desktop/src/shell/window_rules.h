// How large the window is, and which addresses it shows.
#pragma once

#include <string_view>

namespace vendalune {

/// In logical units: pixels divided by the monitor's scale factor.
struct WindowSize {
  double width = 0;
  double height = 0;
};

inline constexpr WindowSize PREFERRED_WINDOW_SIZE{1280, 820};
inline constexpr WindowSize MINIMUM_WINDOW_SIZE{480, 400};

/// The preferred size, or less on a small monitor, but never less than the minimum.
WindowSize fit_window(WindowSize monitor);

enum class LinkTarget { Window, System, Nowhere };

/// The window has no address bar and no back button, so it shows only the program's own pages. Other sites, mail and
/// telephone links go to the user's programs for them; a page may start nothing else.
LinkTarget link_target(std::string_view url, std::string_view base_url);

}  // namespace vendalune
