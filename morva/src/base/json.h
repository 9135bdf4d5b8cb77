// JSON values whose objects keep their keys in order, with our one reader and one writer.
#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vendalune {

/// Copy one with parentheses: `Json copy{original}` makes an array of it.
using Json = boost::json::value;
using JsonArray = boost::json::array;
using JsonObject = boost::json::object;

/// Reads exactly one value. Invalid UTF-8, nesting beyond 128 levels and numbers beyond a double are not JSON here.
std::optional<Json> parse_json(std::string_view text);

/// Compact text. A fraction comes out as the shortest digits that read back the same: 12.5, 3.8, 20.0.
std::string write_json(const Json& value);
/// The same with a line for each element, indented by two spaces.
std::string write_json_indented(const Json& value);

// A value as the named type, or nothing when it has another.
std::optional<std::string_view> as_text(const Json& value);
std::optional<std::int64_t> as_integer(const Json& value);
std::optional<double> as_number(const Json& value);
std::optional<bool> as_boolean(const Json& value);

/// The value under `key`, or null when there is none: `as_text(member(body, "name"))`.
const Json& member(const JsonObject& object, std::string_view key);

template <class T>
Json json_or_null(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

/// An array of `to_json(item)` for every item.
template <class Range, class ToJson>
JsonArray json_array(const Range& items, ToJson to_json) {
  JsonArray array;
  for (const auto& item : items) array.emplace_back(to_json(item));
  return array;
}

}  // namespace vendalune
