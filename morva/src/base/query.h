// The parameters of an address: what follows its "?".
#pragma once

#include <map>

#include "base/result.h"
#include "base/text.h"

namespace vendalune {

using QueryParams = std::map<std::string, std::string, std::less<>>;

/// Decodes "+" and "%XX"; of a repeated name the last counts. A value that does not decode to UTF-8 is refused as an
/// invalid field of its name, and such a name as the field "q".
Result<QueryParams> parse_query(std::string_view query);

/// The same without decoding, for parameters that are only ever digits and dashes.
QueryParams split_query(std::string_view query);

/// For pages, which take an address as a wish and refuse nothing: the first value of that name as it was written,
/// or the empty text.
std::string_view query_param(std::string_view query, std::string_view name);

/// Stores what `rule` makes of the parameter's text in `target`, which an absent parameter leaves as it is. A text
/// for which the rule gives nothing is refused as an invalid field.
template <class T, class Rule>
Result<void> read_param(const QueryParams& params, std::string_view name, T& target, Rule rule) {
  const auto found = params.find(name);
  if (found == params.end()) return {};
  TRY_ASSIGN(target, or_else(rule(found->second), invalid_field(name)));
  return {};
}

/// The checked value of a parameter that must be there: `require_param(params, "from", date_to_day)`.
template <class Rule>
auto require_param(const QueryParams& params, std::string_view name, Rule rule) {
  const auto found = params.find(name);
  return or_else(found != params.end() ? rule(found->second) : std::nullopt, invalid_field(name));
}

/// A rule for a whole number, which may carry a sign.
inline auto count_between(std::int64_t least, std::int64_t most) {
  return [=](std::string_view text) {
    const auto number = parse_i64(text);
    return number && least <= *number && *number <= most ? number : std::nullopt;
  };
}

}  // namespace vendalune
