// What the new booking's form and a booking's own page both ask for.
#pragma once

#include "base/html.h"
#include "bookings/channels.h"
#include "i18n/languages.h"

namespace vendalune {

/// The fields without their form. `links_channels` adds the way to the booking sources page.
Html render_guest_fields(Lang lang, const GuestFields& guest, const std::vector<Channel>& channels,
                         bool links_channels);

Html render_hold_hours_options(Lang lang);

std::string_view gender_label(Lang lang, GuestGender gender);

}  // namespace vendalune
