#include <gmock/gmock.h>

#include "support/files.h"
#include "upgrade/upgrade.h"

namespace vendalune::test {
namespace {

TEST(UnreadableFileTest, IsNotTakenForANewOne) {
  const TemporaryFolder folder;
  // A link to itself cannot be looked at even by root.
  std::filesystem::create_symlink("vendalune.db", database_path(folder.path()));

  EXPECT_THAT(must(prepare_database(folder.path())).value().error, testing::StartsWith("read: "));
}

}  // namespace
}  // namespace vendalune::test
