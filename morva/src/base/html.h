// Markup is a type of its own, so that text cannot reach a page unescaped by accident.
#pragma once

#include <fmt/core.h>

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "base/enum_names.h"

namespace vendalune {

class Html {
 public:
  Html() = default;

  /// The caller vouches that `markup` holds no outside text that is not escaped.
  static Html trusted(std::string markup) {
    Html html;
    html.markup_ = std::move(markup);
    return html;
  }

  const std::string& markup() const { return markup_; }
  bool empty() const { return markup_.empty(); }

  Html& operator+=(const Html& more) {
    markup_ += more.markup_;
    return *this;
  }
  friend Html operator+(Html left, const Html& right) { return left += right; }

 private:
  std::string markup_;
};

/// Safe as content and inside a quoted attribute. Braces are escaped too, so text can never form a placeholder.
Html html_escape(std::string_view text);

inline Html to_html(Html markup) {
  return markup;
}
inline Html to_html(std::string_view text) {
  return html_escape(text);
}
Html to_html(std::integral auto number) {
  return Html::trusted(std::to_string(number));
}
Html to_html(NamedEnum auto choice) {
  return html_escape(name_of(choice));
}

template <class>
using AsMarkup = std::string;

/// A short fragment. Every argument is escaped unless it is Html: `html("<li id=\"user-{}\">{}</li>", id, name)`.
template <class... Args>
Html html(fmt::format_string<AsMarkup<Args>...> markup, const Args&... args) {
  return Html::trusted(fmt::format(markup, std::string(to_html(args).markup())...));
}

/// An attribute without a value, such as " selected", or nothing.
inline Html attribute_if(bool present, std::string_view name) {
  return present ? html(" {}", name) : Html();
}

/// `render(item)` for every item, one after the other.
template <class Range, class Render>
Html html_each(const Range& items, Render render) {
  Html all;
  for (const auto& item : items) all += render(item);
  return all;
}

/// The items with `separator` between them. Each of the two is escaped unless it is Html.
template <class Range, class Separator>
Html html_join(const Range& items, const Separator& separator) {
  bool first = true;
  return html_each(items, [&](const auto& item) {
    return std::exchange(first, false) ? to_html(item) : to_html(separator) + to_html(item);
  });
}

}  // namespace vendalune
