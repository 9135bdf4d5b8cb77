/*
 * Checks the settings page against values saved through the API and values put straight into the
 * tables, including ones the API would not write. Each check loads the page afresh and looks for
 * pieces of its HTML. The tests cover the money example, the marked options, the change log and
 * the backups box. Nothing stored may break the page or reach it as markup.
 */
#include <regex>

#include "support/app.h"
#include "upgrade/backup_list.h"

namespace vendalune::test {
namespace {

class SettingsPageTest : public App {
 protected:
  std::string page() const { return owner().get("/settings").body; }

  /// The value that the select marks selected, or "none".
  std::string selected(std::string_view name) const {
    // Kept in named strings because the match points into the text it searched; str() copies the
    // result out before they go.
    const std::string html = page();
    const std::size_t select = html.find(fmt::format(R"(<select name="{}">)", name));
    // Cut at the closing tag, or a select without a marked option would report the choice of the
    // next one.
    const std::string options = html.substr(select, html.find("</select>", select) - select);
    std::smatch chosen;
    return std::regex_search(options, chosen, std::regex(R"re(<option value="([^"]*)" selected>)re")) ? chosen[1].str()
                                                                                                      : "none";
  }
};

TEST_F(SettingsPageTest, TheExampleAmountFollowsTheMoneyFormat) {
  // The cases build on one another, as a save changes just the fields it names. The third sends no
  // decimal separator and still shows the comma saved by the second.
  const std::pair<const char*, const char*> cases[] = {
      {"{}", "1,234,567.89"},
      {R"({"decimals":0,"thousands_sep":".","decimal_sep":","})", "1.234.568"},
      {R"({"decimals":1,"thousands_sep":" "})", "1 234 567,9"},
      {R"({"decimals":3,"thousands_sep":""})", "1234567,891"},
  };
  for (const auto& [body, example] : cases) {
    owner().put("/api/settings", body);
    EXPECT_THAT(page(), HasSubstr(fmt::format("<output data-example>{}</output>", example)));
  }
}

TEST_F(SettingsPageTest, AStoredValueThatNoSaveWouldWriteIsShownForWhatItIs) {
  // A whole number out of range moves to the nearest end, so 30 gives 17 and -3 gives 0. A
  // fraction falls back to 5. An unknown language marks no option.
  const std::tuple<const char*, const char*, const char*> choices[] = {
      {"child_free_age", "30", "17"},      {"child_free_age", "-3", "0"}, {"child_free_age", "1.5", "5"},
      {"default_lang", R"("xx")", "none"}, {"default_lang", "7", "none"}, {"default_lang", R"("de")", "de"},
  };
  for (const auto& [key, stored, choice] : choices) {
    sql("INSERT OR REPLACE INTO settings(key,val,updated_at) VALUES(?,?,0)", {key, stored});
    EXPECT_EQ(selected(key), choice) << key << " " << stored;
  }

  // The example is the whole part, the separator and "89". A stored 7 is used as the text "7",
  // giving 1,234,567 + 7 + 89, while true and null count as an empty separator.
  const std::tuple<const char*, const char*, const char*> separators[] = {
      {"thousands_sep", "null", "1234567.89"},
      {"thousands_sep", R"(",")", "1,234,567.89"},
      {"decimal_sep", "7", "1,234,567789"},
      {"decimal_sep", "true", "1,234,56789"},
  };
  for (const auto& [key, stored, example] : separators) {
    sql("INSERT OR REPLACE INTO settings(key,val,updated_at) VALUES(?,?,0)", {key, stored});
    EXPECT_THAT(page(), HasSubstr(fmt::format("<output data-example>{}</output>", example))) << key << " " << stored;
  }
}

TEST_F(SettingsPageTest, StoredValuesOfAnyTypeNeverFailThePage) {
  const JsonObject settings = owner().get("/api/settings").json().as_object();
  for (const char* value : {"null", "[]", R"({"1":5})", R"("<x>")", "1.5", "-9223372036854775808", "99"}) {
    // Every key the API reports gets the same value, so each setting meets types it does not
    // expect.
    for (const auto& entry : settings) {
      sql("INSERT OR REPLACE INTO settings(key,val,updated_at) VALUES(?,?,0)", {std::string_view(entry.key()), value});
    }
    // The value stands in the log as the whole detail, as its list of keys and as one recorded
    // change.
    sql("INSERT INTO audit(at,action,detail) VALUES(0,'settings.update',?1),"
        R"((0,'settings.update','{"keys":' || ?1 || '}'),(0,'settings.update','{"changes":{"k":' || ?1 || '}}'))",
        {value});
    EXPECT_THAT(page(), testing::AllOf(HasSubstr(R"(data-day="0")"), Not(HasSubstr("<x>")))) << value;
  }
}

TEST_F(SettingsPageTest, TheChangeLogSaysWhoChangedWhat) {
  EXPECT_THAT(page(), HasSubstr("data-audit-empty"));

  owner().put("/api/settings", R"({"address":"<b>","tax_rate":3.8})");
  // A fixed moment makes the printed time predictable. The rows added below have no user, which
  // the page shows as a dash.
  sql("UPDATE audit SET at = 1796293085");
  sql(R"(INSERT INTO audit(at,action,detail) VALUES(0,'user.update','{"keys":["name"]}'),)"
      R"((0,'settings.update','{"keys":["phone"]}'),(0,'settings.update','{"keys":["fax",5,"",null,"<b>"]}'))");
  const std::string log = page();
  EXPECT_THAT(log,
              HasSubstr(R"(<time datetime="2026-12-03T10:18:05Z">2026-12-03 10:18 UTC</time></td><td>Olive</td>)"
                        "<td>Changed settings<ul data-changes><li><code>address</code> &quot;&quot; → &lt;b&gt;</li>"
                        "<li><code>tax_rate</code> null → 3.8</li></ul></td>"));
  EXPECT_THAT(log, HasSubstr("<td>—</td><td>Changed a staff account</td>"));
  EXPECT_THAT(log, HasSubstr("<ul data-changes><li><code>phone</code></li></ul>"));
  // Of the five listed keys, the number and the null are dropped, while the empty string stays.
  EXPECT_THAT(log, HasSubstr("<ul data-changes><li><code>fax</code></li><li><code></code></li>"
                             "<li><code>&lt;b&gt;</code></li></ul>"));
}

TEST_F(SettingsPageTest, TheBackupsBoxNamesTheNewestBackup) {
  EXPECT_THAT(page(), testing::AllOf(HasSubstr("No update backup yet."), Not(HasSubstr("data-backups"))));

  // An empty folder is enough for the page to name its path.
  const Path folder = backups_folder(data_dir());
  must(create_private_folder(folder));
  EXPECT_THAT(page(), testing::AllOf(HasSubstr("No update backup yet."), HasSubstr(path_text(folder))));

  std::string newest;
  // The later moment comes second, so `newest` ends up with the name the page must show. The time
  // printed belongs to that moment, not to when the file was written.
  for (const UnixTime at : {1'700'000'000, 1'796'293'085}) {
    newest = next_backup_name(folder, 4, at);
    must(write_private_file(folder / newest, ""));
  }
  EXPECT_THAT(page(), HasSubstr(fmt::format("Newest: {} (2026-12-03 10:18 UTC)", newest)));
}

}  // namespace
}  // namespace vendalune::test
