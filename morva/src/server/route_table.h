// Every address that the server answers.
#pragma once

#include <span>

#include "routes/context.h"

namespace vendalune {

class Methods {
 public:
  constexpr Methods(std::initializer_list<Method> methods) {
    for (const Method method : methods) bits_ |= bit(method);
  }
  constexpr bool contains(Method method) const { return (bits_ & bit(method)) != 0; }

 private:
  static constexpr unsigned bit(Method method) { return 1U << static_cast<unsigned>(method); }
  unsigned bits_ = 0;
};

struct RouteRow {
  /// "{id}" stands for digits, and "{unit}" for "r" or "b" and digits.
  std::string_view pattern;
  Methods methods;
  Handler handler;
  /// A route whose handler may ask for the body of a request that has no session must say so here.
  BodyLimits body = ORDINARY_BODY;
};

struct Route {
  /// Null for a path that is not in the table.
  const RouteRow* row = nullptr;
  PathArgument argument;
};

std::span<const RouteRow> route_table();

/// Compares byte for byte: no decoding, no letter case, no trailing slash.
Route route_of_path(std::string_view path);

}  // namespace vendalune
