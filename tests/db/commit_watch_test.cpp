// A watch tells the commits of other programs from this program's own.
#include "db/commit_watch.h"

#include "db/transaction.h"
#include "support/files.h"
#include "upgrade/upgrade.h"

namespace vendalune::test {
namespace {

TEST(CommitWatch, CountsOnlyTheCommitsOfOthers) {
  const TemporaryFolder folder;
  must(prepare_database(folder.path()));
  const Path db_path = database_path(folder.path());
  Db ours = must(open_db(db_path));
  EXPECT_EQ(must(others_commits(must(file_name_of(ours)))), std::nullopt);

  const auto watch = must(CommitWatch::start(db_path));
  const CommitEra before = must(others_commits(must(file_name_of(ours))));
  ASSERT_TRUE(before);
  // Our own transactions, on any of our connections, and plain reads.
  must(db_write(ours, "INSERT INTO meta(name, val) VALUES('one', '1')", {}));
  Db also_ours = must(open_db(db_path));
  must(db_write(also_ours, "UPDATE meta SET val = '2' WHERE name = 'one'", {}));
  must(db_integer(also_ours, "SELECT COUNT(*) FROM meta"));
  EXPECT_EQ(must(others_commits(must(file_name_of(ours)))), before);

  // Another program's statement, which no transaction of ours runs.
  run_sql(db_path, "UPDATE meta SET val = '3' WHERE name = 'one'");
  const CommitEra after = must(others_commits(must(file_name_of(also_ours))));
  EXPECT_NE(after, before);
  EXPECT_EQ(must(others_commits(must(file_name_of(ours)))), after);

  // A commit of ours that follows another's still tells of the other's.
  run_sql(db_path, "UPDATE meta SET val = '4' WHERE name = 'one'");
  must(db_write(ours, "UPDATE meta SET val = '5' WHERE name = 'one'", {}));
  EXPECT_NE(must(others_commits(must(file_name_of(ours)))), after);
}

}  // namespace
}  // namespace vendalune::test
