#pragma once

#include "pages/layout.h"

namespace vendalune {

/// An address as text and as a QR code. One that is too long for a code is shown as text alone.
Html render_qr_card(const std::string& address);

/// Tells staff how to open the program on a phone.
Html render_connect_page(Lang lang, const std::vector<std::string>& lan_addrs);

}  // namespace vendalune
