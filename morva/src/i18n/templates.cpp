#include "i18n/templates.h"

#include <algorithm>

#include "base/assets.h"
#include "base/build_info.h"

namespace vendalune {
namespace {

/// One pass over `text`: `literal` renders what stands between the placeholders, and `unknown` a name without a value.
template <class Literal, class Unknown>
Html fill(std::string_view text, std::string_view open, std::string_view close, const TemplateVars& vars,
          Literal literal, Unknown unknown) {
  Html filled;
  while (true) {
    const std::size_t start = text.find(open);
    const std::size_t end = start == std::string_view::npos ? start : text.find(close, start + open.size());
    if (end == std::string_view::npos) return filled += literal(text);

    const std::string_view name = text.substr(start + open.size(), end - start - open.size());
    const auto var = std::ranges::find(vars, name, &TemplateVar::name);
    filled += literal(text.substr(0, start));
    filled += var != vars.end() ? var->value : unknown(name);
    text.remove_prefix(end + close.size());
  }
}

}  // namespace

Html render_template(std::string_view markup, Lang lang, const TemplateVars& vars) {
  return fill(
      markup, "{{", "}}", vars, [](std::string_view piece) { return Html::trusted(std::string(piece)); },
      [lang](std::string_view name) { return html_escape(name == "app_ver" ? APP_VERSION : translate(lang, name)); });
}

Html render_template_file(std::string_view name, Lang lang, const TemplateVars& vars) {
  return render_template(asset(fmt::format("templates/{}.html", name)), lang, vars);
}

Html fill_text_html(Lang lang, std::string_view key, const TemplateVars& vars) {
  return fill(translate(lang, key), "{", "}", vars, html_escape,
              [](std::string_view name) { return html_escape(fmt::format("{{{}}}", name)); });
}

}  // namespace vendalune
