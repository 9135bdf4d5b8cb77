#include "pages/account_pages.h"

#include "pages/fragments.h"
#include "pages/options.h"

namespace vendalune {
namespace {

/// The first is the default. The style sheet has a swatch class for each.
constexpr std::array<std::string_view, 7> ACCENTS{"2563eb", "0d9488", "16a34a", "d97706", "dc2626", "7c3aed", "475569"};

Html render_accent(std::string_view digits) {
  return html(R"(<label><input type="radio" name="accent" value="#{0}"{1}>)"
              R"(<span class="sw sw-{0}"></span><code>#{0}</code></label>)",
              digits, attribute_if(digits == ACCENTS.front(), "checked"));
}

Html role_options(Lang lang, Role current) {
  return html_each(std::array{Role::Staff, Role::Cleaner, Role::Owner}, [&](Role role) {
    return render_option(name_of(current), {name_of(role), role_label(lang, role)});
  });
}

Html render_staff_controls(Lang lang, const User& user, const Html& error_line) {
  constexpr std::string_view stop =
      R"(<button type="button" data-user-stop>{{staff_stop}}</button><p class="muted">{{staff_stop_note}}</p>)";
  constexpr std::string_view resume = R"(<button type="button" data-user-resume>{{staff_resume}}</button>)";
  return render_template_file("staff-controls", lang,
                              {{"role_options", role_options(lang, user.role)},
                               {"stop_or_resume", render_template(user.active ? stop : resume, lang)},
                               {"error_line", error_line}});
}

/// One's own row has no controls, so nobody locks themselves out.
Html render_staff_row(const PageContext& page, const User& user, const Html& error_line) {
  const bool is_own = user.id == page.user.id;
  Html facts = html("{} · {} · {}", user.login, role_label(page.lang, user.role),
                    translate(page.lang, user.active ? "staff_active" : "staff_inactive"));
  if (is_own) facts += html(" · {}", translate(page.lang, "staff_you"));

  return html(R"(<li data-user-id="{0}" data-login="{1}" id="user-{0}">)", user.id, user.login) +
         html(R"(<strong>{}</strong> <span class="muted">{}</span>{}</li>)", user.name, facts,
              is_own ? Html() : render_staff_controls(page.lang, user, error_line));
}

}  // namespace

Html render_account_page(const PageContext& page) {
  return render_user_page(page, "account_title", "account",
                          {{"user_val", page.user.name},
                           {"login_val", page.user.login},
                           {"role_val", role_label(page.lang, page.user.role)}});
}

Html render_look_page(const PageContext& page) {
  return render_user_page(
      page, "look_title", "look",
      {{"hub_back", settings_back_link(page.lang, page.user.role)}, {"accents", html_each(ACCENTS, render_accent)}});
}

Html render_staff_page(const PageContext& page, const std::vector<User>& users, bool saved) {
  const Html error_line = render_template_file("staff-error", page.lang);
  const Html rows = html_each(users, [&](const User& user) { return render_staff_row(page, user, error_line); });
  return render_user_page(page, "staff_title", "staff",
                          {{"hub_back", settings_back_link(page.lang, page.user.role)},
                           {"saved_banner", render_saved_banner(page.lang, saved)},
                           {"users_html", rows},
                           {"o_add_role", role_options(page.lang, Role::Staff)},
                           {"error_line", error_line}});
}

}  // namespace vendalune
