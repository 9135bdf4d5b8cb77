/*
 * Keeps the accounts of connections and head bytes, and gives up waiting connections when a
 * newcomer or a growing head does not fit. Both cases pick one victim at a time, release it from
 * the accounts, close it and then look again. An admitted member counts in the shares, in its
 * address's holder and, while it waits, in that holder's line, so these have to change together.
 * The total of kept connections stays right only while connection counts and session flags change
 * through change_holder.
 */
#include "http/connection_ledger.h"

#include <array>

namespace vendalune {

bool ConnectionLedger::admit(Member& member, bool holds_session) {
  const Resource resource{connections_, &Holder::connections, [](const Member&) { return true; }};
  if (member.side_ == Side::Crowd && connections_of(member.address_) >= most_per_address_) return false;
  // A known address is updated first, since the choice of victims reads its flag. An unknown one
  // is skipped, because change_holder would create a holder that stays behind if the connection is
  // refused.
  if (holders_.contains(member.address_)) {
    change_holder(member.address_, [&](Holder& holder) { holder.holds_session = holds_session; });
  }
  const auto kept = [&] { return holds_session && connections_of(member.address_) < ROOM_PER_SESSION; };
  // Whatever the PC holds, the crowd's connections that are not kept leave room for as many kept ones as the
  // reserve, less those that there are.
  const auto crowds_room = [&] { return connections_.most(Side::Crowd) - connections_.used(Side::Crowd); };
  const auto left = [&] { return std::min(crowds_room(), connections_.size() - connections_.used()); };
  // With a crowd's share of 24 the reserve is 3. If one kept connection exists, a newcomer that is
  // not kept needs more than 2 places left, so that 2 remain after it. The inner minimum stops the
  // unsigned subtraction from wrapping once kept_ passes the reserve. kept() is asked anew each
  // time, as giving up one of the address's own six can make the newcomer a kept one.
  while (member.side_ == Side::Crowd && !kept() && left() <= reserve_ - std::min(kept_, reserve_)) {
    Member* victim = choose_victim(resource, member, 1, crowds_room() <= left(), false);
    if (!victim) return false;
    release(*victim);
    victim->give_up();
  }
  if (!make_room(resource, member, 1, kept())) return false;
  connections_.take(member.side_, 1);
  change_holder(member.address_, [&](Holder& holder) {
    ++holder.connections;
    // Set again, because giving up the address's last connection erases its holder, and a new one
    // starts without a session.
    holder.holds_session = holds_session;
  });
  member.admitted_ = true;
  return true;
}

void ConnectionLedger::leave(Member& member) {
  release(member);
}

void ConnectionLedger::mark_waiting(Member& member, Waiting waiting) {
  // Repeating the same state keeps the member's place and age in line; a change between head and
  // body sends it to the end.
  if (!member.admitted_ || waiting == member.waiting_) return;
  std::list<Member*>& line = holders_.at(member.address_).waiting;
  if (member.waiting_place_) line.erase(*member.waiting_place_);
  member.waiting_place_.reset();
  member.waiting_ = waiting;
  if (waiting == Waiting::No) return;
  member.waiting_place_ = line.insert(line.end(), &member);
  member.waiting_since_ = ++waiting_count_;
}

bool ConnectionLedger::hold_head(Member& member, std::size_t bytes) {
  if (!member.admitted_) return false;
  Holder& holder = holders_.at(member.address_);
  if (bytes <= member.head_bytes_) {
    head_bytes_.give_back(member.side_, member.head_bytes_ - bytes);
    // Head bytes may change without change_holder, since the count of kept connections does not
    // depend on them.
    holder.head_bytes -= member.head_bytes_ - bytes;
    member.head_bytes_ = bytes;
    return true;
  }
  const std::size_t more = bytes - member.head_bytes_;
  const Resource resource{head_bytes_, &Holder::head_bytes, [](const Member& idle) { return idle.head_bytes_ > 0; }};
  // The member may be chosen as its own victim. The room is then there, but the member no longer
  // is, and must not be charged for it.
  if (!make_room(resource, member, more, holder.is_kept()) || !member.admitted_) return false;
  head_bytes_.take(member.side_, more);
  holders_.at(member.address_).head_bytes += more;
  member.head_bytes_ = bytes;
  return true;
}

std::size_t ConnectionLedger::connections_of(const std::string& address) const {
  const auto holder = holders_.find(address);
  return holder == holders_.end() ? 0 : holder->second.connections;
}

bool ConnectionLedger::make_room(const Resource& resource, const Member& member, std::size_t amount, bool kept) {
  while (!resource.shares.fits(member.side_, amount)) {
    // Over its own share, a side makes room only at its own cost.
    const bool own_side = !resource.shares.fits_side(member.side_, amount);
    Member* victim = choose_victim(resource, member, amount, own_side, kept);
    if (!victim) return false;
    release(*victim);
    victim->give_up();
  }
  return true;
}

ConnectionLedger::Member* ConnectionLedger::choose_victim(const Resource& resource, const Member& member,
                                                          std::size_t amount, bool own_side, bool kept) const {
  const auto holding = holders_.find(member.address_);
  const std::size_t held = holding == holders_.end() ? 0 : holding->second.*resource.held;
  const auto may_give_up = [&](const std::string& address, const Holder& holder) {
    // An address may replace its own connections, unless it is making room for one of its first ones.
    if (address == member.address_) return !kept;
    if (holder.is_kept()) return false;
    // The PC, and a phone's first connections, are served before any crowd; among equals, taking from one to give
    // to another mends nothing.
    const bool crowd = side_of_peer(address) == Side::Crowd;
    // An address that holds 2 and wants 1 more may take from one that holds 4, but not from one
    // that holds 3.
    return (crowd && (member.side_ == Side::ThisPc || kept)) || holder.*resource.held > held + amount;
  };
  const auto may_cut = [&](const Member& waiting) {
    if (!resource.worth(waiting)) return false;
    // A body that is on its way is lost with its connection: only a phone's first connections are worth that.
    return waiting.waiting_ == Waiting::ForHead || (kept && waiting.side_ == Side::Crowd);
  };

  Member* victim = nullptr;
  std::size_t victims_held = 0;
  // The crowd's first, unless the side must pay for itself.
  const std::array<Side, 2> order{own_side ? member.side_ : Side::Crowd, Side::ThisPc};
  for (std::size_t turn = 0; turn < (own_side ? 1 : 2); ++turn) {
    const Side side = order.at(turn);
    for (const auto& [address, holder] : holders_) {
      if (side_of_peer(address) != side || !may_give_up(address, holder)) continue;
      for (Member* waiting : holder.waiting) {
        if (!may_cut(*waiting)) continue;
        const std::size_t amount_held = holder.*resource.held;
        // Between two addresses that hold 5 each, with waiting numbers 12 and 9, the one numbered
        // 9 goes. The numbers come from one counter, so they compare across addresses.
        if (!victim || amount_held > victims_held ||
            (amount_held == victims_held && waiting->waiting_since_ < victim->waiting_since_)) {
          victim = waiting;
          victims_held = amount_held;
        }
        // The line is in order of waiting, so the first member that may be cut is the address's
        // oldest.
        break;
      }
    }
    if (victim) return victim;
  }
  return nullptr;
}

void ConnectionLedger::release(Member& member) {
  // Makes a second release harmless, as when leave follows a give_up.
  if (!member.admitted_) return;
  // Has to come while the member is still admitted and its holder exists: mark_waiting ignores
  // others, and the place in line points into the holder's list.
  mark_waiting(member, Waiting::No);
  head_bytes_.give_back(member.side_, member.head_bytes_);
  connections_.give_back(member.side_, 1);
  change_holder(member.address_, [&](Holder& holder) {
    holder.head_bytes -= member.head_bytes_;
    --holder.connections;
  });
  if (const auto holder = holders_.find(member.address_); holder->second.connections == 0) holders_.erase(holder);
  member.head_bytes_ = 0;
  member.admitted_ = false;
}

template <class Change>
void ConnectionLedger::change_holder(const std::string& address, Change change) {
  Holder& holder = holders_[address];
  const bool crowd = side_of_peer(address) == Side::Crowd;
  // Taking the old count out and adding the new one covers every kind of change: a seventh
  // connection adds nothing, while a session that begins on an address with 4 connections adds 4.
  if (crowd) kept_ -= holder.kept();
  change(holder);
  if (crowd) kept_ += holder.kept();
}

}  // namespace vendalune
