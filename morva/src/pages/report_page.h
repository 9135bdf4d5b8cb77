#pragma once

#include "pages/layout.h"

namespace vendalune {

/// `endpoint` is the setting "report_url". Without one, a report can only be saved or mailed.
Html render_report_page(const PageContext& page, std::string_view endpoint);

}  // namespace vendalune
