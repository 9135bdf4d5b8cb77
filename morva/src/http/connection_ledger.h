// The connections that the listener holds, and the bytes that their unfinished heads hold, within bounds on both.
// When either bound is reached, a connection that waits for a head is given up to make room: of the address that
// holds the most, the one that has waited longest. A side over its own share makes room only at its own cost, and
// else the crowd goes before the PC. An address takes from another only when that one would still hold more than it
// does, so a crowd of many addresses ends up holding a share each, and never cuts a phone that holds one connection.
// A connection that is busy with a request is never given up. Only the listener's thread uses it.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "http/shares.h"

namespace vendalune {

class ConnectionLedger {
 public:
  /// One connection as the ledger sees it.
  class Member {
   public:
    /// `address` is the peer's IP address.
    explicit Member(std::string address) : address_(std::move(address)), side_(side_of_peer(address_)) {}
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    virtual ~Member() = default;

    const std::string& address() const { return address_; }
    Side side() const { return side_; }

   protected:
    /// Closes at once. The ledger has already taken back whatever the connection held.
    virtual void give_up() = 0;

   private:
    friend class ConnectionLedger;

    std::string address_;
    Side side_;
    bool admitted_ = false;
    std::size_t head_bytes_ = 0;
    /// While it waits for a head: its place in its address's line, and when it joined that line.
    std::optional<std::list<Member*>::iterator> idle_place_;
    std::uint64_t idle_since_ = 0;
  };

  /// No one address of the crowd may hold more than `most_per_address` connections.
  ConnectionLedger(Shares connections, Shares head_bytes, std::size_t most_per_address)
      : connections_(connections), head_bytes_(head_bytes), most_per_address_(most_per_address) {}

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
  std::size_t connections_of(const std::string& address) const;

 private:
  /// What one address holds, and its connections that wait for a head, longest first.
  struct Holder {
    std::size_t connections = 0;
    std::size_t head_bytes = 0;
    std::list<Member*> idle;
  };

  /// Connections, or the bytes of heads.
  struct Resource {
    Shares& shares;
    std::size_t Holder::*held;
    /// Whether giving the member up would give some of it back.
    bool (*worth)(const Member&);
  };

  bool make_room(const Resource& resource, const Member& member, std::size_t amount);
  Member* choose_victim(const Resource& resource, const Member& member, std::size_t amount, bool own_side) const;
  void release(Member& member);

  Shares connections_;
  Shares head_bytes_;
  std::size_t most_per_address_;
  std::unordered_map<std::string, Holder> holders_;
  std::uint64_t idle_count_ = 0;
};

}  // namespace vendalune
