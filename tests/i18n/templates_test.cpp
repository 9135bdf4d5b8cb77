/*
 * Checks which language is picked from a cookie and a header of weighted tags, and how values,
 * version and catalogue texts are filled into templates and escaped.
 */
#include "i18n/templates.h"

#include <gtest/gtest.h>

#include "base/build_info.h"

namespace vendalune::test {
namespace {

TEST(LanguageTest, TheCookieWinsAndThenTheHeaviestKnownTag) {
  // The columns are cookie, header and expected language. Cookie values are matched by case, so
  // "JA" is ignored. Equal weights go to the tag named first, and English is the fallback when no
  // tag is usable.
  const std::tuple<const char*, const char*, Lang> cases[] = {
      {"ja", "de", Lang::Ja},
      {"JA", "de", Lang::De},
      {"", "", Lang::En},
      {"", "*", Lang::En},
      {"", "fr-CH, fr;q=0.9, en;q=0.8", Lang::Fr},
      {"", "pt-BR, it;q=0.1", Lang::It},
      {"", "de;q=0.5, ko;q=0.5", Lang::De},
      {"", "ko;q=0.4, de;q=0.5", Lang::De},
      {"", "de;q=0, th;q=nan", Lang::En},
      {"", "de;q=abc;q=0.2, ko;q=0.3", Lang::Ko},
      {"", "ko;q=+0.4, de;q=0.5", Lang::De},
      // Weights beyond a float's range round to infinity or to zero, like any other decimal number.
      {"", "de, ko;q=1e999", Lang::Ko},
      {"", "de;q=0.5, ko;q=0.00001E+99999999999999999999", Lang::Ko},
      {"", "ko;q=1e-50, de;q=0.5", Lang::De},
      {"", "ko;q=1000e-99999999999999999999, de;q=0.5", Lang::De},
      {"", "ko;q=-1e999, de;q=0.5", Lang::De},
      {"", "de;q=1e-45, ko;q=1e-46", Lang::De},
      {"", "zh", Lang::ZhHans},
      {"", "zh_TW", Lang::ZhHant},
      {"", "zh-HK-x", Lang::ZhHant},
      {"", "zh-Hans-HK", Lang::ZhHans},
      {"", "zhx, RU-ru", Lang::Ru},
  };
  for (const auto& [cookie, header, lang] : cases) EXPECT_EQ(pick_language(cookie, header), lang) << header;
}

TEST(TemplateTest, FillsValuesThenTheVersionThenTheCatalogue) {
  // Plain text has its braces escaped too, and trusted markup goes in unchanged; in neither is
  // "{{home}}" filled again. The value 7 for "logout" beats the catalogue, unknown names become
  // empty, and the unclosed "{{open" stays.
  const Html page =
      render_template("{{text}}{{markup}}|{{app_ver}}|{{home}}|{{logout}}|{{nothing}}{{}}|{{open", Lang::En,
                      {{"text", "<b>{{home}}"}, {"markup", Html::trusted("<i>{{home}}")}, {"logout", 7}});
  EXPECT_EQ(page.markup(),
            "&lt;b&gt;&#123;&#123;home&#125;&#125;<i>{{home}}|" + std::string(APP_VERSION) + "|Home|7||{{open");
}

TEST(TemplateTest, AValueNeverFillsAnotherPlaceholder) {
  EXPECT_EQ(fill_text_html(Lang::En, "set_backup_line", {{"file", "{when}"}, {"when", "<now>"}}).markup(),
            "Newest: &#123;when&#125; (&lt;now&gt;)");
}

}  // namespace
}  // namespace vendalune::test
