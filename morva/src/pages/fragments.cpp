#include "pages/fragments.h"

namespace vendalune {

std::string_view role_label(Lang lang, Role role) {
  const std::string_view label = translate(lang, fmt::format("role_{}", name_of(role)));
  return label.empty() ? name_of(role) : label;
}

Html settings_back_link(Lang lang, Role role) {
  return role == Role::Owner ? render_template(R"(<p><a href="/settings">{{set_hub_back}}</a></p>)", lang) : Html();
}

Html render_saved_banner(Lang lang, bool saved) {
  return saved ? render_template(R"(<p class="ok" role="status">{{set_saved}}</p>)", lang) : Html();
}

}  // namespace vendalune
