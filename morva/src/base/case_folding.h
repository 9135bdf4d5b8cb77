// Finding a lower-cased text in others without lowering each of them, for a search that looks at every booking.
//
// `to_lower` maps each character on its own, but for "Σ" and "İ". Every character outside ASCII lowers to characters
// outside ASCII, but for the Kelvin sign, which becomes "k", and "İ", which becomes "i" and a combining dot. So a text
// with neither of these holds a lower-cased ASCII text after lowering exactly where it holds it in any case, and a
// text lowers to one that holds some other character only if it holds that character or one that lowers to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace vendalune {

/// A text that `to_lower` leaves as it is, to be looked for in many others.
class LoweredText {
 public:
  explicit LoweredText(std::string lower);

  /// Whether `to_lower(text)` contains it.
  bool is_in(std::string_view text) const;

 private:
  std::string lower_;
  bool ascii_;
  /// Outside ASCII: what its first character can be before lowering.
  const std::vector<std::string>* sources_ = nullptr;
};

/// Each way in which a text can begin that `to_lower` makes begin as `lower` does, over as many of the first ASCII
/// characters of `lower` as allow at most `most` ways. None when `lower` does not begin with ASCII.
std::vector<std::string> case_forms_of_beginning(std::string_view lower, std::size_t most);

}  // namespace vendalune
