// What all pages share: the head, the top bar and the frame around the content.
#pragma once

#include "accounts/users.h"
#include "i18n/templates.h"

namespace vendalune {

/// Who is looking at a page for signed-in users.
struct PageContext {
  Lang lang = Lang::En;
  std::string property_name;
  User user;
};

struct PageLayout {
  /// The program's name is added to it, unless `title_alone`.
  Html title;
  bool title_alone = false;
  /// Inside `main`, above the content.
  Html top_bar;
  Html content;
  /// For the pages whose top bar spans the window instead.
  Html before_main;
  Html main_attributes;
  /// Paths, loaded after the shared ones.
  std::vector<std::string_view> styles;
  std::vector<std::string_view> scripts;
};

Html render_page(Lang lang, const PageLayout& layout);

/// The program's name and version over the property's name, if there is one to show.
Html render_brand(Lang lang, std::optional<std::string_view> property_name);

enum class BarControls { None, Language, LanguageAndLogout };

Html render_top_bar(Lang lang, const Html& identity, BarControls controls);

/// The top bar of a signed-in user.
Html render_top_bar(const PageContext& page);

/// An ordinary page for a signed-in user, from a template file.
Html render_user_page(const PageContext& page, std::string_view title_key, std::string_view template_name,
                      const TemplateVars& vars = {});

/// A title and one paragraph; `kind` tells the tests and the styles which message it is.
Html render_message_page(Lang lang, std::string_view kind, std::string_view title, const Html& body);

Html render_not_found_page(Lang lang);

}  // namespace vendalune
