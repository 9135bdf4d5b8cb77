// Channels are the booking sites and agents that the owner keeps a list of; the pages call them booking sources.
// The writes run inside the caller's transaction.
#pragma once

#include "bookings/records.h"

namespace vendalune {

struct Channel {
  ChannelId id = 0;
  std::string name;
  /// One that is switched off stays with its bookings, but cannot be given to another.
  bool active = true;
  std::int64_t sort = 0;
  /// How many bookings name it, whatever their status.
  std::int64_t used = 0;
};

/// In the owner's order.
Result<std::vector<Channel>> channel_list(Db& db);

/// From {"name"}.
Result<ChannelId> channel_create(Db& db, const JsonObject& body, UnixTime now);

/// Changes "name", "active" and "sort", where the body has them.
Result<Channel> channel_update(Db& db, ChannelId id, const JsonObject& body);

/// A channel that any booking names stays.
Result<void> channel_delete(Db& db, ChannelId id);

JsonObject channel_json(const Channel& channel);

}  // namespace vendalune
