// The frame of the booking and front-desk pages, which hands their scripts the settings and texts that they need.
#pragma once

#include "pages/layout.h"
#include "settings/store.h"

namespace vendalune {

struct BookingPageContext : PageContext {
  Settings settings;
};

struct BookingPageLayout {
  Html title;
  /// Leaves out the program's name after the title.
  bool title_alone = false;
  /// The path of the page's own script.
  std::string_view script;
  /// What follows the link home.
  Html content;
  /// Further attributes of the script-data element, each with its leading blank.
  Html script_data;
};

Html render_booking_page(const BookingPageContext& page, const BookingPageLayout& layout);

/// The same from a template file, for a page that tells its script nothing of its own.
Html render_booking_page(const BookingPageContext& page, std::string_view title_key, std::string_view template_name,
                         std::string_view script, const TemplateVars& vars = {});

/// A page of the front desk, the day's working screens, which are named by their own title alone.
Html render_front_desk_page(const BookingPageContext& page, std::string_view title_key, std::string_view template_name,
                            std::string_view script);

/// A setting that the booking pages write for their scripts, "country", "date_format", "day_boundary_hour" or
/// "decimals": its number or its text, whatever kind the setting has, so that the scripts read what the owner stored.
/// An empty text and any other value give the pages' own default.
std::string page_setting(const Settings& settings, std::string_view key);

/// The empty line in which a script shows a refusal. It carries a sentence for each code of the booking and stay APIs.
Html render_error_line(Lang lang);

}  // namespace vendalune
