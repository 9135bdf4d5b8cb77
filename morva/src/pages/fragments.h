// Small pieces that several pages show.
#pragma once

#include "pages/layout.h"

namespace vendalune {

std::string_view role_label(Lang lang, Role role);

/// The way back to the settings hub, which only an owner has.
Html settings_back_link(Lang lang, Role role);

/// Confirms the change that the page has just reloaded after.
Html render_saved_banner(Lang lang, bool saved);

}  // namespace vendalune
