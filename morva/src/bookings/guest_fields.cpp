#include "bookings/guest_fields.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/case_folding.h"
#include "base/fields.h"
#include "base/text.h"
#include "base/unicode.h"
#include "bookings/store.h"
#include "settings/text_forms.h"

namespace vendalune {
namespace {

constexpr std::size_t MOST_REFERENCE_BEGINNINGS = 64;

/// A rule for a text of at most `most` characters that is empty or has the right form.
auto text_of_form(std::size_t most, bool (*has_form)(std::string_view)) {
  return [=](const Json& value) {
    auto text = check_text_value(value, 0, most);
    if (text && !text->empty() && !has_form(*text)) text.reset();
    return text;
  };
}

bool is_email(std::string_view text) {
  return std::ranges::count(text, '@') == 1 && !text.starts_with('@') && !text.ends_with('@') && !has_white_space(text);
}

bool is_country(std::string_view text) {
  return text.size() == 2 && std::ranges::all_of(text, is_ascii_upper);
}

std::optional<GuestGender> as_gender(const Json& value) {
  const auto text = as_text(value);
  return text ? parse_enum<GuestGender>(trim(*text)) : std::nullopt;
}

// These two can be cleared: the outer optional says whether the value will do, the inner whether there is one.

std::optional<std::optional<std::string>> as_eta(const Json& value) {
  const auto time = value.is_null() ? "" : text_of_form(5, valid_hhmm)(value);
  if (!time) return std::nullopt;
  return std::make_optional(time->empty() ? std::nullopt : time);
}

std::optional<std::optional<ChannelId>> as_channel_id(const Json& value) {
  const auto id = as_integer(value);
  if (!value.is_null() && id.value_or(0) < 1) return std::nullopt;
  return std::make_optional(id);
}

Result<void> require_guest_keys(const JsonObject& body, std::initializer_list<std::string_view> further_keys) {
  const JsonObject fields = guest_fields_json({});
  std::vector<std::string_view> allowed(further_keys);
  for (const auto& field : fields) allowed.emplace_back(field.key());
  if (const auto key = first_unknown_key(body, allowed)) return invalid_field(*key);
  return {};
}

/// Only a booking from a channel has a channel and a reference. Leaving that source drops the stored ones.
Result<void> match_channel_to_source(const JsonObject& body, GuestFields& fields) {
  if (fields.source == BookingSource::Channel) {
    if (!fields.channel_id) return invalid_field("channel_id");
    return {};
  }
  if (body.contains("channel_id") && fields.channel_id) return invalid_field("channel_id");
  if (body.contains("channel_ref") && !fields.channel_ref.empty()) return invalid_field("channel_ref");
  fields.channel_id.reset();
  fields.channel_ref.clear();
  return {};
}

Result<void> require_free_reference(Db& db, const GuestFields& fields, std::optional<BookingId> own_id) {
  const std::string wanted = to_lower(fields.channel_ref);
  std::optional<BookingId> holder;
  const auto look_among = [&](std::string_view condition, const SqlParams& params) {
    // The index has both columns, so the bookings themselves are not read; it also gives the order.
    return db_scan(db,
                   fmt::format("SELECT id, channel_ref FROM bookings WHERE channel_id = ? AND id IS NOT ?{} "
                               "ORDER BY channel_id, channel_ref, id",
                               condition),
                   params, [&](const RowView& row) {
                     if (!holder && to_lower(row.text(1)) == wanted) holder = row.integer(0);
                   });
  };
  // A channel has a reference for each of its bookings, so only those that begin right are read, in the index's order.
  const auto beginnings = case_forms_of_beginning(wanted, MOST_REFERENCE_BEGINNINGS);
  if (beginnings.empty()) TRY(look_among("", {fields.channel_id, own_id}));
  for (const std::string& beginning : beginnings) {
    // All that begin so, whatever bytes follow, lie below the beginning with its last byte raised; that byte is
    // ASCII or the last of the Kelvin sign.
    std::string after = beginning;
    ++after.back();
    TRY(look_among(" AND channel_ref >= ? AND channel_ref < ?", {fields.channel_id, own_id, beginning, after}));
    if (holder) break;
  }
  if (!holder) return {};
  TRY_ASSIGN(const Booking other, find_booking(db, *holder));
  return refuse(HttpStatus::Conflict, "duplicate_ref", {{"id", other.id}, {"code", other.code}});
}

}  // namespace

Result<GuestFields> check_guest_fields(const JsonObject& body, const BookingHeader* stored,
                                       std::initializer_list<std::string_view> further_keys) {
  TRY(require_guest_keys(body, further_keys));
  if (!stored && !body.contains("guest_name")) return invalid_field("guest_name");

  GuestFields fields = stored ? GuestFields(*stored) : GuestFields();
  TRY(read_field(body, "guest_name", fields.guest_name, pasted_text_between(1, 100)));
  TRY(read_field(body, "guest_phone", fields.guest_phone, text_of_form(30, is_phone_number)));
  TRY(read_field(body, "guest_email", fields.guest_email, text_of_form(200, is_email)));
  TRY(read_field(body, "guest_country", fields.guest_country, text_of_form(2, is_country)));
  TRY(read_field(body, "guest_gender", fields.guest_gender, as_gender));
  TRY(read_field(body, "eta", fields.eta, as_eta));
  TRY(read_field(body, "note", fields.note, pasted_text_between(0, 1000, LineBreaks::Allowed)));
  TRY(read_field(body, "vehicle", fields.vehicle, pasted_text_between(0, 20)));
  TRY(read_field(body, "source", fields.source, as_enum<BookingSource>));
  TRY(read_field(body, "channel_id", fields.channel_id, as_channel_id));
  TRY(read_field(body, "channel_ref", fields.channel_ref, pasted_text_between(0, 60)));
  TRY(match_channel_to_source(body, fields));
  return fields;
}

Result<void> check_channel(Db& db, const GuestFields& fields, const BookingHeader* stored) {
  if (!fields.channel_id) return {};
  const bool same_channel = stored && stored->channel_id == fields.channel_id;
  if (!same_channel) {
    TRY_ASSIGN(const bool offered,
               db_exists(db, "SELECT 1 FROM channels WHERE id = ? AND active", {fields.channel_id}));
    if (!offered) return invalid_field("channel_id");
  }
  if (fields.channel_ref.empty() || (same_channel && stored->channel_ref == fields.channel_ref)) return {};
  return require_free_reference(db, fields, stored ? std::optional(stored->id) : std::nullopt);
}

JsonObject guest_fields_json(const GuestFields& fields) {
  return {{"guest_name", fields.guest_name},
          {"guest_phone", fields.guest_phone},
          {"guest_email", fields.guest_email},
          {"guest_country", fields.guest_country},
          {"guest_gender", name_of(fields.guest_gender)},
          {"eta", json_or_null(fields.eta)},
          {"note", fields.note},
          {"source", name_of(fields.source)},
          {"channel_id", json_or_null(fields.channel_id)},
          {"channel_ref", fields.channel_ref},
          {"vehicle", fields.vehicle}};
}

}  // namespace vendalune
