// Fills templates and catalogue texts. What is filled in is never searched for placeholders again.
#pragma once

#include <vector>

#include "base/html.h"
#include "i18n/catalogue.h"

namespace vendalune {

/// The value of a placeholder. It is escaped unless it is Html.
struct TemplateVar {
  template <class Value>
  TemplateVar(std::string_view placeholder, const Value& content) : name(placeholder), value(to_html(content)) {}

  std::string_view name;
  Html value;
};

using TemplateVars = std::vector<TemplateVar>;

/// Replaces each {{name}} of our own markup by the value of that name, else by the program's version for "app_ver",
/// else by the catalogue's text, else by nothing.
Html render_template(std::string_view markup, Lang lang, const TemplateVars& vars = {});

/// The same for the file templates/<name>.html.
Html render_template_file(std::string_view name, Lang lang, const TemplateVars& vars = {});

/// The catalogue's text with each {name} replaced by its value: `fill_text_html(lang, "rt_beds_fmt", {{"beds", 6}})`.
Html fill_text_html(Lang lang, std::string_view key, const TemplateVars& vars);

}  // namespace vendalune
