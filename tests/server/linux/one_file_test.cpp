// One program serves a database file, whatever its names, and stops within a second when the path leads elsewhere,
// leaving nothing of the file beside whatever took its place, however it ends.
#include <fmt/core.h>

#include <chrono>
#include <csignal>
#include <cstring>

#include "base/folder_claim.h"
#include "base/text.h"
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

/// The rows that tell the two files apart.
constexpr const char* WHAT_IT_HOLDS =
    "SELECT (SELECT group_concat(login) FROM (SELECT login FROM users ORDER BY id)), "
    "(SELECT group_concat(arrive) FROM (SELECT arrive FROM booking_lines ORDER BY id))";

/// A file of another property, owned by nina, made in `folder` and closed, with the bytes that it has.
struct NewFile {
  explicit NewFile(const Path& folder) : path(folder / "new.db") {
    const Path made = folder / "New";
    must(create_private_folder(made));
    must(prepare_database(made));
    run_sql(database_path(made),
            "INSERT INTO users(login, name, role, pw, created_at) VALUES('nina', 'Nina', 'owner', '-', 0)");
    std::filesystem::rename(database_path(made), path);
    bytes = must(read_file(path));
  }

  /// Gives the file a journal of its own, which comes in with it under `journal`: the "-wal" that a connection left.
  std::string add_journal(const Path& journal) {
    {
      Db db = must(open_db(path));
      must(db_exec(db, "INSERT INTO users(login, name, role, pw, created_at) VALUES('nia', 'Nia', 'staff', '-', 0)"));
      std::filesystem::create_hard_link(with_suffix(path, "-wal"), journal);
    }
    bytes = must(read_file(path));
    return must(read_file(journal));
  }

  Path path;
  std::string bytes;
};

/// The file at `served` is exactly the one that was renamed there, with the journal that came with it or none.
void expect_as_it_came(const Path& served, const NewFile& file, const std::optional<std::string>& journal) {
  // Compared as a whole, without printing what a page holds.
  EXPECT_TRUE(must(read_file(served)) == file.bytes);
  if (journal) {
    EXPECT_TRUE(read_file(with_suffix(served, "-wal")).value_or("none") == *journal);
  } else {
    EXPECT_FALSE(path_exists(with_suffix(served, "-wal")));
  }
  EXPECT_FALSE(path_exists(with_suffix(served, "-shm")));
  EXPECT_EQ(run_sql(served, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(run_sql(served, WHAT_IT_HOLDS), journal ? "nina,nia|NULL" : "nina|NULL");
}

/// Whether the new file comes with a journal of its own.
class RenamedOverTest : public Hostel, public testing::WithParamInterface<bool> {};

TEST_P(RenamedOverTest, IsLeftAsItCameByAStopBeforeAnyRequest) {
  book({line("r1", "2030-05-10", "2030-05-12")});
  book({line("r2", "2030-06-01", "2030-06-03")});
  const Path served = database_path(data_dir());
  const Path before = data_dir() / "before.db";
  std::filesystem::create_hard_link(served, before);
  NewFile file(data_dir());
  std::optional<std::string> journal;
  if (GetParam()) {
    journal = file.add_journal(data_dir() / "journal");
    std::filesystem::rename(data_dir() / "journal", with_suffix(served, "-wal"));
  }

  // The stop that every program ends through, before the watch has looked.
  std::filesystem::rename(file.path, served);
  stop();
  expect_as_it_came(served, file, journal);
  EXPECT_EQ(run_sql(before, WHAT_IT_HOLDS), "owner,staff,cleaner|2030-05-10,2030-06-01");
  EXPECT_EQ(run_sql(before, "PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Journal, RenamedOverTest, testing::Bool(),
                         [](const auto& param) { return param.param ? "WithItsOwn" : "Alone"; });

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

/// vendalune-serve on a data folder of its own, set up as "Old Inn" by olivia, who has sold two stays through it. A
/// hard link keeps the file within reach, as the program's own backup would, unless the story needs it to have no
/// other name.
class OldInn {
 public:
  explicit OldInn(bool kept = true) {
    must(create_private_folder(folder()));
    must(prepare_database(folder()));
    run_sql(served(), R"(INSERT INTO room_types(id,name,kind,base_guests,max_guests,beds_per_room,created_at,updated_at)
                         VALUES(1,'Double','room',2,3,1,0,0))");
    run_sql(served(),
            "INSERT INTO rooms(id,type_id,name,sellable,gender,created_at,updated_at) "
            "VALUES(1,1,'101',1,'mixed',0,0)");
    server_.emplace(app_data_.path());
    const Reply owner = Client(port()).post(
        "/api/setup", R"({"property_name":"Old Inn","name":"Olivia","login":"olivia","password":"correct horse"})");
    const Client olivia =
        Client(port()).with_header("cookie", std::string(cut(owner.header("set-cookie"), ';').before));
    for (const auto& [arrive, depart] : {std::pair("2030-05-10", "2030-05-12"), {"2030-06-01", "2030-06-03"}}) {
      const Reply sold = olivia.post("/api/bookings", booking_body({line("r1", arrive, depart)}));
      if (sold.status != 201) throw std::runtime_error("not sold: " + sold.summary());
    }
    if (kept) std::filesystem::create_hard_link(served(), kept_file());
  }

  const Path& app_data() const { return app_data_.path(); }
  Path folder() const { return app_data() / "Vendalune"; }
  Path served() const { return database_path(folder()); }
  Path kept_file() const { return app_data() / "kept.db"; }
  ServeProcess& server() { return *server_; }
  std::uint16_t port() const { return server_->port(); }

 private:
  TemporaryFolder app_data_;
  std::optional<ServeProcess> server_;
};

/// Both stays that olivia sold, and nothing of another file.
void expect_every_sale(const Path& file) {
  EXPECT_EQ(run_sql(file, WHAT_IT_HOLDS), "olivia|2030-05-10,2030-06-01");
  EXPECT_EQ(run_sql(file, "PRAGMA integrity_check"), "ok");
}

void expect_no_journal(const Path& served) {
  EXPECT_FALSE(path_exists(with_suffix(served, "-wal")));
  EXPECT_FALSE(path_exists(with_suffix(served, "-shm")));
}

/// The line of an unservable file ends with whatever SQLite said last, which depends on where it read.
void expect_stopped(ServeProcess& server, const Path& served, FileFate fate) {
  const ServeEnd end = server.wait();
  EXPECT_EQ(end.status, 1);
  const std::string line = "server stopped: " + stop_line(served, fate) + "\n";
  if (fate != FileFate::Unservable) {
    EXPECT_EQ(end.errors, line);
    return;
  }
  const auto [before, after] = cut(line, '(');
  EXPECT_THAT(end.errors, testing::AllOf(StartsWith(std::string(before) + "("), testing::EndsWith(*after)));
}

TEST(StopTest, LeavesAFileRenamedOverBeforeAnyRequestAsItCameWhateverEndsIt) {
  // None: the watch finds it first.
  for (const int signal : {SIGTERM, SIGINT, 0}) {
    SCOPED_TRACE(signal == 0 ? "no signal" : strsignal(signal));
    OldInn inn;
    const NewFile file(inn.folder());
    // Held still, so that the stop comes before the watch has looked.
    inn.server().signal(SIGSTOP);
    std::filesystem::rename(file.path, inn.served());
    if (signal != 0) inn.server().signal(signal);
    inn.server().signal(SIGCONT);
    expect_stopped(inn.server(), inn.served(), FileFate::Replaced);
    expect_as_it_came(inn.served(), file, std::nullopt);
    expect_every_sale(inn.kept_file());
  }
}

TEST(WatchTest, EndsVendaluneServeWithinASecondWithTheLineOfWhatBecameOfTheFile) {
  using Change = void (*)(const OldInn&);
  const std::array<std::tuple<FileFate, bool, Change>, 3> cases{{
      {FileFate::Replaced, true,
       [](const OldInn& inn) { std::filesystem::rename(NewFile(inn.folder()).path, inn.served()); }},
      {FileFate::MovedAway, false,
       [](const OldInn& inn) { std::filesystem::rename(inn.served(), inn.app_data() / "moved.db"); }},
      {FileFate::Deleted, false, [](const OldInn& inn) { std::filesystem::remove(inn.served()); }},
  }};
  for (const auto& [fate, kept, change] : cases) {
    SCOPED_TRACE(stop_line("", fate));
    OldInn inn(kept);
    change(inn);
    const auto changed = std::chrono::steady_clock::now();
    expect_stopped(inn.server(), inn.served(), fate);
    EXPECT_LT(std::chrono::steady_clock::now() - changed, std::chrono::seconds(1));
    if (fate == FileFate::Replaced) {
      EXPECT_EQ(run_sql(inn.served(), WHAT_IT_HOLDS), "nina|NULL");
      expect_every_sale(inn.kept_file());
    } else {
      expect_no_journal(inn.served());
    }
    if (fate == FileFate::MovedAway) expect_every_sale(inn.app_data() / "moved.db");
  }
}

TEST(JournalClaimTest, KeepsASecondServerOffTheJournalBeforeTheFirstHasLooked) {
  {
    SCOPED_TRACE("a symbolic link to the served path, after a rename over it");
    OldInn inn;
    const TemporaryFolder other;
    must(create_private_folder(other.path() / "Vendalune"));
    std::filesystem::create_symlink(inn.served(), database_path(other.path() / "Vendalune"));
    const NewFile file(inn.folder());
    inn.server().signal(SIGSTOP);
    std::filesystem::rename(file.path, inn.served());
    expect_refused(other.path());
    inn.server().signal(SIGCONT);
    expect_stopped(inn.server(), inn.served(), FileFate::Replaced);
    expect_as_it_came(inn.served(), file, std::nullopt);
    expect_every_sale(inn.kept_file());
  }
  {
    SCOPED_TRACE("moved away, and the lock file deleted");
    OldInn inn(false);
    inn.server().signal(SIGSTOP);
    std::filesystem::rename(inn.served(), inn.app_data() / "moved.db");
    std::filesystem::remove(folder_lock_file(inn.folder()));
    expect_refused(inn.app_data());
    inn.server().signal(SIGCONT);
    expect_stopped(inn.server(), inn.served(), FileFate::MovedAway);
    expect_every_sale(inn.app_data() / "moved.db");
  }
}

TEST(UnservableTest, EndsVendaluneServeWithinAFewSecondsInsteadOfFailingEveryRequest) {
  {
    SCOPED_TRACE("the same file under a new journal name: the folder renamed and the file linked back");
    OldInn inn(false);
    std::filesystem::rename(inn.folder(), inn.app_data() / "Renamed");
    must(create_private_folder(inn.folder()));
    std::filesystem::create_hard_link(database_path(inn.app_data() / "Renamed"), inn.served());
    expect_stopped(inn.server(), inn.served(), FileFate::JournalLost);
    expect_every_sale(inn.served());
  }
  {
    SCOPED_TRACE("a copy in rollback-journal form written in place");
    OldInn inn;
    const Path copy = inn.app_data() / "copy.db";
    run_sql(inn.served(), "VACUUM INTO ?", {path_text(copy)});
    run_sql(copy, "PRAGMA journal_mode=DELETE");
    std::filesystem::copy_file(copy, inn.served(), std::filesystem::copy_options::overwrite_existing);
    const auto copied = std::chrono::steady_clock::now();
    expect_stopped(inn.server(), inn.served(), FileFate::Unservable);
    // A request waits as long as this before it fails; the watch looks for about as long again.
    EXPECT_LT(std::chrono::steady_clock::now() - copied, BUSY_TIMEOUT + std::chrono::seconds(2));
  }
}

}  // namespace
}  // namespace vendalune::test
