#include "base/json.h"

#include <boost/json/parse.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace vendalune {
namespace {

constexpr std::size_t MAX_DEPTH = 128;

/// The library reads 1e400 as infinity, which no JSON text can carry back out.
bool is_finite(const Json& value) {
  if (const double* number = value.if_double()) return std::isfinite(*number);
  if (const JsonArray* array = value.if_array()) return std::ranges::all_of(*array, is_finite);
  if (const JsonObject* object = value.if_object()) {
    return std::ranges::all_of(*object, [](const auto& entry) { return is_finite(entry.value()); });
  }
  return true;
}

enum class Layout { Compact, Indented };

class Writer {
 public:
  explicit Writer(Layout layout) : indented_(layout == Layout::Indented) {}

  std::string write(const Json& value) && {
    put(value);
    return std::move(out_);
  }

 private:
  void put(const Json& value) {
    using Kind = boost::json::kind;
    switch (value.kind()) {
      case Kind::null: out_ += "null"; break;
      case Kind::bool_: out_ += value.get_bool() ? "true" : "false"; break;
      case Kind::int64: out_ += fmt::format_int(value.get_int64()).c_str(); break;
      case Kind::uint64: out_ += fmt::format_int(value.get_uint64()).c_str(); break;
      case Kind::double_: put_fraction(value.get_double()); break;
      case Kind::string: put_text(value.get_string()); break;
      case Kind::array: put_elements('[', value.get_array(), ']'); break;
      case Kind::object: put_elements('{', value.get_object(), '}'); break;
    }
  }

  void put(const boost::json::key_value_pair& entry) {
    put_text(entry.key());
    out_ += indented_ ? ": " : ":";
    put(entry.value());
  }

  void put_fraction(double number) {
    const std::string digits = std::isfinite(number) ? fmt::to_string(number) : "null";
    out_ += digits;
    if (digits.find_first_not_of("-0123456789") == std::string::npos) out_ += ".0";
  }

  void put_text(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            out_ += fmt::format("\\u{:04x}", static_cast<int>(c));
          } else {
            out_ += c;
          }
      }
    }
    out_ += '"';
  }

  template <class Container>
  void put_elements(char open, const Container& elements, char close) {
    out_ += open;
    ++depth_;
    for (const auto& element : elements) {
      if (&element != elements.begin()) out_ += ',';
      break_line();
      put(element);
    }
    --depth_;
    if (!elements.empty()) break_line();
    out_ += close;
  }

  void break_line() {
    if (indented_) out_.append(1, '\n').append(2 * depth_, ' ');
  }

  bool indented_;
  std::size_t depth_ = 0;
  std::string out_;
};

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
  boost::json::parse_options options;
  options.max_depth = MAX_DEPTH;
  boost::json::error_code error;
  Json value = boost::json::parse(text, error, {}, options);
  if (error || !is_finite(value)) return std::nullopt;
  return value;
}

std::string write_json(const Json& value) {
  return Writer(Layout::Compact).write(value);
}

std::string write_json_indented(const Json& value) {
  return Writer(Layout::Indented).write(value);
}

std::optional<std::string_view> as_text(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return std::string_view(value.get_string());
}

std::optional<std::int64_t> as_integer(const Json& value) {
  if (value.is_int64()) return value.get_int64();
  if (value.is_uint64() && std::in_range<std::int64_t>(value.get_uint64())) return value.to_number<std::int64_t>();
  return std::nullopt;
}

std::optional<double> as_number(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  return value.to_number<double>();
}

std::optional<bool> as_boolean(const Json& value) {
  if (!value.is_bool()) return std::nullopt;
  return value.get_bool();
}

const Json& member(const JsonObject& object, std::string_view key) {
  static const Json null;
  const Json* value = object.if_contains(key);
  return value ? *value : null;
}

}  // namespace vendalune
