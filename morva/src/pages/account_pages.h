#pragma once

#include "pages/layout.h"

namespace vendalune {

Html render_account_page(const PageContext& page);

/// Only the form: the choices stay in the browser.
Html render_look_page(const PageContext& page);

Html render_staff_page(const PageContext& page, const std::vector<User>& users, bool saved);

}  // namespace vendalune
