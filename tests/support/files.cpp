/*
 * Gives each test a private folder under the system's temporary one, and reads a database file
 * through a connection of its own, apart from the server's.
 */
#include "support/files.h"

#include <fmt/format.h>

#include "base/crypto.h"

namespace vendalune::test {

TemporaryFolder::TemporaryFolder()
    : path_(std::filesystem::temp_directory_path() / utf8_path("vendalune-숙소-" + hex_lower(random_bytes(8)))) {
  must(create_private_folder(path_));
}

TemporaryFolder::~TemporaryFolder() {
  // A destructor must not throw, so a failed removal just leaves the folder behind.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string run_sql(const Path& db_path, std::string_view sql, const SqlParams& params) {
  Db db = must(open_db(db_path));
  const auto row_text = [](const Row& row) {
    std::vector<std::string> cells;
    for (std::size_t column = 0; column < row.cells.size(); ++column) {
      // Integers are tried first, then text; a cell that gives neither reads `NULL`.
      const auto number = row.optional_integer(column);
      cells.push_back(number ? std::to_string(*number) : row.optional_text(column).value_or("NULL"));
    }
    return fmt::format("{}", fmt::join(cells, "|"));
  };
  return fmt::format("{}", fmt::join(must(db_query(db, sql, params, row_text)), "\n"));
}

}  // namespace vendalune::test
