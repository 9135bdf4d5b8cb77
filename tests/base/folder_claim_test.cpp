/*
 * Checks that one claim at a time can hold a folder, and what is said when claiming fails. The
 * outer result of claim_folder() carries a failure, while an empty optional inside it means that
 * another claim has the folder.
 */
#include "base/folder_claim.h"

#include <gmock/gmock.h>

#include "support/files.h"

namespace vendalune::test {
namespace {

using testing::StartsWith;

TEST(FolderClaim, IsHeldByOneClaimAtATimeUntilItEnds) {
  const TemporaryFolder root;
  // Neither level exists yet, so claiming has to create both.
  const Path folder = root.path() / "a" / "Vendalune";
  std::optional<FolderClaim> first = must(claim_folder(folder));
  ASSERT_TRUE(first);
  EXPECT_TRUE(path_exists(folder_lock_file(folder)));
  EXPECT_FALSE(must(claim_folder(folder)));
  // Another name for the same folder is the same folder.
  EXPECT_FALSE(must(claim_folder(root.path() / "a" / "." / "Vendalune")));
  EXPECT_TRUE(must(claim_folder(root.path() / "b")));

  first.reset();
  EXPECT_TRUE(must(claim_folder(folder)));
  // The lock file outlives the claims, so its presence alone does not mean that the folder is in
  // use.
  EXPECT_TRUE(path_exists(folder_lock_file(folder)));
}

TEST(FolderClaim, SaysWhichFolderItCannotClaim) {
  const TemporaryFolder root;
  must(write_private_file(root.path() / "file", ""));
  const auto on_file = claim_folder(root.path() / "file");
  ASSERT_FALSE(on_file);
  EXPECT_THAT(on_file.error().text, StartsWith("create data dir: "));

  // A folder in the place of the lock file makes the claim fail.
  std::filesystem::create_directories(folder_lock_file(root.path()));
  const auto on_folder = claim_folder(root.path());
  ASSERT_FALSE(on_folder);
  EXPECT_THAT(on_folder.error().text, StartsWith("cannot claim the data folder " + path_text(root.path()) + ": "));
  EXPECT_EQ(folder_in_use(root.path()), "the data folder " + path_text(root.path()) + " is in use by another program");
}

}  // namespace
}  // namespace vendalune::test
