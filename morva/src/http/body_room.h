// The bytes of request bodies that may be held at once, and who may hold them. Three rules keep anybody from
// shutting another out:
// - each side, the PC and the crowd, may hold three quarters of the room, so the other always has a quarter;
// - no one address of the crowd may hold more than a quarter of what the crowd may;
// - within the room, within each side and within each address, large bodies leave a quarter to small ones, so
//   that a few bug reports never hold up a check-in, and one phone's uploads never another phone's small write.
// A body that does not fit waits in the order of arrival, though one that fits may pass one that does not yet.
// The waiting itself is the caller's: the room only says who may go. Not thread-safe: the listener's thread owns it.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "http/shares.h"

namespace vendalune {

class BodyRoom {
 public:
  /// The bodies that our pages send, but for bug reports and groups' bookings, are rarely larger.
  static constexpr std::size_t SMALL_BODY = 64 << 10;

  explicit BodyRoom(std::size_t bytes);
  BodyRoom(const BodyRoom&) = delete;
  BodyRoom& operator=(const BodyRoom&) = delete;
  /// Every share and every waiter must have gone first.
  ~BodyRoom() = default;

  /// Room taken for one body. Gives it back when it goes.
  class Share {
   public:
    Share(Share&& other) noexcept;
    Share& operator=(Share&&) = delete;
    ~Share();

    std::size_t bytes() const { return bytes_; }

   private:
    friend class BodyRoom;
    Share(BodyRoom& room, std::string address, std::size_t bytes);

    BodyRoom* room_;
    std::string address_;
    std::size_t bytes_;
  };

  /// A body in the line for room. It leaves the line when it goes, and gives back the room if it was granted.
  class Waiter {
   public:
    /// `granted` is called once, from whatever gives room back, when the room is this body's. It must not touch the
    /// room.
    Waiter(BodyRoom& room, std::string address, std::size_t bytes, std::function<void()> granted);
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;
    ~Waiter();

    /// The room, once granted; nothing before.
    std::optional<Share> take_share() { return std::exchange(share_, std::nullopt); }

   private:
    friend class BodyRoom;

    BodyRoom& room_;
    std::string address_;
    std::size_t bytes_;
    std::function<void()> granted_;
    std::optional<Share> share_;
    std::optional<std::list<Waiter*>::iterator> place_;
  };

  /// The room for a body of `bytes` from the peer `address`, if it fits now. A body larger than the rules could
  /// ever let in counts as the largest that they could.
  std::optional<Share> try_take(const std::string& address, std::size_t bytes);
  /// What a body of `bytes` is counted as.
  std::size_t counted(const std::string& address, std::size_t bytes) const;

  std::size_t used() const { return whole_.all; }
  std::size_t used_by(const std::string& address) const;

 private:
  /// What one holder holds: the room, a side, or an address.
  struct Held {
    std::size_t all = 0;
    std::size_t large = 0;
  };

  bool fits(const std::string& address, std::size_t bytes) const;
  /// The least of the bounds that apply to this address.
  std::size_t tightest_bound(const std::string& address) const;
  void change(const std::string& address, std::size_t bytes, bool taken);
  void grant_waiters();

  std::size_t size_;
  /// For each side; and a quarter of it for each address of the crowd.
  std::size_t side_bound_;
  Held whole_;
  Held sides_[2];
  std::unordered_map<std::string, Held> addresses_;
  std::list<Waiter*> waiters_;
};

}  // namespace vendalune
