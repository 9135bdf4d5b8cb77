/*
 * Keeps four containers in step under one mutex: the sessions by token hash, a list in order of
 * use, a count for each user, and the hashes by address. `note` adds a session or moves it to the
 * front, and `erase` is the one way out, which undoes its traces in all four. `move_to` alone
 * changes the address index. These two private helpers take no lock, so the caller must already
 * hold it.
 */
#include "accounts/live_sessions.h"

#include <algorithm>

namespace vendalune {

void LiveSessions::note(std::string_view token_hash, UserId user, UnixTime until) {
  const std::scoped_lock lock(mutex_);
  const std::string key(token_hash);
  if (const auto found = sessions_.find(key); found != sessions_.end() && found->second.user == user) {
    found->second.until = until;
    // Splicing moves the list node itself, so the iterator kept in the entry stays valid.
    by_use_.splice(by_use_.begin(), by_use_, found->second.use);
    return;
  } else if (found != sessions_.end()) {
    // The same hash under another user is taken out whole, so that the old user's count falls
    // before the new one's rises.
    erase(found);
  }
  if (per_user_count_[user] >= per_user_) {
    // With the limit of 8, a ninth session finds a count of 8 here. The search runs from the back
    // of the list, so it meets that user's least recently seen session first.
    const auto own = std::find_if(by_use_.rbegin(), by_use_.rend(),
                                  [&](const std::string& hash) { return sessions_.at(hash).user == user; });
    erase(sessions_.find(*own));
  }
  // This comes after the user's own limit, which may just have made room, so that no stranger's
  // session is dropped without need.
  if (sessions_.size() >= capacity_ && !by_use_.empty()) erase(sessions_.find(by_use_.back()));
  // The list node must exist before the entry, which stores an iterator to it.
  by_use_.push_front(key);
  sessions_.emplace(key, Entry{.user = user, .until = until, .address = {}, .use = by_use_.begin()});
  ++per_user_count_[user];
}

void LiveSessions::forget(std::string_view token_hash) {
  const std::scoped_lock lock(mutex_);
  if (const auto found = sessions_.find(std::string(token_hash)); found != sessions_.end()) erase(found);
}

void LiveSessions::forget_user(UserId user, std::string_view kept) {
  const std::scoped_lock lock(mutex_);
  for (auto session = sessions_.begin(); session != sessions_.end();) {
    // The next position is taken before the erase, which invalidates the iterator to the erased
    // element only.
    const auto next = std::next(session);
    if (session->second.user == user && session->first != kept) erase(session);
    session = next;
  }
}

bool LiveSessions::is_live(std::string_view token_hash, UnixTime now) const {
  const std::scoped_lock lock(mutex_);
  const auto found = sessions_.find(std::string(token_hash));
  // The end is exclusive: at `until` itself the session is no longer live.
  return found != sessions_.end() && now < found->second.until;
}

bool LiveSessions::is_live_from(std::string_view token_hash, std::string_view address, UnixTime now) {
  const std::scoped_lock lock(mutex_);
  const auto found = sessions_.find(std::string(token_hash));
  if (found == sessions_.end() || now >= found->second.until) return false;
  if (found->second.address != address) move_to(found->second, address);
  return true;
}

bool LiveSessions::has_session_at(std::string_view address, UnixTime now) const {
  const std::scoped_lock lock(mutex_);
  const auto found = by_address_.find(std::string(address));
  // `at` finds each hash, because `erase` takes a session out of the address index before it
  // leaves the map.
  return found != by_address_.end() &&
         std::ranges::any_of(found->second, [&](const std::string& hash) { return now < sessions_.at(hash).until; });
}

void LiveSessions::erase(std::unordered_map<std::string, Entry>::iterator session) {
  // This must come first: `move_to` reads the hash through the list node that is erased below.
  move_to(session->second, {});
  if (--per_user_count_.at(session->second.user) == 0) per_user_count_.erase(session->second.user);
  by_use_.erase(session->second.use);
  sessions_.erase(session);
}

void LiveSessions::move_to(Entry& entry, std::string_view address) {
  const std::string& hash = *entry.use;
  if (!entry.address.empty()) {
    const auto old = by_address_.find(entry.address);
    old->second.remove(hash);
    // Addresses without sessions are dropped, so the index does not grow with each address ever
    // used.
    if (old->second.empty()) by_address_.erase(old);
  }
  entry.address = address;
  if (!address.empty()) by_address_[entry.address].push_back(hash);
}

LiveSessions& live_sessions() {
  // A thousand phones and browsers, and a few of each user's, which is what a browser, a phone and a tablet of one
  // person or one shared desk account need. Never destroyed, as a pool thread may still look a session up at the end.
  static auto* const sessions = new LiveSessions(1024, 8);
  return *sessions;
}

}  // namespace vendalune
