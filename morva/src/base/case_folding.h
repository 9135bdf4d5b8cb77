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

namespace vendalune {

/// Whether `to_lower(text)` contains `lower`, a text that `to_lower` leaves as it is. Any thread may call it.
bool lowered_contains(std::string_view text, std::string_view lower);

/// Each way in which a text can begin that `to_lower` makes begin as `lower` does, over as many of the first ASCII
/// characters of `lower` as allow at most `most` ways. None when `lower` does not begin with ASCII.
std::vector<std::string> case_forms_of_beginning(std::string_view lower, std::size_t most);

}  // namespace vendalune
