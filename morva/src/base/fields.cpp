#include "base/fields.h"

#include <algorithm>

#include "base/unicode.h"

namespace vendalune {
namespace {

bool is_same_value(const Json& a, const Json& b) {
  return a.is_double() || b.is_double() ? as_number(a) == as_number(b) : a == b;
}

}  // namespace

Result<std::string_view> require_text_field(const JsonObject& body, std::string_view key) {
  return or_else(as_text(member(body, key)), bad_request());
}

std::optional<std::string_view> first_unknown_key(const JsonObject& body, std::span<const std::string_view> allowed) {
  for (const auto& entry : body) {
    const std::string_view key = entry.key();
    if (std::ranges::find(allowed, key) == allowed.end()) return key;
  }
  return std::nullopt;
}

Result<void> require_known_keys(const JsonObject& body, std::initializer_list<std::string_view> allowed) {
  if (const auto key = first_unknown_key(body, allowed)) return invalid_field(*key);
  return {};
}

JsonArray changed_keys(const JsonObject& body, const JsonObject& before, const JsonObject& after) {
  JsonArray keys;
  for (const auto& entry : body) {
    if (member(before, entry.key()) != member(after, entry.key())) keys.emplace_back(entry.key());
  }
  return keys;
}

std::optional<JsonObject> describe_changes(const JsonObject& before, const JsonObject& after) {
  JsonArray keys;
  JsonObject changes;
  for (const auto& entry : after) {
    const Json& old_value = member(before, entry.key());
    if (is_same_value(old_value, entry.value())) continue;
    keys.emplace_back(entry.key());
    changes[entry.key()] = JsonArray{old_value, entry.value()};
  }
  if (keys.empty()) return std::nullopt;
  return JsonObject{{"keys", keys}, {"changes", changes}};
}

std::optional<std::string> read_text_field(const Json& value, std::size_t least, std::size_t most) {
  if (has_control_character(as_text(value).value_or(""))) return std::nullopt;
  return check_text_value(value, least, most);
}

std::optional<std::string> check_text_value(const Json& value, std::size_t least, std::size_t most,
                                            LineBreaks line_breaks) {
  const auto text = as_text(value);
  if (!text) return std::nullopt;

  const std::string_view trimmed = trim(*text);
  const std::u32string characters = code_points(trimmed);
  const auto is_refused = [line_breaks](char32_t c) {
    return is_control(c) && !(line_breaks == LineBreaks::Allowed && (c == '\n' || c == '\r'));
  };
  if (characters.size() < least || characters.size() > most || std::ranges::any_of(characters, is_refused)) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

}  // namespace vendalune
