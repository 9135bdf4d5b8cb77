#pragma once

#include "pages/layout.h"
#include "rooms/setup.h"

namespace vendalune {

/// A card for each room type with its rooms and the forms that change them, and last the form for a new type.
Html render_rooms_page(const PageContext& page, const RoomsSetupData& setup, bool saved);

}  // namespace vendalune
