#include "db/transaction.h"

namespace vendalune {
namespace {

/// SQLite lets a waiting writer poll with ever longer sleeps, so in a rush an early one can starve while later ones
/// pass. This program's own writers queue here instead, and are woken the moment the lock is free.
std::timed_mutex writer_queue;

}  // namespace

Transaction::~Transaction() {
  // Should this fail too, closing the connection discards the transaction.
  if (open_) std::ignore = db_exec(db_, "ROLLBACK;");
}

Result<void> Transaction::begin() {
  turn_ = std::unique_lock(writer_queue, BUSY_TIMEOUT);
  if (!turn_) return fail("database is locked");
  TRY(db_exec(db_, "BEGIN IMMEDIATE;"));
  open_ = true;
  return {};
}

Result<void> Transaction::commit() {
  TRY(db_exec(db_, "COMMIT;"));
  open_ = false;
  return {};
}

Result<void> db_write(Db& db, std::string_view sql, const SqlParams& params) {
  TRY(run_in_transaction(db, [&] { return db_execute(db, sql, params); }));
  return {};
}

}  // namespace vendalune
