// The connections that the listener holds, and the bytes that their unfinished heads hold, within bounds on both.
// When either bound is reached, a connection that waits for a head is given up to make room: of the address that
// holds the most, the one that has waited longest. A side over its own share makes room only at its own cost, and
// else the crowd goes before the PC. An address takes from another only when that one would still hold more than it
// does, so a crowd of many addresses ends up holding a share each, and never cuts a phone that holds one connection.
// An address that holds a live session keeps room for the few connections that a browser opens: no other address
// takes any of its first ones, and a new one of them may give up any connection of the crowd that waits for its
// client, for a head or for a body, of an address that has no such room. Since a connection that is busy with a
// request is never given up, the crowd's other connections leave room for an eighth of the crowd's share of these,
// whatever the PC holds. Only the listener's thread uses it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "http/shares.h"

namespace vendalune {

class ConnectionLedger {
 public:
  /// A browser opens up to six connections to one server.
  static constexpr std::size_t ROOM_PER_SESSION = 6;

  /// What a connection waits for from its client, if anything.
  enum class Waiting { No, ForHead, ForBody };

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
    Waiting waiting_ = Waiting::No;
    /// While it waits: its place in its address's line, and when it joined that line.
    std::optional<std::list<Member*>::iterator> waiting_place_;
    std::uint64_t waiting_since_ = 0;
  };

  /// No one address of the crowd may hold more than `most_per_address` connections.
  ConnectionLedger(Shares connections, Shares head_bytes, std::size_t most_per_address)
      : connections_(connections),
        head_bytes_(head_bytes),
        most_per_address_(most_per_address),
        reserve_(connections.most(Side::Crowd) / 8) {}

  /// Whether a new connection may stay, after giving up waiting ones to make room if need be. `holds_session` tells
  /// whether its address holds a live session now, which goes for the address's other connections too.
  bool admit(Member& member, bool holds_session = false);
  /// When it closes, or is closed; also after it was given up.
  void leave(Member& member);
  /// Between requests, after the last, or while a head comes in: for a head. While its body finds room or comes in:
  /// for a body.
  void mark_waiting(Member& member, Waiting waiting);
  /// Lets its unfinished head hold `bytes` in all, fewer than before included. False when no room could be made;
  /// the member may then have been given up itself.
  bool hold_head(Member& member, std::size_t bytes);

  const Shares& connections() const { return connections_; }
  const Shares& head_bytes() const { return head_bytes_; }
  std::size_t connections_of(const std::string& address) const;

 private:
  /// What one address holds, and its connections that wait for their client, longest first.
  struct Holder {
    std::size_t connections = 0;
    std::size_t head_bytes = 0;
    bool holds_session = false;
    std::list<Member*> waiting;

    /// Whether no other address may take any of its connections.
    bool is_kept() const { return holds_session && connections <= ROOM_PER_SESSION; }
    /// How many of its connections are kept.
    std::size_t kept() const { return holds_session ? std::min(connections, ROOM_PER_SESSION) : 0; }
  };

  /// Connections, or the bytes of heads.
  struct Resource {
    Shares& shares;
    std::size_t Holder::*held;
    /// Whether giving the member up would give some of it back.
    bool (*worth)(const Member&);
  };

  /// `kept` tells that the room is for one of the first connections of an address that holds a live session.
  bool make_room(const Resource& resource, const Member& member, std::size_t amount, bool kept);
  Member* choose_victim(const Resource& resource, const Member& member, std::size_t amount, bool own_side,
                        bool kept) const;
  void release(Member& member);
  /// Changes what the address holds, keeping count of the crowd's kept connections.
  template <class Change>
  void change_holder(const std::string& address, Change change);

  Shares connections_;
  Shares head_bytes_;
  std::size_t most_per_address_;
  /// What the crowd's connections that are not kept leave free for those that are, and how many of them there are.
  std::size_t reserve_;
  std::size_t kept_ = 0;
  std::unordered_map<std::string, Holder> holders_;
  std::uint64_t waiting_count_ = 0;
};

}  // namespace vendalune
