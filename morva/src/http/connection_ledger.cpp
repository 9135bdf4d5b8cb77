#include "http/connection_ledger.h"

namespace vendalune {
namespace {

std::size_t index(Side side) {
  return side == Side::ThisPc ? 0 : 1;
}

}  // namespace

bool ConnectionLedger::admit(Member& member) {
  if (!make_room(connections_, member.side_, 1, [](const Member&) { return true; })) return false;
  connections_.take(member.side_, 1);
  member.admitted_ = true;
  return true;
}

void ConnectionLedger::leave(Member& member) {
  release(member);
}

void ConnectionLedger::mark_idle(Member& member, bool idle) {
  if (!member.admitted_ || idle == member.idle_place_.has_value()) return;
  std::list<Member*>& order = idle_[index(member.side_)];
  if (idle) {
    member.idle_place_ = order.insert(order.end(), &member);
  } else {
    order.erase(*member.idle_place_);
    member.idle_place_.reset();
  }
}

bool ConnectionLedger::hold_head(Member& member, std::size_t bytes) {
  if (!member.admitted_) return false;
  if (bytes <= member.head_bytes_) {
    head_bytes_.give_back(member.side_, member.head_bytes_ - bytes);
    member.head_bytes_ = bytes;
    return true;
  }
  const std::size_t more = bytes - member.head_bytes_;
  const auto holds_head = [](const Member& idle) { return idle.head_bytes_ > 0; };
  if (!make_room(head_bytes_, member.side_, more, holds_head) || !member.admitted_) return false;
  head_bytes_.take(member.side_, more);
  member.head_bytes_ = bytes;
  return true;
}

template <class Worth>
bool ConnectionLedger::make_room(Shares& shares, Side side, std::size_t amount, Worth worth) {
  while (!shares.fits(side, amount)) {
    // Over its own share, a side makes room only at its own cost; else the crowd goes first.
    Member* victim = nullptr;
    if (!shares.fits_side(side, amount)) {
      victim = oldest_idle(side, worth);
    } else if (victim = oldest_idle(Side::Crowd, worth); !victim) {
      victim = oldest_idle(Side::ThisPc, worth);
    }
    if (!victim) return false;
    release(*victim);
    victim->give_up();
  }
  return true;
}

template <class Worth>
ConnectionLedger::Member* ConnectionLedger::oldest_idle(Side side, Worth worth) const {
  for (Member* idle : idle_[index(side)]) {
    if (worth(*idle)) return idle;
  }
  return nullptr;
}

void ConnectionLedger::release(Member& member) {
  mark_idle(member, false);
  head_bytes_.give_back(member.side_, member.head_bytes_);
  member.head_bytes_ = 0;
  if (member.admitted_) connections_.give_back(member.side_, 1);
  member.admitted_ = false;
}

}  // namespace vendalune
