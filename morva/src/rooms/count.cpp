/*
 * Counts every row of rooms, including those not for sale.
 */
#include "rooms/count.h"

namespace vendalune {

Result<std::int64_t> count_rooms(Db& db) {
  return db_integer(db, "SELECT COUNT(*) FROM rooms");
}

}  // namespace vendalune
