/*
 * Finds the row for a path, which holds the handler, the allowed methods and the body limits.
 * route_of_path tries the rows from top to bottom, and match compares one pattern and extracts the
 * number in the path. The method is not judged here: a known path with a wrong method still finds
 * its row, and the dispatcher refuses it. The server also reads the body limits from the row,
 * before the handler has run.
 */
#include "server/route_table.h"

#include "base/text.h"
#include "routes/auth.h"
#include "routes/booking_pages.h"
#include "routes/bookings.h"
#include "routes/builtin.h"
#include "routes/front_desk.h"
#include "routes/news.h"
#include "routes/pages.h"
#include "routes/report.h"
#include "routes/rooms.h"
#include "routes/settings.h"
#include "routes/update.h"
#include "routes/users.h"

namespace vendalune {
namespace {

using enum Method;

// A path's methods belong together in one row, since the first match wins and a second row with
// the same pattern would never be reached. A handler that reads its body with a limit other than
// the ordinary one needs that limit in its row too, as handle_settings does with DATA_BODY. The
// dispatcher knows assets and health by their handler, so a new row with serve_static_asset is
// also answered at once and under the upgrade lock.
constexpr RouteRow ROUTES[] = {
    // Answered from memory
    {"/health", {Get}, handle_health},
    {"/app.css", {Get}, serve_static_asset},
    {"/app.js", {Get}, serve_static_asset},
    {"/look.js", {Get}, serve_static_asset},
    {"/manifest.webmanifest", {Get}, serve_static_asset},
    {"/favicon.ico", {Get}, serve_static_asset},
    {"/icon-192.png", {Get}, serve_static_asset},
    {"/icon-512.png", {Get}, serve_static_asset},
    {"/apple-touch-icon.png", {Get}, serve_static_asset},
    {"/apple-touch-icon-precomposed.png", {Get}, serve_static_asset},

    // Getting in, and each user's own pages
    {"/setup", {Get}, handle_setup_page},
    {"/login", {Get}, handle_login_page},
    {"/reset-owner", {Get}, handle_reset_owner_page},
    {"/", {Get}, handle_home_page},
    {"/connect", {Get}, handle_connect_page},
    {"/account", {Get}, handle_account_page},
    {"/look", {Get}, handle_look_page},
    {"/api/setup", {Post}, handle_setup, BODY_BEFORE_SIGN_IN},
    {"/api/login", {Post}, handle_login, BODY_BEFORE_SIGN_IN},
    {"/api/logout", {Post}, handle_logout},
    {"/api/lang", {Post}, handle_set_lang, BODY_BEFORE_SIGN_IN},
    {"/api/me", {Get}, handle_me},
    {"/api/me/password", {Post}, handle_own_password},
    {"/api/reset-owner", {Post}, handle_reset_owner, BODY_BEFORE_SIGN_IN},

    // Staff accounts
    {"/staff", {Get}, handle_staff_page},
    {"/api/users", {Get, Post}, handle_users},
    {"/api/users/{id}", {Put}, handle_user_update},
    {"/api/users/{id}/password", {Post}, handle_user_password},
    {"/api/users/{id}/active", {Post}, handle_user_active},

    // Settings
    {"/settings", {Get}, handle_settings_page},
    {"/api/settings", {Get, Put}, handle_settings, DATA_BODY},
    {"/api/presets/countries", {Get}, handle_country_presets},
    {"/api/audit", {Get}, handle_audit},

    // Rooms and beds
    {"/rooms", {Get}, handle_rooms_page},
    {"/api/room-types", {Post}, handle_room_types, DATA_BODY},
    {"/api/room-types/{id}", {Put, Delete}, handle_room_type, DATA_BODY},
    {"/api/rooms", {Get, Post}, handle_rooms, DATA_BODY},
    {"/api/rooms/{id}", {Put, Delete}, handle_room, DATA_BODY},
    {"/api/stay-times", {Get}, handle_stay_times},

    // Bookings
    {"/api/bookings", {Get, Post}, handle_bookings, DATA_BODY},
    {"/api/bookings/{id}", {Get, Put}, handle_booking, DATA_BODY},
    {"/api/bookings/{id}/lines", {Put}, handle_booking_lines, DATA_BODY},
    {"/api/bookings/{id}/status", {Post}, handle_booking_status, DATA_BODY},
    {"/api/availability", {Get}, handle_availability},
    {"/api/calendar", {Get}, handle_calendar},
    {"/api/channels", {Get, Post}, handle_channels, DATA_BODY},
    {"/api/channels/{id}", {Put, Delete}, handle_channel, DATA_BODY},

    // Booking pages
    {"/bookings.css", {Get}, serve_static_asset},
    {"/bookings.js", {Get}, serve_static_asset},
    {"/cal.js", {Get}, serve_static_asset},
    {"/blist.js", {Get}, serve_static_asset},
    {"/book.js", {Get}, serve_static_asset},
    {"/chan.js", {Get}, serve_static_asset},
    {"/calendar", {Get}, handle_calendar_page},
    {"/bookings", {Get}, handle_booking_list_page},
    {"/bookings/new", {Get}, handle_new_booking_page},
    {"/bookings/{id}", {Get}, handle_booking_page},
    {"/channels", {Get}, handle_channels_page},

    // Front desk
    {"/today", {Get}, handle_today_page},
    {"/cleaning", {Get}, handle_cleaning_page},
    {"/today.js", {Get}, serve_static_asset},
    {"/clean.js", {Get}, serve_static_asset},
    {"/api/bookings/{id}/checkin", {Post}, handle_stay_action<StayAction::CheckIn>, DATA_BODY},
    {"/api/bookings/{id}/checkin-undo", {Post}, handle_stay_action<StayAction::UndoCheckIn>, DATA_BODY},
    {"/api/bookings/{id}/checkout", {Post}, handle_stay_action<StayAction::CheckOut>, DATA_BODY},
    {"/api/bookings/{id}/checkout-undo", {Post}, handle_stay_action<StayAction::UndoCheckOut>, DATA_BODY},
    {"/api/today", {Get}, handle_today},
    {"/api/cleaning", {Get}, handle_cleaning},
    {"/api/cleaning/{unit}", {Post}, handle_unit_state, DATA_BODY},

    // Support and updates
    {"/report", {Get}, handle_report_page},
    {"/api/report/prepare", {Post}, handle_report_prepare, REPORT_BODY},
    {"/api/report/save", {Post}, handle_report_save, REPORT_BODY},
    {"/api/update", {Get}, handle_update_status},
    {"/api/update/install", {Post}, handle_update_install},
    {"/api/whatsnew", {Get}, handle_whats_new},
    {"/api/whatsnew/seen", {Post}, handle_whats_new_seen},
    {"/api/about", {Get}, handle_about},
};

// Gives the argument on a match and nullopt otherwise. "/api/users/{id}/password" is cut into the
// prefix "/api/users/", the name "id" and the suffix "/password"; from "/api/users/17/password"
// that leaves "17", which becomes the id. A pattern can hold one variable, as all that follows its
// closing brace is compared as plain text.
std::optional<PathArgument> match(std::string_view pattern, std::string_view path) {
  const auto [prefix, variable] = cut(pattern, '{');
  // The empty argument still counts as a match; only nullopt means that the path differs.
  if (!variable) return path == pattern ? std::optional(PathArgument()) : std::nullopt;

  const auto [name, after] = cut(*variable, '}');
  const std::string_view suffix = after.value_or("");
  if (!path.starts_with(prefix)) return std::nullopt;
  path.remove_prefix(prefix.size());
  // Tested on what is left after the prefix, so that the two cannot share a character.
  // "/api/users/password" has 19 characters, but the prefix and suffix of
  // "/api/users/{id}/password" need 11 and 9: on the whole path both tests would pass on the same
  // slash, and the removal would run past the end.
  if (!path.ends_with(suffix)) return std::nullopt;
  path.remove_suffix(suffix.size());

  // Stays 0 for an "{id}" pattern, which has no letter.
  char unit_kind = 0;
  if (name == "unit") {
    // An empty rest fails both tests, so front() below has a character to read. "b7" gives the
    // kind 'b' and leaves "7" for the id.
    if (!path.starts_with('r') && !path.starts_with('b')) return std::nullopt;
    unit_kind = path.front();
    path.remove_prefix(1);
  }
  // The whole rest must be a number. "/api/bookings/17/lines" leaves "17/lines" under
  // "/api/bookings/{id}", which is no id, so the search goes on to the row for lines. In the same
  // way "/bookings/new" cannot be taken for a booking.
  const auto id = parse_id(path);
  return id ? std::optional(PathArgument{*id, unit_kind}) : std::nullopt;
}

}  // namespace

// A view of the static table, not a copy, so it stays valid as long as the program runs.
std::span<const RouteRow> route_table() {
  return ROUTES;
}

Route route_of_path(std::string_view path) {
  // Has to be a reference: the returned Route keeps the row's address, and the address of a loop
  // copy would dangle.
  for (const RouteRow& row : ROUTES) {
    if (const auto argument = match(row.pattern, path)) return {&row, *argument};
  }
  // The null row is what the dispatcher turns into its not-found answer, and what gives the
  // request a body limit of 0.
  return {};
}

}  // namespace vendalune
