#include "pages/options.h"

#include <set>

#include "base/dates.h"

namespace vendalune {

Html render_option(std::string_view current, const Option& option) {
  return html(R"(<option value="{}"{}>{}</option>)", option.value, attribute_if(option.value == current, "selected"),
              option.label);
}

Html render_options(const std::vector<Option>& options, std::string_view current) {
  return html_each(options, [&](const Option& option) { return render_option(current, option); });
}

Html time_options(std::string_view current) {
  std::set<std::string> times;
  for (int minute = 0; minute < 24 * 60; minute += 15)
    times.insert(fmt::format("{:02}:{:02}", minute / 60, minute % 60));
  if (valid_hhmm(current)) times.emplace(current);
  return html_each(times, [&](const std::string& time) { return render_option(current, {time, time}); });
}

Html language_options(Lang current) {
  return html_each(LANGUAGES, [&](const Language& language) {
    return render_option(name_of(current), {name_of(language.lang), language.native_name});
  });
}

}  // namespace vendalune
