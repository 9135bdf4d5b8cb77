#include "pages/home_page.h"

#include <algorithm>
#include <vector>

#include "base/build_info.h"
#include "base/text.h"
#include "pages/fragments.h"

namespace vendalune {
namespace {

struct MenuLink {
  std::string_view path;
  std::string_view label_key;
  Audience audience = Audience::Everyone;
};

constexpr MenuLink MAIN_MENU[] = {
    {"/today", "menu_today", Audience::Desk},
    {"/cleaning", "menu_cleaning"},
    {"/calendar", "menu_calendar"},
    {"/bookings", "menu_bookings", Audience::Desk},
    {"/bookings/new", "menu_new_booking", Audience::Desk},
};

// An owner finds the look and report pages in the settings.
constexpr MenuLink OWNER_LINKS[] = {
    {"/settings", "settings_link"}, {"/connect", "connect"}, {"/account", "menu_account"}};
constexpr MenuLink OTHER_LINKS[] = {
    {"/look", "look_title"}, {"/account", "menu_account"}, {"/connect", "connect"}, {"/report", "report_title"}};

/// A label missing from the reader's language falls back to English.
Html render_main_menu(Lang lang, Role role) {
  std::vector<Html> links;
  const auto add_link = [&](const MenuLink& link) {
    if (!admits(link.audience, role)) return;
    std::string_view label = translate(lang, link.label_key);
    if (label.empty()) label = translate(Lang::En, link.label_key);
    links.push_back(html(R"(<a class="btn" href="{}"{}>{}</a>)", link.path,
                         attribute_if(link.path == "/settings", "data-settings-link"), label));
  };
  std::ranges::for_each(MAIN_MENU, add_link);
  if (role == Role::Owner)
    std::ranges::for_each(OWNER_LINKS, add_link);
  else
    std::ranges::for_each(OTHER_LINKS, add_link);
  return html_join(links, " ");
}

Html render_start_step(Lang lang, std::string_view step, bool done) {
  const Html link = html(R"(<a href="/{}">{}</a>)", step, translate(lang, fmt::format("start_{}", step)));
  if (!done) return html(R"(<li data-step="{}">{}</li>)", step, link);
  return html(R"(<li data-step="{}" class="done">{} <span class="muted">{}</span></li>)", step, link,
              translate(lang, "start_done"));
}

/// Staff are optional, so the card goes away without them.
Html render_start_card(Lang lang, const StartCounts& counts) {
  if (counts.configured && counts.rooms > 0) return {};
  const Html reminder = counts.configured ? Html() : html("<p>{}</p>", translate(lang, "settings_todo"));
  const Html steps = render_start_step(lang, "settings", counts.configured) +
                     render_start_step(lang, "rooms", counts.rooms > 0) +
                     render_start_step(lang, "staff", counts.users >= 2);
  return html(R"(<div class="card todo" data-start{}><h2>{}</h2>{}<ol>{}</ol></div>)",
              attribute_if(!counts.configured, "data-settings-todo"), translate(lang, "start_title"), reminder, steps);
}

Html render_note_lines(std::string_view note) {
  if (note.ends_with('\n')) note.remove_suffix(1);
  Html lines;
  for (Html line_break; std::string_view line : split(note, '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines += line_break + html_escape(line);
    line_break = html("<br>");
  }
  return lines;
}

Html render_update_card(Lang lang, const UpdateOffer& offer, bool on_this_pc) {
  constexpr std::string_view install = R"(<button type="button" data-update-now>{{up_now}}</button> )";
  constexpr std::string_view hint = R"(<p class="muted" data-up-on-pc>{{up_on_pc}}</p>)";
  return render_template_file("update-card", lang,
                              {{"offered", offer.version},
                               {"title", fill_text_html(lang, "up_title_fmt", {{"version", offer.version}})},
                               {"notes", render_note_lines(offer.note_for(lang))},
                               {"action", render_template(on_this_pc ? install : hint, lang)}});
}

}  // namespace

Html render_home_page(const PageContext& page, const std::optional<OwnerCards>& cards) {
  const Lang lang = page.lang;
  return render_user_page(
      page, "home", "home",
      {{"todo_card", cards ? render_start_card(lang, cards->counts) : Html()},
       {"update_card", cards && cards->offer ? render_update_card(lang, *cards->offer, cards->on_this_pc) : Html()},
       {"prop_val", page.property_name},
       {"user_val", page.user.name},
       {"role_val", role_label(lang, page.user.role)},
       {"ver_val", html("{} ({})", APP_VERSION, BUILD_COMMIT)},
       {"menu_links", render_main_menu(lang, page.user.role)},
       {"home_role", page.user.role}});
}

}  // namespace vendalune
