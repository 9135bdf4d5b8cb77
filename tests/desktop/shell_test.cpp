#include <fmt/core.h>
#include <gmock/gmock.h>

#include <atomic>
#include <memory>

#include "base/build_info.h"
#include "i18n/languages.h"
#include "shell/app_context.h"
#include "shell/single_instance.h"
#include "shell/tray_menu.h"
#include "shell/window_rules.h"
#include "support/files.h"

namespace vendalune::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TrayLabels labels_for(const std::vector<std::string>& languages, DesktopKind desktop = DesktopKind::Windows) {
  return tray_labels(languages, desktop);
}

std::vector<std::string> menu_lines(const TrayLabels& labels, const TrayState& state) {
  std::vector<std::string> lines;
  for (const TrayItem& item : tray_menu(labels, state)) {
    const char* mark = !item.checked ? "" : *item.checked ? "[x] " : "[ ] ";
    lines.push_back(fmt::format("{}{}{}", mark, item.label, item.enabled ? "" : " (off)"));
  }
  return lines;
}

TEST(Tray, SpeaksTheFirstPreferredLanguageOrEnglish) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"ko-KR", "en-US"}, "열기"},
      {{"fr_CA"}, "Ouvrir"},
      {{"de"}, "Öffnen"},
      {{"zh"}, "打开"},
      {{"zh-TW"}, "開啟"},
      {{"ja-JP"}, "開く"},
      {{"es-419"}, "Abrir"},
      {{"th"}, "เปิด"},
      {{"vi"}, "Mở"},
      {{"hi"}, "खोलें"},
      {{"ru"}, "Открыть"},
      {{"it"}, "Apri"},
      {{"pt-BR", "fr-FR"}, "Open"},
      {{}, "Open"},
  };
  for (const auto& [languages, open] : cases) EXPECT_EQ(labels_for(languages).open_label, open);
}

TEST(Tray, EveryLanguageNamesTheVersionAndSpeaksOfWindowsOnlyThere) {
  for (const char* code : enum_names(Lang{})) {
    const TrayLabels labels = labels_for({code}, DesktopKind::Other);
    const auto lines = menu_lines(labels, {.offered_version = "0.2.5"});
    EXPECT_THAT(lines.front(), HasSubstr("0.2.5")) << code;
    EXPECT_THAT(lines, testing::Each(Not(HasSubstr("Windows")))) << code;
    EXPECT_THAT(std::string(labels.tray_hint), Not(HasSubstr("^"))) << code;
  }
}

TEST(Tray, MenuAndTooltipFollowTheState) {
  const TrayLabels labels = labels_for({"en-US"});
  EXPECT_THAT(menu_lines(labels, {.lan_ok = true, .update_check = true, .offered_version = "0.2.5"}),
              ElementsAre("Update to 0.2.5", "Open", "Connect phones", "[ ] Start with Windows",
                          "[x] Check for updates", "Quit"));
  EXPECT_THAT(menu_lines(labels, {.lan_ok = false, .autostart = true}),
              ElementsAre("Open", "Connect phones (off)", "[x] Start with Windows", "[ ] Check for updates", "Quit"));
  EXPECT_EQ(tray_tooltip(labels, true), "Vendalune PMS");
  EXPECT_EQ(tray_tooltip(labels, false), "Vendalune PMS — Phones cannot connect (port in use)");
}

TEST(Window, FitsItsMonitor) {
  const std::pair<WindowSize, WindowSize> cases[] = {
      {{1920, 1080}, {1280, 820}}, {{1092.8, 614.4}, {983.52, 522.24}}, {{500, 450}, {480, 400}}};
  for (const auto& [monitor, expected] : cases) {
    EXPECT_NEAR(fit_window(monitor).width, expected.width, 0.001);
    EXPECT_NEAR(fit_window(monitor).height, expected.height, 0.001);
  }
}

TEST(Window, ShowsOnlyTheProgramsOwnPages) {
  using enum LinkTarget;
  const std::pair<const char*, LinkTarget> cases[] = {
      {"http://127.0.0.1:5278/", Window},  {"http://127.0.0.1:5278/bookings?q=a#top", Window},
      {"http://127.0.0.1:52780/", System}, {"http://127.0.0.1:5278@other.example/", System},
      {"https://other.example/", System},  {"mailto:guest@mail.example", System},
      {"tel:+15550100", System},           {"file:///etc/passwd", Nowhere},
      {"data:text/html,hello", Nowhere},   {"some-app://run", Nowhere},
  };
  for (const auto& [url, target] : cases) EXPECT_EQ(link_target(url, "http://127.0.0.1:5278/"), target) << url;
}

TEST(AppContext, CarriesThePackageAndTheBuiltInPage) {
  const AppContext context = generate_app_context();
  const PackageInfo& package = context.package;
  EXPECT_EQ(package.name, "Vendalune PMS");
  EXPECT_EQ(package.version, APP_VERSION);
  EXPECT_EQ(package.description, "Vendalune PMS — Windows window app with tray (morva edition)");
  EXPECT_EQ(package.package_name, "vendalune-app");

  using Pages = std::map<std::string_view, std::string_view>;
  EXPECT_EQ(context.frontend,
            (Pages{{"/index.html",
                    "<!doctype html>\r\n"
                    R"(<html lang="ko"><head><meta charset="utf-8"><title>Vendalune PMS</title></head>)"
                    "\r\n<body><p>Vendalune PMS</p></body></html>\r\n"}}));
}

// The claim is this process's from here on, and its door answers until the process ends.
TEST(SingleInstance, ReleasingTheClaimFirstTellsLaterStartsThatTheProgramEnds) {
  const TemporaryFolder folder;
  const Path data_dir = folder.path() / "data";
  ASSERT_TRUE(must(claim_instance(data_dir)));
  auto shown = std::make_shared<std::atomic<int>>(0);
  watch_second_starts([shown] { ++*shown; });
  EXPECT_FALSE(must(claim_folder(data_dir)));
  EXPECT_EQ(knock(data_dir), Knock::Taken);
  EXPECT_EQ(*shown, 1);

  release_instance();
  // A start that came now, as the update's restart starts the program again, waits for it rather than hand over.
  EXPECT_EQ(knock(data_dir), Knock::Ending);
  EXPECT_TRUE(must(claim_folder(data_dir)));
  EXPECT_EQ(*shown, 1);
}

}  // namespace
}  // namespace vendalune::test
