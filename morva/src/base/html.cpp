#include "base/html.h"

namespace vendalune {

Html html_escape(std::string_view text) {
  std::string markup;
  markup.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '"': markup += "&quot;"; break;
      case '&': markup += "&amp;"; break;
      case '\'': markup += "&#39;"; break;
      case '<': markup += "&lt;"; break;
      case '>': markup += "&gt;"; break;
      case '{': markup += "&#123;"; break;
      case '}': markup += "&#125;"; break;
      default: markup += c;
    }
  }
  return Html::trusted(std::move(markup));
}

}  // namespace vendalune
