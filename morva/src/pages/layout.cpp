/*
 * Builds the HTML document around a page's content. Most pages describe themselves in a PageLayout
 * and go through render_page, which puts together the head, the main element and the title and
 * hands them to the "document" template. The functions for user pages and message pages fill such
 * a layout for the common cases. The not-found page skips the layout and goes to the template
 * directly, so its head gets only the shared style sheet and no script.
 */
#include "pages/layout.h"

#include "pages/options.h"

namespace vendalune {
namespace {

/// For the dialogs and cards that /app.js builds on any page.
constexpr std::array ABOUT_TEXT_KEYS{
    "wn_title",   "wn_version_fmt", "wn_close",   "ab_title",      "ab_made_by",     "ab_version_fmt",
    "ab_website", "ab_contact",     "ab_bugs",    "ab_privacy",    "up_title_fmt",   "up_now",
    "up_later",   "up_on_pc",       "up_working", "lk_bottom_bar", "set_sec_report",
};

Html style_link(std::string_view path) {
  return html(R"(<link rel="stylesheet" href="{}">)", path);
}

Html deferred_script(std::string_view path) {
  return html(R"(<script src="{}" defer></script>)", path);
}

Html render_document(Lang lang, const Html& title, const Html& resources, const Html& body) {
  return render_template_file("document", lang,
                              {{"lang", lang}, {"title", title}, {"resources", resources}, {"body", body}});
}

}  // namespace

// Order matters in the head. A page's own styles follow /app.css, so they win where rules have
// equal weight, and deferred scripts run in document order, so /app.js has run before the page's
// scripts start.
Html render_page(Lang lang, const PageLayout& layout) {
  // The look is applied first and without `defer`, so that no page flashes in the wrong colours.
  const Html resources = html(R"(<script src="/look.js"></script>)") + style_link("/app.css") +
                         html_each(layout.styles, style_link) + deferred_script("/app.js") +
                         html_each(layout.scripts, deferred_script);
  // `main_attributes` is put straight after `class="box"`, so a value must bring its own leading
  // space.
  const Html body =
      html(R"({}<main class="box"{}>{}{}</main><div hidden data-about-texts="{}"></div>)", layout.before_main,
           layout.main_attributes, layout.top_bar, layout.content, write_json(texts_json(lang, ABOUT_TEXT_KEYS)));
  const Html title = layout.title_alone ? layout.title : html("{} - {}", layout.title, translate(lang, "app_title"));
  return render_document(lang, title, resources, body);
}

// Only nullopt leaves out the second line. An empty name would still produce the element, with
// nothing in it.
Html render_brand(Lang lang, std::optional<std::string_view> property_name) {
  const Html property = property_name ? html(R"(<strong class="biz">{}</strong>)", *property_name) : Html();
  return render_template(R"(<div class="who"><span class="brand">Vendalune v{{app_ver}}</span>{{property}}</div>)",
                         lang, {{"property", property}});
}

Html render_top_bar(Lang lang, const Html& identity, BarControls controls) {
  // Without controls the bar holds the identity alone, and the language list is not built.
  if (controls == BarControls::None) return html(R"(<nav class="bar">{}</nav>)", identity);

  const Html select = html(R"(<select class="lang" data-lang-select aria-label="{}">{}</select>)",
                           translate(lang, "language"), language_options(name_of(lang)));
  const Html logout = controls == BarControls::LanguageAndLogout
                          ? html(R"(<button type="button" data-logout>{}</button>)", translate(lang, "logout"))
                          : Html();
  return html(R"(<nav class="bar">{}<span>{}{}</span></nav>)", identity, select, logout);
}

Html render_top_bar(const PageContext& page) {
  return render_top_bar(page.lang, render_brand(page.lang, page.property_name), BarControls::LanguageAndLogout);
}

Html render_user_page(const PageContext& page, std::string_view title_key, std::string_view template_name,
                      const TemplateVars& vars) {
  return render_page(page.lang, {.title = html_escape(translate(page.lang, title_key)),
                                 .top_bar = render_top_bar(page),
                                 .content = render_template_file(template_name, page.lang, vars)});
}

// `title` is plain text and is escaped for the head, while `body` must already be markup.
Html render_message_page(Lang lang, std::string_view kind, std::string_view title, const Html& body) {
  return render_page(lang, {.title = html_escape(title),
                            .top_bar = render_top_bar(lang, render_brand(lang, std::nullopt), BarControls::None),
                            .content = html("<h1>{}</h1><p>{}</p>", title, body),
                            .main_attributes = html(R"( data-page="{}")", kind)});
}

Html render_not_found_page(Lang lang) {
  return render_document(lang, html_escape(translate(lang, "not_found")), style_link("/app.css"),
                         render_template_file("not-found", lang));
}

}  // namespace vendalune
