/*
 * Grants the right to write to one thread at a time. A thread joins the list in `wait_for_turn`
 * and sleeps until `chosen_` points at its place; destroying its `Turn` calls `pass_on`, which
 * chooses and wakes the next. All of the queue's state is guarded by `mutex_`.
 */
#include "db/writer_queue.h"

namespace vendalune {
namespace {

thread_local WritingFor* writing_for = nullptr;

}  // namespace

WritingFor::WritingFor(bool this_pc, std::string_view address)
    : outer_(writing_for), this_pc_(this_pc), address_(address) {
  // Scopes nest on one thread, so they must end there in reverse order.
  writing_for = this;
}

WritingFor::~WritingFor() {
  writing_for = outer_;
}

WriterQueue::Turn WriterQueue::wait_for_turn(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  const WritingFor* const writer = writing_for;
  const auto place = waiting_.emplace(waiting_.end(), !writer || writer->this_pc_, writer ? writer->address_ : "");
  ++addresses_[place->address].writers;
  // Between `pass_on` and the chosen thread's waking, `taken_` is already false; testing `chosen_`
  // too keeps a newcomer from slipping in.
  if (!taken_ && chosen_ == waiting_.end()) chosen_ = next();
  // The condition is tested before sleeping and again at the deadline, so a free queue grants a
  // turn even with no patience, and a waiter chosen at the last moment still takes it.
  const bool turn = place->woken.wait_until(lock, deadline, [&] { return chosen_ == place; });
  std::string address = std::move(place->address);
  waiting_.erase(place);
  if (!turn) {
    // Its turn had not come, so nobody waits for it to pass the turn on.
    leave(address);
    return nullptr;
  }
  chosen_ = waiting_.end();
  taken_ = true;
  addresses_[address].last_turn = ++turns_;
  writing_ = std::move(address);
  return Turn(this);
}

std::size_t WriterQueue::waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_.size() - (chosen_ == waiting_.end() ? 0 : 1);
}

std::list<WriterQueue::Waiter>::iterator WriterQueue::next() {
  auto best = waiting_.end();
  std::uint64_t best_turn = 0;
  for (auto waiter = waiting_.begin(); waiter != waiting_.end(); ++waiter) {
    if (waiter->this_pc) return waiter;
    const std::uint64_t turn = addresses_.at(waiter->address).last_turn;
    // If address A last wrote at turn 7 and B at turn 3, a line of A, A, B gives B. The strict
    // comparison keeps the older waiter on a tie.
    if (best == waiting_.end() || turn < best_turn) {
      best = waiter;
      best_turn = turn;
    }
  }
  return best;
}

void WriterQueue::leave(const std::string& address) {
  const auto entry = addresses_.find(address);
  if (--entry->second.writers == 0) addresses_.erase(entry);
}

void WriterQueue::pass_on() {
  const std::lock_guard lock(mutex_);
  taken_ = false;
  leave(writing_);
  if (waiting_.empty()) return;
  chosen_ = next();
  chosen_->woken.notify_one();
}

WriterQueue& writer_queue() {
  // Never destroyed, as a pool thread may still be writing while the process ends.
  static auto* const queue = new WriterQueue();
  return *queue;
}

}  // namespace vendalune
