/*
 * Lists, adds, changes and deletes channels. All reads share one SELECT, which also counts the
 * bookings that name a channel. The writes check the request against the table before they touch
 * it, and rely on the caller's transaction to keep those checks true until the write.
 */
#include "bookings/channels.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "db/unique_names.h"

namespace vendalune {
namespace {

constexpr std::int64_t MAX_CHANNELS = 50;
constexpr std::int64_t MAX_SORT = 1'000'000;

// read_channel takes the columns by position, so the two must change together. The text ends at
// its FROM clause because callers append a WHERE or an ORDER BY.
constexpr std::string_view SELECT_CHANNELS =
    "SELECT id, name, active, sort, (SELECT COUNT(*) FROM bookings WHERE channel_id = c.id) FROM channels c";

Channel read_channel(const Row& row) {
  return {
      .id = row.integer(0), .name = row.text(1), .active = row.flag(2), .sort = row.integer(3), .used = row.integer(4)};
}

Result<Channel> channel_by_id(Db& db, ChannelId id) {
  TRY_ASSIGN(const auto row, db_first_row(db, fmt::format("{} WHERE id = ?", SELECT_CHANNELS), {id}));
  if (!row) return not_found();
  return read_channel(*row);
}

std::optional<std::string> as_channel_name(const Json& value) {
  return check_text_value(value, 1, 40);
}

}  // namespace

Result<std::vector<Channel>> channel_list(Db& db) {
  return db_query(db, fmt::format("{} ORDER BY sort, id", SELECT_CHANNELS), {}, read_channel);
}

Result<ChannelId> channel_create(Db& db, const JsonObject& body, UnixTime now) {
  TRY(require_known_keys(body, {"name"}));
  TRY_ASSIGN(const std::string name, require_field(body, "name", as_channel_name));
  TRY(require_free_names(db, "channels", {name}));
  TRY_ASSIGN(const auto count, db_integer(db, "SELECT COUNT(*) FROM channels"));
  // Channels that are switched off count too: with 50 in the table, the next is refused.
  if (count >= MAX_CHANNELS) return bad_request("limit");

  // An aggregate without GROUP BY gives one row even from an empty table, so the first channel
  // gets sort 1. After channels with sorts 1 and 7, the new one gets 8 and comes last.
  return db_insert(
      db, "INSERT INTO channels(name,active,sort,created_at) SELECT ?, 1, COALESCE(MAX(sort), 0) + 1, ? FROM channels",
      {name, now});
}

Result<Channel> channel_update(Db& db, ChannelId id, const JsonObject& body) {
  // Loaded first, so that a field the body leaves out is written back as it was, and an unknown id
  // is answered before the body is judged.
  TRY_ASSIGN(Channel channel, channel_by_id(db, id));
  TRY(require_known_keys(body, {"name", "active", "sort"}));
  TRY(read_field(body, "name", channel.name, as_channel_name));
  TRY(read_field(body, "active", channel.active, as_boolean));
  TRY(read_field(body, "sort", channel.sort, integer_between(0, MAX_SORT)));
  // The channel's own id is passed so that keeping its name is no clash.
  TRY(require_free_names(db, "channels", {channel.name}, id));

  TRY(db_execute(db, "UPDATE channels SET name = ?, active = ?, sort = ? WHERE id = ?",
                 {channel.name, channel.active, channel.sort, id}));
  return channel;
}

Result<void> channel_delete(Db& db, ChannelId id) {
  TRY_ASSIGN(const Channel channel, channel_by_id(db, id));
  // Cancelled bookings count as well. The refusal keeps them from naming a channel that is gone.
  if (channel.used > 0) return refuse(HttpStatus::Conflict, "in_use");
  TRY(db_execute(db, "DELETE FROM channels WHERE id = ?", {id}));
  return {};
}

JsonObject channel_json(const Channel& channel) {
  return {{"id", channel.id},
          {"name", channel.name},
          {"active", channel.active},
          {"sort", channel.sort},
          {"used", channel.used}};
}

}  // namespace vendalune
