// Reads the fields of a request body. A field rule is any callable that takes a Json and gives the checked value, or
// nothing when the value will not do: `as_boolean`, `as_enum<Role>`, `integer_between(1, 50)`, `text_between(0, 20)`.
#pragma once

#include <initializer_list>
#include <span>

#include "base/enum_names.h"
#include "base/result.h"

namespace vendalune {

/// The text under `key`; a missing key or another type is 400 "bad_request".
Result<std::string_view> require_text_field(const JsonObject& body, std::string_view key);

/// The first key of `body`, in its own order, that is not allowed.
std::optional<std::string_view> first_unknown_key(const JsonObject& body, std::span<const std::string_view> allowed);
/// Refuses that key as an invalid field.
Result<void> require_known_keys(const JsonObject& body, std::initializer_list<std::string_view> allowed);

/// Stores the checked value under `key` in `target`, which an absent key leaves as it is. A value that fails the
/// rule is refused as an invalid field.
template <class T, class Rule>
Result<void> read_field(const JsonObject& body, std::string_view key, T& target, Rule rule) {
  const Json* value = body.if_contains(key);
  if (!value) return {};
  auto checked = rule(*value);
  if (!checked) return invalid_field(key);
  target = std::move(*checked);
  return {};
}

/// The checked value of a field that must be there.
template <class Rule>
auto require_field(const JsonObject& body, std::string_view key, Rule rule) {
  const Json* value = body.if_contains(key);
  return or_else(value ? rule(*value) : std::nullopt, invalid_field(key));
}

/// The keys of `body`, in its own order, under which a record differs before and after the body was applied.
JsonArray changed_keys(const JsonObject& body, const JsonObject& before, const JsonObject& after);

/// A change as the logs record it: {"keys":[key],"changes":{key:[old,new]}} for the members of `after`, in its own
/// order, that differ from those of `before`. Nothing when none does. 10 is the same as 10.0.
std::optional<JsonObject> describe_changes(const JsonObject& before, const JsonObject& after);

template <NamedEnum Enum>
std::optional<Enum> as_enum(const Json& value) {
  const auto name = as_text(value);
  return name ? parse_enum<Enum>(*name) : std::nullopt;
}

inline auto integer_between(std::int64_t least, std::int64_t most) {
  return [=](const Json& value) {
    const auto number = as_integer(value);
    return number && least <= *number && *number <= most ? number : std::nullopt;
  };
}

/// A trimmed text of `least` to `most` characters. A control character fails it even where trimming would drop it.
std::optional<std::string> read_text_field(const Json& value, std::size_t least, std::size_t most);

inline auto text_between(std::size_t least, std::size_t most) {
  return [=](const Json& value) { return read_text_field(value, least, most); };
}

enum class LineBreaks { Refused, Allowed };

/// A trimmed text of `least` to `most` characters. It forgives the tabs and line breaks at the ends that come with
/// pasted text; a control character inside fails it.
std::optional<std::string> check_text_value(const Json& value, std::size_t least, std::size_t most,
                                            LineBreaks line_breaks = LineBreaks::Refused);

inline auto pasted_text_between(std::size_t least, std::size_t most, LineBreaks line_breaks = LineBreaks::Refused) {
  return [=](const Json& value) { return check_text_value(value, least, most, line_breaks); };
}

}  // namespace vendalune
