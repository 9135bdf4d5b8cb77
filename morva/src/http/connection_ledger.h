// The connections that the listener holds, and the bytes that their unfinished heads hold, within bounds on both.
// When either bound is reached, the connections that have waited longest for a head are given up to make room:
// those of the side that is over its share, or else the crowd's before the PC's. A connection that is busy with a
// request is never given up. Only the listener's thread uses it.
#pragma once

#include <list>
#include <optional>

#include "http/shares.h"

namespace vendalune {

class ConnectionLedger {
 public:
  /// One connection as the ledger sees it.
  class Member {
   public:
    explicit Member(Side side) : side_(side) {}
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    virtual ~Member() = default;

    Side side() const { return side_; }

   protected:
    /// Closes at once. The ledger has already taken back whatever the connection held.
    virtual void give_up() = 0;

   private:
    friend class ConnectionLedger;

    Side side_;
    bool admitted_ = false;
    std::size_t head_bytes_ = 0;
    std::optional<std::list<Member*>::iterator> idle_place_;
  };

  ConnectionLedger(Shares connections, Shares head_bytes) : connections_(connections), head_bytes_(head_bytes) {}

  /// Whether a new connection may stay, after giving up idle ones to make room if need be.
  bool admit(Member& member);
  /// When it closes, or is closed; also after it was given up.
  void leave(Member& member);
  /// Waiting for a head: between requests, after the last, or while a head comes in.
  void mark_idle(Member& member, bool idle);
  /// Lets its unfinished head hold `bytes` in all, fewer than before included. False when no room could be made;
  /// the member may then have been given up itself.
  bool hold_head(Member& member, std::size_t bytes);

  const Shares& connections() const { return connections_; }
  const Shares& head_bytes() const { return head_bytes_; }

 private:
  template <class Worth>
  bool make_room(Shares& shares, Side side, std::size_t amount, Worth worth);
  /// The connection of that side that has been idle longest and whose going would help, if any.
  template <class Worth>
  Member* oldest_idle(Side side, Worth worth) const;
  void release(Member& member);

  Shares connections_;
  Shares head_bytes_;
  /// For each side, the idle connections in the order in which they became idle.
  std::list<Member*> idle_[2];
};

}  // namespace vendalune
