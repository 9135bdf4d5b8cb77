// The sessions that this process has lately seen live, by the hash of their token: so that the listener can tell a
// signed-in phone from a stranger before any work is done for the request, without reading the database and
// without taking a cookie's word for it. It decides only whose work goes first; every request still looks its
// session up. A session that another program ends is forgotten when its time runs out.
// Any thread may use it.
#pragma once

#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/actor.h"
#include "base/dates.h"

namespace vendalune {

class LiveSessions {
 public:
  /// Beyond `capacity`, the session seen longest ago is forgotten: only a real session can be noted, so a crowd
  /// cannot fill it, and one user with many sessions only pushes out the quiet ones.
  explicit LiveSessions(std::size_t capacity) : capacity_(capacity) {}

  /// The session is live until `until`, unless it is ended first.
  void note(std::string_view token_hash, UserId user, UnixTime until);
  void forget(std::string_view token_hash);
  /// All of the user's sessions but `kept`.
  void forget_user(UserId user, std::string_view kept = {});

  bool is_live(std::string_view token_hash, UnixTime now) const;

 private:
  struct Entry {
    UserId user;
    UnixTime until;
    /// Its place in `by_use`.
    std::list<std::string>::iterator use;
  };

  std::size_t capacity_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> sessions_;
  /// Hashes, the one seen last first.
  std::list<std::string> by_use_;
};

/// The one set of this process, which the session rules keep up to date.
LiveSessions& live_sessions();

}  // namespace vendalune
