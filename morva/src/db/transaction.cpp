#include "db/transaction.h"

#include <chrono>

namespace vendalune {

Transaction::~Transaction() {
  // Should this fail too, closing the connection discards the transaction.
  if (open_) std::ignore = db_exec(db_, "ROLLBACK;");
}

Result<void> Transaction::begin() {
  const WriterQueue::Clock::time_point deadline = WriterQueue::Clock::now() + patience_;
  turn_ = writer_queue().wait_for_turn(deadline);
  if (!turn_) return fail("database is locked");

  TRY(set_busy_timeout(db_, std::chrono::floor<std::chrono::milliseconds>(deadline - WriterQueue::Clock::now())));
  const auto begun = db_exec(db_, "BEGIN IMMEDIATE;");
  open_ = begun.has_value();
  if (open_) own_ = OwnCommit::begin(db_);
  // The connection goes on serving its request, whose other statements get the whole time again.
  TRY(set_busy_timeout(db_, BUSY_TIMEOUT));
  return begun;
}

Result<void> Transaction::commit() {
  TRY(own_.commit(db_));
  open_ = false;
  return {};
}

Result<void> db_write(Db& db, std::string_view sql, const SqlParams& params) {
  TRY(run_in_transaction(db, [&] { return db_execute(db, sql, params); }));
  return {};
}

Result<void> db_write_if_free(Db& db, std::string_view sql, const SqlParams& params) {
  Transaction transaction(db, std::chrono::milliseconds(0));
  TRY(transaction.begin());
  TRY(db_execute(db, sql, params));
  return transaction.commit();
}

}  // namespace vendalune
