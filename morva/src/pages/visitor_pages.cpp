/*
 * Builds the pages that work without a signed-in user's PageContext: setup, login, password reset
 * and two kinds of notice. The pages with forms share form_layout, whose top bar offers the
 * language but no logout. The notices go through render_message_page and have no controls in the
 * bar.
 */
#include "pages/visitor_pages.h"

#include "base/build_info.h"

namespace vendalune {
namespace {

PageLayout form_layout(Lang lang, std::string_view title_key, const Html& identity, Html content) {
  return {.title = html_escape(translate(lang, title_key)),
          .top_bar = render_top_bar(lang, identity, BarControls::Language),
          .content = std::move(content)};
}

// The error line is a template of its own, so the setup and login forms show errors with the same
// markup.
Html render_entry_form(Lang lang, std::string_view template_name) {
  return render_template_file(template_name, lang, {{"error_line", render_template_file("entry-error", lang)}});
}

}  // namespace

Html render_setup_page(Lang lang) {
  // Shows the program's title alone, as this function is given no property name.
  const Html identity = html("<strong>{}</strong>", translate(lang, "app_title"));
  return render_page(lang, form_layout(lang, "setup_title", identity, render_entry_form(lang, "setup")));
}

Html render_login_page(Lang lang, std::string_view property_name) {
  return render_page(
      lang, form_layout(lang, "login_title", render_brand(lang, property_name), render_entry_form(lang, "login")));
}

Html render_reset_page(Lang lang, std::string_view property_name, const Path& code_file) {
  // The page tells where the code file is, not what it contains.
  const Html help = fill_text_html(lang, "reset_code_help", {{"path", path_text(code_file)}});
  PageLayout layout = form_layout(lang, "reset_title", render_brand(lang, property_name),
                                  render_template_file("reset", lang, {{"help_text", help}}));
  layout.main_attributes = html(R"( data-page="reset")");
  return render_page(lang, layout);
}

Html render_reset_refused_page(Lang lang) {
  return render_message_page(lang, "reset-local-only", translate(lang, "reset_title"),
                             html_escape(translate(lang, "reset_local_only")));
}

// The reason selects the title, the body and the page's kind, so a new reason needs both texts in
// the catalogue. The same four values are passed whatever the reason is.
Html render_lock_page(Lang lang, const UpgradeLock& lock) {
  const std::string_view reason = name_of(lock.reason);
  const Html body = fill_text_html(
      lang, fmt::format("upg_{}_body", reason),
      {{"data_ver", lock.data_version}, {"app_ver", APP_VERSION}, {"file", lock.backup_name}, {"error", lock.error}});
  return render_message_page(lang, fmt::format("locked-{}", reason),
                             translate(lang, fmt::format("upg_{}_title", reason)), body);
}

}  // namespace vendalune
