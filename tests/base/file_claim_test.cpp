#include "base/file_claim.h"

#include <gmock/gmock.h>

#include "support/files.h"

namespace vendalune::test {
namespace {

/// Whether a handle of its own could lock the file, as another process would try to.
bool free_to_lock(const Path& path) {
  const auto locked = must(lock_file(path));
  if (locked) release_locked_file(locked->handle);
  return locked.has_value();
}

TEST(FileClaim, IsSeenThroughEveryNameOfTheFileUntilAnotherFileTakesTheName) {
  const TemporaryFolder folder;
  const Path file = folder.path() / "vendalune.db";
  const Path link = folder.path() / "linked.db";
  must(write_private_file(file, ""));
  std::filesystem::create_hard_link(file, link);

  // A second handle is refused as another process would be.
  const auto locked = must(lock_file(file));
  ASSERT_TRUE(locked);
  EXPECT_FALSE(free_to_lock(link));
  release_locked_file(locked->handle);

  std::optional<FileClaim> claim = must(FileClaim::take(link));
  ASSERT_TRUE(claim);
  EXPECT_TRUE(must(claim->is_named_by(file)));
  // This process may claim it again, under any name, and others may not.
  EXPECT_TRUE(must(FileClaim::take(file)));
  EXPECT_FALSE(free_to_lock(file));

  const Path other = folder.path() / "other.db";
  must(write_private_file(other, ""));
  std::filesystem::rename(other, file);
  EXPECT_FALSE(must(claim->is_named_by(file)));
  EXPECT_TRUE(must(claim->is_named_by(link)));
  EXPECT_TRUE(free_to_lock(file));

  claim.reset();
  EXPECT_TRUE(free_to_lock(link));
}

}  // namespace
}  // namespace vendalune::test
