#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vendalune {

struct Header {
  /// Always in lower case.
  std::string name;
  std::string value;
};

/// In the order they were sent; a name may repeat.
using Headers = std::vector<Header>;

/// Only visible ASCII, spaces and tabs.
bool is_plain_header_value(std::string_view value);

/// The first header of that name. One that is not plain counts as missing.
std::optional<std::string_view> find_header(const Headers& headers, std::string_view name);

/// The first cookie of that name that has a value.
std::optional<std::string_view> read_cookie(const Headers& headers, std::string_view name);

}  // namespace vendalune
