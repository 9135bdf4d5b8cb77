// The sessions that this process has lately seen live, by the hash of their token: so that the listener can tell a
// signed-in phone from a stranger before any work is done for the request, without reading the database and
// without taking a cookie's word for it; and which addresses a signed-in phone uses, so that its connections keep
// their room beside a crowd. It decides only whose work and whose connections go first; every request still looks
// its session up. A session that another program ends is forgotten when its time runs out.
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
  /// cannot fill it. Beyond `per_user` sessions of one user, that user's session seen longest ago is forgotten, so
  /// that one account signing in again and again pushes out only its own.
  LiveSessions(std::size_t capacity, std::size_t per_user) : capacity_(capacity), per_user_(per_user) {}

  /// The session is live until `until`, unless it is ended first.
  void note(std::string_view token_hash, UserId user, UnixTime until);
  void forget(std::string_view token_hash);
  /// All of the user's sessions but `kept`.
  void forget_user(UserId user, std::string_view kept = {});

  bool is_live(std::string_view token_hash, UnixTime now) const;
  /// As `is_live`; a live session is taken to be used from `address` from now on.
  bool is_live_from(std::string_view token_hash, std::string_view address, UnixTime now);
  /// Whether a live session was last used from `address`.
  bool has_session_at(std::string_view address, UnixTime now) const;

 private:
  struct Entry {
    UserId user;
    UnixTime until;
    /// Where it was last used from; empty until a request has shown it.
    std::string address;
    /// Its place in `by_use`.
    std::list<std::string>::iterator use;
  };

  void erase(std::unordered_map<std::string, Entry>::iterator session);
  void move_to(Entry& entry, std::string_view address);

  std::size_t capacity_;
  std::size_t per_user_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entry> sessions_;
  /// Hashes, the one seen last first.
  std::list<std::string> by_use_;
  std::unordered_map<UserId, std::size_t> per_user_count_;
  /// The hashes of the sessions last used from each address.
  std::unordered_map<std::string, std::list<std::string>> by_address_;
};

/// The one set of this process, which the session rules keep up to date.
LiveSessions& live_sessions();

}  // namespace vendalune
