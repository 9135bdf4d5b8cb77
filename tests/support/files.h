#pragma once

#include "db/db.h"

namespace vendalune::test {

/// The value of a step that a test builds on; a failure ends the test.
template <class T>
T must(Result<T> result) {
  if (!result) throw std::runtime_error(write_json(result.error().reply) + " " + result.error().text);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

/// A new folder that is removed again. Its name is not ASCII, as that of many a user's folder is not.
class TemporaryFolder {
 public:
  TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const Path& path() const { return path_; }

 private:
  Path path_;
};

/// Runs one statement on a database file and gives its rows as text to compare: "1|owner\n2|NULL".
std::string run_sql(const Path& db_path, std::string_view sql, const SqlParams& params = {});

}  // namespace vendalune::test
