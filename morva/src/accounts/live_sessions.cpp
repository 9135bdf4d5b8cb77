#include "accounts/live_sessions.h"

namespace vendalune {

void LiveSessions::note(std::string_view token_hash, UserId user, UnixTime until) {
  const std::scoped_lock lock(mutex_);
  const std::string key(token_hash);
  if (const auto found = sessions_.find(key); found != sessions_.end()) {
    found->second.user = user;
    found->second.until = until;
    by_use_.splice(by_use_.begin(), by_use_, found->second.use);
    return;
  }
  if (sessions_.size() >= capacity_ && !by_use_.empty()) {
    sessions_.erase(by_use_.back());
    by_use_.pop_back();
  }
  by_use_.push_front(key);
  sessions_.emplace(key, Entry{.user = user, .until = until, .use = by_use_.begin()});
}

void LiveSessions::forget(std::string_view token_hash) {
  const std::scoped_lock lock(mutex_);
  const auto found = sessions_.find(std::string(token_hash));
  if (found == sessions_.end()) return;
  by_use_.erase(found->second.use);
  sessions_.erase(found);
}

void LiveSessions::forget_user(UserId user, std::string_view kept) {
  const std::scoped_lock lock(mutex_);
  for (auto session = sessions_.begin(); session != sessions_.end();) {
    if (session->second.user != user || session->first == kept) {
      ++session;
      continue;
    }
    by_use_.erase(session->second.use);
    session = sessions_.erase(session);
  }
}

bool LiveSessions::is_live(std::string_view token_hash, UnixTime now) const {
  const std::scoped_lock lock(mutex_);
  const auto found = sessions_.find(std::string(token_hash));
  return found != sessions_.end() && now < found->second.until;
}

LiveSessions& live_sessions() {
  // A thousand phones and browsers; never destroyed, as a pool thread may still look a session up at the end.
  static auto* const sessions = new LiveSessions(1024);
  return *sessions;
}

}  // namespace vendalune
