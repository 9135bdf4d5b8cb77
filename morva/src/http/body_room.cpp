/*
 * Counts the bytes held by the whole room, by each side and by each crowd address, and lets a body
 * in only if fits() agrees at each level that applies. A Share adds its bytes to the counts when
 * made and takes them off when destroyed, which then serves the waiting line. Sizes go through
 * counted() first, so that an oversized body can get in once enough is free.
 */
#include "http/body_room.h"

#include <algorithm>

namespace vendalune {
namespace {

constexpr std::size_t SHARE_DIVISOR = 4;

std::size_t index(Side side) {
  return side == Side::ThisPc ? 0 : 1;
}

bool is_large(std::size_t bytes) {
  return bytes > BodyRoom::SMALL_BODY;
}

/// What large bodies leave to small ones is a quarter of whatever bound they are under.
std::size_t large_bound(std::size_t bound) {
  return bound - bound / SHARE_DIVISOR;
}

}  // namespace

// A room of 64 MiB gives each side 48 and each crowd address 12, of which large bodies may fill 9.
BodyRoom::BodyRoom(std::size_t bytes) : size_(bytes), side_bound_(bytes - bytes / SHARE_DIVISOR) {}

BodyRoom::Share::Share(BodyRoom& room, std::string address, std::size_t bytes)
    : room_(&room), address_(std::move(address)), bytes_(bytes) {
  room_->change(address_, bytes_, true);
}

// The emptied `room_` keeps the moved-from share from giving the same bytes back again.
BodyRoom::Share::Share(Share&& other) noexcept
    : room_(std::exchange(other.room_, nullptr)), address_(std::move(other.address_)), bytes_(other.bytes_) {}

BodyRoom::Share::~Share() {
  if (!room_) return;
  room_->change(address_, bytes_, false);
  // Only after the bytes are off the counts, or the waiters would be measured against a room still
  // full.
  room_->grant_waiters();
}

BodyRoom::Waiter::Waiter(BodyRoom& room, std::string address, std::size_t bytes, std::function<void()> granted)
    : room_(room),
      address_(std::move(address)),
      bytes_(room.counted(address_, bytes)),
      granted_(std::move(granted)),
      place_(room.waiters_.insert(room.waiters_.end(), this)) {}

BodyRoom::Waiter::~Waiter() {
  // Once granted, the waiter is off the list and `place_` is empty. A share not taken by then is
  // given back by its own destructor.
  if (place_) room_.waiters_.erase(*place_);
}

std::optional<BodyRoom::Share> BodyRoom::try_take(const std::string& address, std::size_t bytes) {
  bytes = counted(address, bytes);
  if (!fits(address, bytes)) return std::nullopt;
  return Share(*this, address, bytes);
}

std::size_t BodyRoom::counted(const std::string& address, std::size_t bytes) const {
  const std::size_t bound = tightest_bound(address);
  // In that 64 MiB room, a 20 MiB body from the crowd counts as 9 MiB. Uncapped it would never
  // fit, and would wait forever.
  return std::min(bytes, is_large(bytes) ? large_bound(bound) : bound);
}

std::size_t BodyRoom::used_by(const std::string& address) const {
  // The PC's addresses are not counted one by one, so any of them gets the total of its side.
  if (side_of_peer(address) == Side::ThisPc) return sides_[index(Side::ThisPc)].all;
  const auto held = addresses_.find(address);
  return held == addresses_.end() ? 0 : held->second.all;
}

bool BodyRoom::fits(const std::string& address, std::size_t bytes) const {
  const bool large = is_large(bytes);
  const auto fits_in = [&](const Held& held, std::size_t bound) {
    return held.all + bytes <= bound && (!large || held.large + bytes <= large_bound(bound));
  };
  const Side side = side_of_peer(address);
  if (!fits_in(whole_, size_) || !fits_in(sides_[index(side)], side_bound_)) return false;
  if (side == Side::ThisPc) return true;
  const auto held = addresses_.find(address);
  return fits_in(held == addresses_.end() ? Held{} : held->second, side_bound_ / SHARE_DIVISOR);
}

std::size_t BodyRoom::tightest_bound(const std::string& address) const {
  return side_of_peer(address) == Side::ThisPc ? side_bound_ : side_bound_ / SHARE_DIVISOR;
}

// Taking and giving back must pass the same `bytes`, since their size also decides whether `large`
// moves.
void BodyRoom::change(const std::string& address, std::size_t bytes, bool taken) {
  const bool large = is_large(bytes);
  const auto apply = [&](Held& held) {
    held.all = taken ? held.all + bytes : held.all - bytes;
    if (large) held.large = taken ? held.large + bytes : held.large - bytes;
  };
  const Side side = side_of_peer(address);
  apply(whole_);
  apply(sides_[index(side)]);
  if (side == Side::ThisPc) return;
  Held& held = addresses_[address];
  apply(held);
  // Otherwise the map would keep an entry for every address that ever sent a body.
  if (held.all == 0) addresses_.erase(address);
}

void BodyRoom::grant_waiters() {
  for (auto waiter = waiters_.begin(); waiter != waiters_.end();) {
    Waiter& next = **waiter;
    if (!fits(next.address_, next.bytes_)) {
      ++waiter;
      continue;
    }
    // Making the share updates the counts at once, so the next waiter is measured against what is
    // left.
    next.share_.emplace(Share(*this, next.address_, next.bytes_));
    next.place_.reset();
    waiter = waiters_.erase(waiter);
    // Called last, when the waiter is off the line and `waiter` already points past it.
    next.granted_();
  }
}

}  // namespace vendalune
