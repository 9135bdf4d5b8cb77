// The pages that need no session.
#pragma once

#include "pages/layout.h"
#include "upgrade/upgrade.h"

namespace vendalune {

Html render_setup_page(Lang lang);

Html render_login_page(Lang lang, std::string_view property_name);

Html render_reset_page(Lang lang, std::string_view property_name, const Path& code_file);

/// For whoever asks for the owner's reset from another device.
Html render_reset_refused_page(Lang lang);

/// Stands in for every page while the data cannot be served.
Html render_lock_page(Lang lang, const UpgradeLock& lock);

}  // namespace vendalune
