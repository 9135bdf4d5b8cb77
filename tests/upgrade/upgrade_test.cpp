/*
 * Runs prepare_database on real files in temporary folders and checks what a start leaves on disk:
 * schema version, rows, backups and side files. An empty result means that the database is ready;
 * otherwise the lock tells why it is not. The fixture builds a file at a chosen schema version,
 * with sample rows and optional damage, and the tests then prepare it and read the outcome back
 * with SQL or by listing the folders. Where an upgrade fails after its backup, they expect the old
 * version and rows to be there again.
 */
#include "upgrade/upgrade.h"

#include <gmock/gmock.h>

#include "base/build_info.h"
#include "support/files.h"
#include "upgrade/backup.h"
#include "upgrade/backup_list.h"
#include "upgrade/schema.h"

namespace vendalune::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::StartsWith;

/// A row for the tables of each batch, and how to read it back.
constexpr std::pair<const char*, const char*> SAMPLE_ROWS[] = {
    {"INSERT INTO users(login,name,role,pw,created_at) VALUES('o','kept','owner','x',1)", "SELECT name FROM users"},
    {"INSERT INTO settings VALUES('country','kept',1,1)", "SELECT val FROM settings"},
    {"INSERT INTO room_types(name,kind,base_guests,max_guests,created_at,updated_at) VALUES('t','room',1,1,1,1);"
     "INSERT INTO rooms(type_id,name,created_at,updated_at) VALUES(1,'kept',1,1)",
     "SELECT name FROM rooms"},
    {"INSERT INTO bookings(code,status,source,guest_name,created_at,updated_at) VALUES('c','hold','phone','kept',1,1);"
     "INSERT INTO booking_lines(booking_id,room_id,arrive,depart,guests) VALUES(1,1,'2030-01-01','2030-01-02',1)",
     "SELECT guest_name FROM bookings b JOIN booking_lines ON booking_id = b.id"},
};

class UpgradeTest : public testing::Test {
 protected:
  /// A file as the program of that schema version left it, changed by `tampering`.
  void make_file(int version, const std::string& tampering = "") {
    Db db = must(open_db(db_path));
    must(migrate_schema(db, version));
    // Batch n needs the tables of version n + 1, so version 3 gets the rows 0 to 2. The cap of 4
    // is the number of sample rows, as the fifth version has none.
    for (int batch = 0; batch < std::min(version, 4); ++batch) must(db_exec(db, SAMPLE_ROWS[batch].first));
    // With foreign keys enforced, SQLite would refuse tampering that leaves a row pointing at
    // nothing, which the test of foreign_key_check needs.
    must(db_exec(db, "PRAGMA foreign_keys=OFF;" + tampering));
  }

  std::optional<UpgradeLock> prepare() { return must(prepare_database(folder.path())); }

  void add_backup_file(const std::string& name) {
    must(create_private_folder(backups));
    // Empty content will do, because the tests that use these files look at names and not at what
    // is inside.
    must(write_private_file(backups / name, ""));
  }

  static std::string version_of(const Path& file) {
    return run_sql(file, "SELECT val FROM meta WHERE name = 'schema_version'");
  }

  static std::vector<std::string> names_in(const Path& parent) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(parent)) names.push_back(path_text(entry.path().filename()));
    // A directory is listed in no particular order, while callers compare with ElementsAre, which
    // heeds it.
    std::ranges::sort(names);
    return names;
  }

  // Must stay above the two paths: members are initialised in the order of declaration, and both
  // are worked out from this folder.
  TemporaryFolder folder;
  const Path db_path = database_path(folder.path());
  const Path backups = backups_folder(folder.path());
};

TEST_F(UpgradeTest, ANewOrCurrentFileIsReadyWithoutABackup) {
  // The first start finds no file and creates it, the second finds it current. The exact listing
  // also rules out a backups folder and leftover side files.
  for (int start = 0; start < 2; ++start) {
    EXPECT_FALSE(prepare());
    EXPECT_THAT(names_in(folder.path()), ElementsAre("vendalune.db"));
  }
  EXPECT_EQ(version_of(db_path), "5");
  EXPECT_EQ(run_sql(db_path, "SELECT val FROM meta WHERE name = 'app_version'"), APP_VERSION);
}

class OlderFileTest : public UpgradeTest, public testing::WithParamInterface<int> {};
// The end of the range is excluded, so the versions are 0 to 4, the ones older than 5.
INSTANTIATE_TEST_SUITE_P(Versions, OlderFileTest, testing::Range(0, 5));

TEST_P(OlderFileTest, IsBackedUpAndUpgradedWithItsRows) {
  const int version = GetParam();
  // Version 0 is a file that exists but is empty. Unlike a missing one it does get a backup, named
  // with v0.
  version == 0 ? must(write_private_file(db_path, "")) : make_file(version);

  EXPECT_FALSE(prepare());

  EXPECT_EQ(version_of(db_path), "5");
  const auto made = names_in(backups);
  ASSERT_THAT(made, ElementsAre(StartsWith("vendalune-v" + std::to_string(version) + "-")));
  // The rows are looked for in both files: the upgrade must keep them, and the backup must hold
  // them too.
  for (int batch = 0; batch < version; ++batch) {
    EXPECT_EQ(run_sql(db_path, SAMPLE_ROWS[batch].second), "kept");
    EXPECT_EQ(run_sql(backups / made[0], SAMPLE_ROWS[batch].second), "kept");
  }
}

TEST_F(UpgradeTest, AFailedBatchIsUndoneTogetherWithThoseBeforeIt) {
  // Step 5 creates a table of this name, so from version 3 step 4 succeeds and step 5 fails. Step
  // 4 is what brings the bookings table, whose absence at the end shows that the finished step was
  // undone as well.
  make_file(3, "CREATE TABLE unit_state(x)");

  const UpgradeLock lock = prepare().value();

  EXPECT_EQ(lock.reason, LockReason::Failed);
  EXPECT_EQ(lock.data_version, "v3");
  EXPECT_EQ(lock.error, "step 5: table unit_state already exists");
  EXPECT_THAT(names_in(backups), ElementsAre(lock.backup_name));
  EXPECT_THAT(names_in(folder.path()), ElementsAre("backups", "vendalune.db"));
  EXPECT_EQ(version_of(db_path), "3");
  EXPECT_EQ(run_sql(db_path, "SELECT name FROM rooms"), "kept");
  EXPECT_EQ(run_sql(db_path, "SELECT count(*) FROM sqlite_master WHERE name = 'bookings'"), "0");
}

// As in every start of the programs, which hold the file itself: the claim must not keep the backup out of its place.
TEST_F(UpgradeTest, ABackupIsPutBackWhileTheFolderAndItsFileAreClaimed) {
  make_file(3, "CREATE TABLE unit_state(x)");
  // Held in a local so that the claim lasts through the prepare below.
  const auto claim = must(claim_folder(folder.path()));
  ASSERT_TRUE(claim);

  EXPECT_EQ(prepare().value().error, "step 5: table unit_state already exists");
  EXPECT_EQ(version_of(db_path), "3");
  EXPECT_EQ(run_sql(db_path, "SELECT name FROM rooms"), "kept");
}

TEST_F(UpgradeTest, TheNewBackupSurvivesPruningWhenTheClockIsBehind) {
  // Makes eleven backups, stamped 2090 to 2100, all later than the one about to be made. By stamp
  // alone the new backup would be the oldest and the first to go.
  for (int year = 2090; year < 2101; ++year) add_backup_file("vendalune-v1-" + std::to_string(year) + "0101-000000.db");
  // No room 99 exists, so the one booking line breaks its foreign key and the upgrade fails after
  // the backup is made.
  make_file(4, "UPDATE booking_lines SET room_id = 99");

  const UpgradeLock lock = prepare().value();

  EXPECT_EQ(lock.error, "foreign_key_check: 1 rows");
  EXPECT_EQ(version_of(db_path), "4");
  const auto kept = list_backups(backups);
  // Of twelve backups ten stay: the new one, listed first for its early stamp, and those of 2092
  // to 2100. The two dropped are 2090 and 2091.
  ASSERT_EQ(kept.size(), 10U);
  EXPECT_EQ(kept[0].file_name, lock.backup_name);
  EXPECT_EQ(kept[1].stamp, "20920101-000000");
}

TEST_F(UpgradeTest, WhatCannotBeServedIsLeftByteForByte) {
  const auto expect_lock = [&](LockReason reason, std::string_view data_version, const std::string& error) {
    const std::string before = must(read_file(db_path));
    const UpgradeLock lock = prepare().value();
    EXPECT_EQ(lock.reason, reason);
    EXPECT_EQ(lock.data_version, data_version);
    // An empty `error` matches whatever text there is, so the case of a newer file leaves it
    // unchecked.
    EXPECT_THAT(lock.error, StartsWith(error));
    // Compared inside EXPECT_TRUE, which keeps the bytes of a whole database out of the failure
    // message.
    EXPECT_TRUE(must(read_file(db_path)) == before);
    EXPECT_FALSE(path_exists(with_suffix(db_path, "-wal")) || path_exists(with_suffix(db_path, "-shm")));
  };

  make_file(2);
  // With a file where the folder belongs no backup can be written, and without one the upgrade
  // must not begin.
  must(write_private_file(backups, "a file in the folder's place"));
  expect_lock(LockReason::Failed, "v2", "backup: dir: ");

  // For a newer file the lock names the program version stored in it, not the schema number.
  run_sql(db_path, "REPLACE INTO meta VALUES('schema_version','9'),('app_version','3.1.0')");
  expect_lock(LockReason::Newer, "3.1.0", "");

  // Blanks make no number either, or a file that some tool wrote could be served or upgraded on a guess.
  for (const char* version : {"five", " 5 ", " 3", "3\n"}) {
    run_sql(db_path, "REPLACE INTO meta VALUES('schema_version',?)", {version});
    expect_lock(LockReason::Failed, "-", "read: bad schema_version");
  }

  // Has to come last, since it overwrites the database that the cases above change with SQL.
  must(write_private_file(db_path, std::string(4096, 'x')));
  expect_lock(LockReason::Failed, "-", "read: file is not a database");
}

TEST_F(UpgradeTest, AVersionWithASignIsStillANumber) {
  make_file(3);
  run_sql(db_path, "REPLACE INTO meta VALUES('schema_version','+3')");
  EXPECT_FALSE(prepare());
  EXPECT_EQ(version_of(db_path), "5");
}

TEST_F(UpgradeTest, CommitsThatAPowerCutLeftInTheJournalAreKept) {
  make_file(4);
  const TemporaryFolder after_the_cut;
  {
    // The connection stays open during the copying, because SQLite moves the journal into the main
    // file and deletes it when the last connection closes. The -shm file is left out, as SQLite
    // can rebuild it from the journal.
    Db db = must(open_db(db_path));
    must(db_exec(db, "UPDATE bookings SET guest_name = 'only in the journal'"));
    for (const char* name : {"vendalune.db", "vendalune.db-wal"}) {
      must(write_private_file(after_the_cut.path() / name, must(read_file(folder.path() / name))));
    }
  }

  EXPECT_FALSE(must(prepare_database(after_the_cut.path())));

  const Path copies = backups_folder(after_the_cut.path());
  // A backup made by copying the main file alone would miss the update, so both are read.
  for (const Path& file : {database_path(after_the_cut.path()), copies / names_in(copies).at(0)}) {
    EXPECT_EQ(run_sql(file, "SELECT guest_name FROM bookings"), "only in the journal");
  }
}

TEST_F(UpgradeTest, ARestoreThatCannotCopyTouchesNothing) {
  // Stands for commits not yet in the main file. Were it removed before the copy had succeeded, a
  // failed restore would lose them.
  must(write_private_file(with_suffix(db_path, "-wal"), "commits"));
  EXPECT_FALSE(restore_pending_copy(db_path, backups / "missing.db"));
  EXPECT_THAT(names_in(folder.path()), ElementsAre("vendalune.db-wal"));
}

TEST_F(UpgradeTest, AStartRemovesWhatOneCutShortLeftAndNothingElse) {
  const std::string done = "vendalune-v3-20260101-120000.db";
  // A backup being written, or being checked with the side files that the check makes.
  const std::vector<std::string> unfinished{done + ".tmp", "vendalune-v3-20260101-120000-2.db.tmp", done + ".tmp-wal",
                                            done + ".tmp-shm", done + ".tmp-journal"};
  // A finished backup, names that merely look like those above, and others.
  const std::vector<std::string> kept{done,
                                      done + "-journal",
                                      done + ".tmp.old",
                                      done + ".tmp-journal2",
                                      done + ".tmpx",
                                      "vendalune-v3-20260101-12000.db.tmp",
                                      "vendalune-v-20260101-120000.db.tmp",
                                      "Vendalune-v3-20260101-120000.db.tmp",
                                      "x" + done + ".tmp",
                                      "vendalune.db.restore",
                                      "notes.txt"};
  // Its name fits an unfinished backup, but it is a folder and must stay.
  const std::string folder_not_file = "vendalune-v3-20260101-120000-3.db.tmp";

  // Each way that a start can take: a new database, one to serve, one that is refused.
  for (const char* version : {"", "5", "9"}) {
    // The empty string leaves no database at all, so that start creates one.
    if (*version) {
      make_file(5);
      run_sql(db_path, "REPLACE INTO meta VALUES('schema_version',?)", {std::string_view(version)});
    }
    for (const auto& name : unfinished) add_backup_file(name);
    for (const auto& name : kept) add_backup_file(name);
    fs::create_directory(backups / folder_not_file);
    // The copy that a restore was putting in place, and look-alikes.
    for (const char* name : {"vendalune.db.restore", "vendalune.db.restore-wal", "vendalune.db.restore.old",
                             "x.db.restore", "vendalune.db.tmp"}) {
      must(write_private_file(folder.path() / name, ""));
    }

    // Only version 9 is refused, yet the leftovers must be gone in that case too.
    EXPECT_EQ(prepare().has_value(), *version == '9') << version;

    auto expected = kept;
    expected.push_back(folder_not_file);
    EXPECT_THAT(names_in(backups), testing::UnorderedElementsAreArray(expected));
    // Of the names put here only "vendalune.db.restore" is removed. The same name inside the
    // backups folder stays, as it means nothing there.
    EXPECT_THAT(names_in(folder.path()), ElementsAre("backups", "vendalune.db", "vendalune.db.restore-wal",
                                                     "vendalune.db.restore.old", "vendalune.db.tmp", "x.db.restore"));
    // The next version must start from an empty folder. The names are collected first, so nothing
    // is deleted while the directory is being read.
    for (const std::string& name : names_in(folder.path())) fs::remove_all(folder.path() / name);
  }
}

TEST_F(UpgradeTest, BackupsAreKnownAndOrderedByTheirNames) {
  for (const char* name : {"4-19700101-000000-10.db", "4-19700101-000000-9.db", "3-19700101-000000.db",
                           "4-19700101-000000-11.db.tmp", "-19700101-000000.db", "4-19700101-00000.db",
                           "4-19700101-000000-4294967296.db", "4-19700101-000000-2-2.db", ".db"}) {
    add_backup_file(std::string("vendalune-v") + name);
  }
  std::vector<std::uint32_t> counters;
  for (const BackupEntry& backup : list_backups(backups)) counters.push_back(backup.counter);

  // A name without a counter counts as 1, and 9 comes before 10, which sorting as text would
  // reverse. 4294967296 is one more than 32 bits can hold, so that name is no backup.
  EXPECT_THAT(counters, ElementsAre(1, 9, 10));
  // The unfinished file with 11 is not listed but still occupies its number, so the next is 12.
  // One second later no name is taken and no counter is needed.
  EXPECT_EQ(next_backup_name(backups, 4, 0), "vendalune-v4-19700101-000000-12.db");
  EXPECT_EQ(next_backup_name(backups, 4, 1), "vendalune-v4-19700101-000001.db");
}

}  // namespace
}  // namespace vendalune::test
