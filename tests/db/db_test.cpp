#include <gtest/gtest.h>

#include "db/transaction.h"
#include "support/files.h"

namespace vendalune::test {
namespace {

class DbTest : public testing::Test {
 protected:
  DbTest() { must(db_exec(db, "CREATE TABLE t(x)")); }

  TemporaryFolder folder;
  Db db = must(open_db(folder.path() / "test.db"));
};

TEST_F(DbTest, ValuesComeBackAsNullIntegerOrValidText) {
  const std::string with_nul("a\0b", 3);
  const Rows rows = must(
      db_query(db, "SELECT ?, ?, ?, ?, 1.5, x'61ff'", {std::optional<int>(), INT64_MIN, std::string_view(), with_nul}));
  const std::vector<Cell> expected{std::monostate(), INT64_MIN, "", with_nul, "1.5", "a\uFFFD"};
  EXPECT_EQ(rows.at(0).cells, expected);
}

TEST_F(DbTest, BadSqlIsAFaultWithSqlitesWords) {
  EXPECT_EQ(db_query(db, "SELECT * FROM missing").error().text, "no such table: missing");
  EXPECT_EQ(db_exec(db, std::string("SELECT 1\0", 9)).error().text, "sql contains NUL");
  EXPECT_EQ(must(db_execute(db, "-- nothing")), 0);
}

TEST_F(DbTest, ATransactionKeepsAllOrNothing) {
  const auto insert_then = [&](auto finish) {
    return run_in_transaction(db, [&]() -> Result<void> {
      TRY(db_execute(db, "INSERT INTO t VALUES(1)"));
      return finish();
    });
  };
  EXPECT_EQ(insert_then(not_found).error().status, HttpStatus::NotFound);
  EXPECT_THROW(std::ignore = insert_then([]() -> Result<void> { throw std::bad_alloc(); }), std::bad_alloc);
  EXPECT_EQ(must(db_integer(db, "SELECT count(*) FROM t")), 0);

  EXPECT_TRUE(insert_then([] { return Result<void>(); }));
  EXPECT_EQ(run_sql(folder.path() / "test.db", "SELECT x FROM t"), "1");
}

TEST_F(DbTest, ACommitThatFailsIsNoSuccess) {
  must(db_exec(db,
               "CREATE TABLE p(id INTEGER PRIMARY KEY);"
               "CREATE TABLE c(p REFERENCES p DEFERRABLE INITIALLY DEFERRED)"));
  EXPECT_FALSE(run_in_transaction(db, [&] { return db_execute(db, "INSERT INTO c VALUES(1)"); }));
  EXPECT_EQ(must(db_integer(db, "SELECT count(*) FROM c")), 0);
}

}  // namespace
}  // namespace vendalune::test
