// The values that go into a statement and come out of a query.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/enum_names.h"

namespace vendalune {

/// A statement's parameter: a whole number, a flag (0 or 1), a text, an enum's name, or an optional one of these.
/// It only borrows a text, which must outlive the call that it is passed to.
struct SqlParam {
  SqlParam(std::nullopt_t) {}
  SqlParam(std::integral auto number) : value(static_cast<std::int64_t>(number)) {}
  template <std::convertible_to<std::string_view> Text>
  SqlParam(const Text& text) : value(std::string_view(text)) {}
  SqlParam(NamedEnum auto choice) : value(name_of(choice)) {}
  template <class T>
  SqlParam(const std::optional<T>& optional) : SqlParam(optional ? SqlParam(*optional) : SqlParam(std::nullopt)) {}

  std::variant<std::monostate, std::int64_t, std::string_view> value;
};

using SqlParams = std::vector<SqlParam>;

/// Null, a whole number or valid UTF-8. Reals and blobs arrive as text.
using Cell = std::variant<std::monostate, std::int64_t, std::string>;

/// Reads leniently: a cell of another type counts as 0, empty or nothing, so one odd cell never fails a whole page.
struct Row {
  std::optional<std::int64_t> optional_integer(std::size_t column) const {
    const auto* number = std::get_if<std::int64_t>(&cells.at(column));
    return number ? std::optional(*number) : std::nullopt;
  }

  std::optional<std::string> optional_text(std::size_t column) const {
    const auto* found = std::get_if<std::string>(&cells.at(column));
    return found ? std::optional(*found) : std::nullopt;
  }

  std::int64_t integer(std::size_t column) const { return optional_integer(column).value_or(0); }

  bool flag(std::size_t column) const { return integer(column) != 0; }

  const std::string& text(std::size_t column) const {
    static const std::string empty;
    const auto* found = std::get_if<std::string>(&cells.at(column));
    return found ? *found : empty;
  }

  /// For columns that a CHECK constraint keeps to the enum's names.
  template <NamedEnum Enum>
  Enum choice(std::size_t column, Enum fallback) const {
    return parse_enum<Enum>(text(column)).value_or(fallback);
  }

  std::vector<Cell> cells;
};

using Rows = std::vector<Row>;

}  // namespace vendalune
