/*
 * Turns the rooms setup into a page of cards, one for each room type. render_rooms_page makes one
 * CardContext and passes it to every card, and a card joins a readable summary, the type's edit
 * fields and its rooms. The fields for a new type come from the same function as those for an
 * existing one, filled from a suggested type. Whether a type is a dorm and whether hostel mode is
 * on decide which fields, choices and warnings appear.
 */
#include "pages/rooms_page.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "pages/fragments.h"
#include "pages/options.h"
#include "settings/amounts.h"

namespace vendalune {
namespace {

/// What all cards of one page share.
struct CardContext {
  Lang lang;
  // Borrowed from the setup data, so a context must not outlive it.
  const Settings& settings;
  // Rendered once and repeated in each type card, each room and the form for a new type.
  Html error_line;
};

bool is_dorm(const RoomType& type) {
  return type.kind == RoomKind::Dorm;
}

Html render_hint(Lang lang, std::string_view key) {
  return html(R"(<p class="muted">{}</p>)", translate(lang, key));
}

/// A type's own time, else the property's. An own time stored as the empty text counts as none.
std::string shown_time(const std::optional<std::string>& own, std::string_view property_time) {
  return own && !own->empty() ? *own : std::string(property_time);
}

/// The fee as its edit field shows it: the number that the rooms listing reports, in plain digits, so that saving the
/// form unchanged sends what is stored.
std::string fee_field_text(const RoomType& type) {
  // A whole number is tried first, as an integer keeps all its digits where a double may lose some
  // above 2^53. A fee that is no number, or not a finite one, is shown as 0.
  const Json fee = text_to_json_number(type.extra_fee);
  if (const auto whole = as_integer(fee)) return std::to_string(*whole);
  const double fraction = as_number(fee).value_or(0);
  return std::isfinite(fraction) ? plain_decimal(fraction) : "0";
}

Html type_time_options(Lang lang, std::string_view default_time, const std::optional<std::string>& current) {
  // The first choice has an empty value and names the property's time in its label. A type without
  // its own time selects it, so the form shows which time applies without copying it into the
  // type.
  return optional_time_options(fill_text_html(lang, "rt_time_default", {{"time", default_time}}), current.value_or(""));
}

Html kind_options(const CardContext& context, const RoomType& type) {
  constexpr auto kinds = enum_names(RoomKind());
  // With hostel mode off, only the first kind is offered, except to a type that is already a dorm.
  // Without that exception its select would lack the stored kind, and a browser would preselect
  // the other one. The counts 2 and 1 rely on the order of RoomKind, so a kind added there needs a
  // change here too.
  const bool offers_dorm = is_dorm(type) || hostel_mode_on(context.settings);
  return translated_options(context.lang, "rt_kind_", std::span(kinds).first(offers_dorm ? 2 : 1), name_of(type.kind));
}

/// The hints are for a new type only.
Html render_type_fields(const CardContext& context, const RoomType& type, const Html& name_hint = {},
                        const Html& dorm_off_note = {}) {
  const Lang lang = context.lang;
  // The fields for both kinds are in the markup, and `hidden` only keeps one group from view. The
  // selects in the hidden group still hold the type's values.
  return render_template_file(
      "rooms-type-fields", lang,
      {{"v_name", type.name},
       {"name_hint", name_hint},
       {"o_kind", kind_options(context, type)},
       {"dorm_off_note", dorm_off_note},
       {"room_hidden", attribute_if(is_dorm(type), "hidden")},
       {"o_base_guests", number_options(1, MAX_GUESTS_PER_ROOM, type.base_guests)},
       {"o_max_guests", number_options(1, MAX_GUESTS_PER_ROOM, type.max_guests)},
       {"v_extra_fee", fee_field_text(type)},
       {"dorm_hidden", attribute_if(!is_dorm(type), "hidden")},
       {"o_beds_per_room", number_options(1, MAX_BEDS_PER_ROOM, type.beds_per_room)},
       {"o_checkin_time", type_time_options(lang, context.settings.text("checkin_time"), type.times.checkin)},
       {"o_checkout_time", type_time_options(lang, context.settings.text("checkout_time"), type.times.checkout)},
       {"v_note", type.note}});
}

Html render_new_type_fields(const CardContext& context) {
  // Exists only to preselect values: 2 guests included, 2 at most and 4 beds per room. What is not
  // named here keeps the defaults of RoomType.
  const RoomType suggestion{.base_guests = 2, .max_guests = 2, .beds_per_room = 4};
  // Explains why the list of kinds has no dorm while hostel mode is off.
  const Html dorm_off_note = hostel_mode_on(context.settings) ? Html() : render_hint(context.lang, "rt_kind_dorm_off");
  return render_type_fields(context, suggestion, render_hint(context.lang, "rt_name_help"), dorm_off_note);
}

Html render_type_facts(const CardContext& context, const RoomType& type) {
  const Lang lang = context.lang;
  const Settings& settings = context.settings;
  // A dorm is described by its beds per room, any other type by its included and largest number of
  // guests.
  const Html capacity =
      is_dorm(type) ? fill_text_html(lang, "rt_beds_fmt", {{"beds", type.beds_per_room}})
                    : fill_text_html(lang, "rt_guests_fmt", {{"base", type.base_guests}, {"max", type.max_guests}});
  const Html times = fill_text_html(lang, "rt_times_fmt",
                                    {{"in", shown_time(type.times.checkin, settings.text("checkin_time"))},
                                     {"out", shown_time(type.times.checkout, settings.text("checkout_time"))}});
  Html facts = html(R"(<p class="muted">{} · {} · {}</p>)",
                    translate(lang, fmt::format("rt_kind_{}", name_of(type.kind))), capacity, times);

  // The line is left out when the fee is zero, negative or not a number.
  if (const double fee = as_number(text_to_json_number(type.extra_fee)).value_or(0); fee > 0) {
    facts += html(R"(<p class="muted" data-rt-extra>{}</p>)",
                  fill_text_html(lang, "rt_extra_fmt", {{"amount", format_amount(settings, fee)}}));
  }
  if (!type.note.empty()) facts += html(R"(<p class="muted">{}</p>)", type.note);
  return facts;
}

// The number of beds comes from the room itself, not from the type's `beds_per_room`. It is
// clamped to the offered range so that one option is always marked: a room with no beds shows 1,
// and one above the limit shows MAX_BEDS_PER_ROOM.
Html render_dorm_controls(Lang lang, const Room& room) {
  return render_template(
      R"(<label>{{room_beds}}<select name="beds">{{o_beds}}</select></label>)"
      R"(<label>{{room_gender}}<select name="gender">{{o_gender}}</select></label>)",
      lang,
      {{"o_beds",
        number_options(1, MAX_BEDS_PER_ROOM, std::clamp<std::int64_t>(std::ssize(room.beds), 1, MAX_BEDS_PER_ROOM))},
       {"o_gender", translated_options(lang, "gender_", enum_names(room.gender), name_of(room.gender))}});
}

// The floor is passed twice, as the value to edit and as a note for reading, and the note is
// dropped when the floor is empty. Beds and gender appear only if the type is a dorm, which the
// room itself does not tell.
Html render_room(const CardContext& context, const RoomType& type, const Room& room) {
  return render_template_file(
      "rooms-room", context.lang,
      {{"room_id", room.id},
       {"v_name", room.name},
       {"v_floor", room.floor},
       {"floor_note", room.floor.empty() ? Html() : html(R"( <span class="muted">{}</span>)", room.floor)},
       {"c_sellable", attribute_if(room.sellable, "checked")},
       {"dorm_controls", is_dorm(type) ? render_dorm_controls(context.lang, room) : Html()},
       {"error_line", context.error_line}});
}

Html render_type_card(const CardContext& context, const TypeWithRooms& entry) {
  const RoomType& type = entry.type;
  // If the type has no rooms this stays empty, and the card then gets no list element at all.
  const Html rooms = html_each(entry.rooms, [&](const Room& room) { return render_room(context, type, room); });
  return render_template_file("rooms-type", context.lang,
                              {{"type_id", type.id},
                               {"type_kind", type.kind},
                               {"v_name", type.name},
                               {"facts", render_type_facts(context, type)},
                               {"room_count", entry.rooms.size()},
                               {"type_fields", render_type_fields(context, type)},
                               {"room_list", rooms.empty() ? Html() : html("<ul>{}</ul>", rooms)},
                               {"error_line", context.error_line}});
}

Html render_hostel_warning(Lang lang, const RoomsSetupData& setup) {
  // Warns only about a conflict: hostel mode is off, yet at least one type is a dorm. Types are
  // checked, not rooms, so a dorm type without rooms is enough.
  if (hostel_mode_on(setup.settings) || std::ranges::none_of(setup.types, is_dorm, &TypeWithRooms::type)) return {};
  return render_template(R"(<p class="warn" data-hostel-off-warn>{{hostel_off_warn}}</p>)", lang);
}

Html render_empty_hint(Lang lang, const RoomCounts& counts) {
  // Goes by the number of rooms, so the hint also shows when there are types but none has a room
  // yet.
  return counts.rooms > 0 ? Html() : render_template(R"(<p class="muted" data-rooms-empty>{{rooms_empty}}</p>)", lang);
}

}  // namespace

Html render_rooms_page(const PageContext& page, const RoomsSetupData& setup, bool saved) {
  const Lang lang = page.lang;
  // Made before the cards because all of them, and the fields for a new type below, read from it.
  const CardContext context{lang, setup.settings, render_template_file("rooms-error", lang)};
  const Html counts = fill_text_html(
      lang, "rooms_count", {{"types", setup.types.size()}, {"rooms", setup.counts.rooms}, {"beds", setup.counts.beds}});
  const Html cards =
      html_each(setup.types, [&](const TypeWithRooms& entry) { return render_type_card(context, entry); });
  return render_user_page(page, "rooms_title", "rooms",
                          {{"hub_back", settings_back_link(lang, page.user.role)},
                           {"saved_banner", render_saved_banner(lang, saved)},
                           {"rooms_count_val", counts},
                           {"hostel_warn", render_hostel_warning(lang, setup)},
                           {"rooms_empty_block", render_empty_hint(lang, setup.counts)},
                           {"types_html", cards},
                           {"type_fields", render_new_type_fields(context)},
                           {"error_line", context.error_line}});
}

}  // namespace vendalune
