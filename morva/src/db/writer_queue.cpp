#include "db/writer_queue.h"

namespace vendalune {

WriterQueue::Turn WriterQueue::wait_for_turn(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  const auto place = waiting_.emplace(waiting_.end());
  const bool turn = place->wait_until(lock, deadline, [&] { return !taken_ && place == waiting_.begin(); });
  // Whoever comes next is woken by `pass_on`, which alone frees the turn.
  waiting_.erase(place);
  if (!turn) return nullptr;
  taken_ = true;
  return Turn(this);
}

std::size_t WriterQueue::waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_.size();
}

void WriterQueue::pass_on() {
  const std::lock_guard lock(mutex_);
  taken_ = false;
  if (!waiting_.empty()) waiting_.front().notify_one();
}

WriterQueue& writer_queue() {
  // Never destroyed, as a pool thread may still be writing while the process ends.
  static auto* const queue = new WriterQueue();
  return *queue;
}

}  // namespace vendalune
