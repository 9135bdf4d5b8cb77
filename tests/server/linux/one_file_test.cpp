// One program serves a database file, whatever its names, and stops at once when another file takes its name.
#include <fmt/core.h>

#include "base/folder_claim.h"
#include "routes/served_file.h"
#include "support/hostel.h"
#include "support/linux/serve_process.h"
#include "upgrade/upgrade.h"

namespace vendalune::test {
namespace {

using OneFileTest = Hostel;

/// A second vendalune-serve, with its data under `app_data`, ends at once with its reason.
void expect_refused(const Path& app_data, const ServeOptions& options = {}) {
  const ServeEnd end = serve_until_it_ends(app_data, options);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.errors, "server start failed: " + folder_in_use(app_data / "Vendalune") + "\n");
}

/// A data folder under `app_data` whose database will be ours under another name.
Path other_folder(const TemporaryFolder& app_data) {
  const Path folder = app_data.path() / "Vendalune";
  must(create_private_folder(folder));
  return folder;
}

TEST_F(OneFileTest, ASecondServerIsRefusedWhateverNameItGivesTheFile) {
  using Link = void (*)(const Path&, const Path&);
  const std::array<std::pair<const char*, Link>, 2> ways{{
      {"a hard link", [](const Path& file, const Path& name) { std::filesystem::create_hard_link(file, name); }},
      {"a symbolic link", [](const Path& file, const Path& name) { std::filesystem::create_symlink(file, name); }},
  }};
  for (const auto& [way, link] : ways) {
    SCOPED_TRACE(way);
    const TemporaryFolder app_data;
    const Path other = database_path(other_folder(app_data));
    link(database_path(data_dir()), other);
    expect_refused(app_data.path());
    EXPECT_FALSE(path_exists(with_suffix(other, "-wal")));
  }
  EXPECT_EQ(try_to_book({line("r1")}).status, 201);
  EXPECT_EQ(sql("PRAGMA integrity_check"), "ok");
}

TEST_F(OneFileTest, ASecondServerIsRefusedThroughABindMountedFile) {
  if (const auto reason = cannot_mount()) GTEST_SKIP() << "not tried: " << *reason;
  const TemporaryFolder app_data;
  const Path other = database_path(other_folder(app_data));
  must(write_private_file(other, ""));
  expect_refused(
      app_data.path(),
      {.in_own_mounts = fmt::format("mount --bind '{}' '{}'", path_text(database_path(data_dir())), path_text(other))});
  EXPECT_EQ(try_to_book({line("r1")}).status, 201);
}

TEST(OneFolderTest, ASecondServerIsRefusedAfterTheLockFileWasDeletedOrReplaced) {
  const TemporaryFolder app_data;
  ServeProcess first(app_data.path());
  const Path lock_file = folder_lock_file(app_data.path() / "Vendalune");

  must(remove_file(lock_file));
  expect_refused(app_data.path());
  must(write_private_file(with_suffix(lock_file, ".new"), ""));
  std::filesystem::rename(with_suffix(lock_file, ".new"), lock_file);
  expect_refused(app_data.path());
  EXPECT_EQ(Client(first.port()).get("/health").status, 200);
}

TEST(ReadOnlyFolderTest, IsServedLockedWithItsReason) {
  if (const auto reason = cannot_mount()) GTEST_SKIP() << "not tried: " << *reason;
  for (const bool has_lock_file : {true, false}) {
    SCOPED_TRACE(has_lock_file ? "with a lock file" : "without a lock file");
    const TemporaryFolder app_data;
    const Path folder = app_data.path() / "Vendalune";
    must(create_private_folder(folder));
    must(prepare_database(folder));
    if (has_lock_file) must(write_private_file(folder_lock_file(folder), ""));
    const std::string read_only =
        fmt::format("mount --bind '{0}' '{0}' && mount -o remount,bind,ro '{0}'", path_text(folder));
    ServeProcess server(app_data.path(), {.in_own_mounts = read_only});

    const Reply page = Client(server.port()).get("/login");
    EXPECT_EQ(page.status, 503);
    EXPECT_THAT(page.body, HasSubstr("The update could not finish"));
    EXPECT_THAT(page.body, HasSubstr("Error: read: unable to open database file"));
    EXPECT_EQ(Client(server.port()).get("/api/me").summary(), R"(503 {"error":"locked","reason":"failed"})");
  }
}

TEST_F(OneFileTest, AFileRenamedOverTheServedOneIsNeitherReadNorWritten) {
  book({line("r1", "2030-05-10", "2030-05-12")});
  const Path served = database_path(data_dir());
  const Path copy = data_dir() / "copy.db";
  sql("VACUUM INTO ?", {path_text(copy)});
  // The copy holds a stay of 40 nights that the served file does not.
  run_sql(copy, "UPDATE booking_lines SET room_id = 2, arrive = '2030-07-01', depart = '2030-08-10'");
  const Path before = data_dir() / "before.db";
  std::filesystem::create_hard_link(served, before);

  std::filesystem::rename(copy, served);
  EXPECT_EQ(try_to_book({line("r2", "2030-08-01", "2030-08-02")}).summary(), R"(500 {"error":"internal"})");
  EXPECT_EQ(try_to_book({line("r3", "2031-01-01", "2031-01-02")}).summary(), R"(500 {"error":"internal"})");
  EXPECT_TRUE(state().serving_end->is_over());
  stop();
  // Each file holds what it held, and nothing of the other.
  const std::string lines = "SELECT room_id, arrive, depart FROM booking_lines ORDER BY id";
  EXPECT_EQ(run_sql(served, lines), "2|2030-07-01|2030-08-10");
  EXPECT_EQ(run_sql(before, lines), "1|2030-05-10|2030-05-12");
  for (const Path& file : {served, before}) EXPECT_EQ(run_sql(file, "PRAGMA integrity_check"), "ok");
}

TEST(ReplacedFileTest, EndsVendaluneServeWithOneLine) {
  const TemporaryFolder app_data;
  ServeProcess server(app_data.path());
  const Path served = database_path(app_data.path() / "Vendalune");
  const Path copy = with_suffix(served, ".copy");
  run_sql(served, "VACUUM INTO ?", {path_text(copy)});

  std::filesystem::rename(copy, served);
  EXPECT_EQ(Client(server.port()).get("/api/me").status, 500);
  const ServeEnd end = server.wait();
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.errors, "server stopped: " + stop_line(served, FileFate::Replaced) + "\n");
}

}  // namespace
}  // namespace vendalune::test
