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

TEST_F(DbTest, AVisitSeesEveryRowWhereSqliteHoldsItAndLeavesNothingBehind) {
  must(db_exec(db, "INSERT INTO t VALUES('2030-03-10'), (7), (NULL), (x'61ff'), ('a\xff'), ('')"));
  std::vector<std::string> seen;
  must(db_visit(db, "x, 'same'", "t WHERE rowid > 0", [&](const CellsView& row) {
    seen.push_back(std::string(row.raw_text(0).value_or("none")) + "/" + std::string(row.raw_text(1).value()));
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"2030-03-10/same", "none/same", "none/same", "none/same", "a\xff/same",
                                            "/same"}));

  // An exception ends the visit and leaves the connection as it was, without the function that SQLite called.
  int visited = 0;
  EXPECT_THROW(std::ignore = db_visit(db, "x", "t",
                                      [&](const CellsView&) {
                                        ++visited;
                                        throw std::runtime_error("enough");
                                      }),
               std::runtime_error);
  EXPECT_EQ(visited, 1);
  EXPECT_EQ(db_integer(db, "SELECT vendalune_visit(1)").error().text, "no such function: vendalune_visit");
  EXPECT_EQ(db_visit(db, "x", "missing", [](const CellsView&) {}).error().text, "no such table: missing");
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
