// What the PC itself and the crowd on the Wi-Fi may each take of a room that all connections share: connection
// slots, the bytes of heads, the bytes of bodies. Each side is kept below its own bound, so that what is left above
// it stays for the other: no crowd of phones, however many addresses it holds, can take what the PC needs.
// Not thread-safe: the listener's thread owns it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vendalune {

/// Only the address that the program's own window uses counts as the PC. Any other one, 127.0.0.2 included, is
/// served like a phone: a program on the PC that chooses another loopback address gets no more than a phone does.
enum class Side { ThisPc, Crowd };

inline Side side_of_peer(std::string_view ip) {
  return ip == "127.0.0.1" || ip == "::1" ? Side::ThisPc : Side::Crowd;
}

class Shares {
 public:
  Shares(std::size_t size, std::size_t most_for_this_pc, std::size_t most_for_crowd)
      : size_(size), most_{most_for_this_pc, most_for_crowd} {}

  std::size_t size() const { return size_; }
  std::size_t used() const { return used_[0] + used_[1]; }
  std::size_t used(Side side) const { return used_[index(side)]; }
  std::size_t most(Side side) const { return most_[index(side)]; }

  /// Whether `amount` more fits both the side's own bound and the whole.
  bool fits(Side side, std::size_t amount) const { return fits_side(side, amount) && amount <= size_ - used(); }
  /// Whether the side's own bound leaves room for `amount` more, whatever the other side holds.
  bool fits_side(Side side, std::size_t amount) const { return amount <= most(side) - used(side); }

  void take(Side side, std::size_t amount) { used_[index(side)] += amount; }
  void give_back(Side side, std::size_t amount) { used_[index(side)] -= amount; }

 private:
  static std::size_t index(Side side) { return side == Side::ThisPc ? 0 : 1; }

  std::size_t size_;
  std::array<std::size_t, 2> most_;
  std::array<std::size_t, 2> used_{};
};

}  // namespace vendalune
