#pragma once

#include "db/commit_watch.h"
#include "db/db.h"
#include "db/writer_queue.h"

namespace vendalune {

/// Holds the database's write lock, and rolls back unless it was committed.
class Transaction {
 public:
  /// `patience` is how long `begin` may wait in all.
  explicit Transaction(Db& db, std::chrono::milliseconds patience = BUSY_TIMEOUT) : db_(db), patience_(patience) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();

  /// Waits first for this program's other writers, then for another program's lock: both within its patience.
  Result<void> begin();
  Result<void> commit();

 private:
  Db& db_;
  std::chrono::milliseconds patience_;
  WriterQueue::Turn turn_;
  OwnCommit own_;
  bool open_ = false;
};

/// Runs `work`, which returns a Result, with the write lock taken before its first read, so what it has checked still
/// holds when it writes. A refusal, a fault or an exception leaves no trace. Does not nest.
template <class Work>
std::invoke_result_t<Work> run_in_transaction(Db& db, Work work) {
  Transaction transaction(db);
  TRY(transaction.begin());
  auto result = work();
  if (result) TRY(transaction.commit());
  return result;
}

/// One statement as a transaction of its own. A bare `db_execute` would not queue, and can starve among the writers
/// that do.
Result<void> db_write(Db& db, std::string_view sql, const SqlParams& params);

/// The same, but only if no other writer holds the lock: for a write that may as well wait for another time, so
/// that it never adds its wait to that of the request's own write.
Result<void> db_write_if_free(Db& db, std::string_view sql, const SqlParams& params);

}  // namespace vendalune
