#include "base/folder_claim.h"

#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <csignal>

#include "support/files.h"

namespace vendalune::test {
namespace {

// The web engine's helpers outlive the program by a moment, and would keep a claim that they had inherited.
TEST(FolderClaim, StaysWithItsProcess) {
  const TemporaryFolder folder;
  std::optional<FolderClaim> claim = must(claim_folder(folder.path()));
  ASSERT_TRUE(claim);
  std::string program = "/bin/sleep";
  std::string seconds = "30";
  const std::array<char*, 3> arguments{program.data(), seconds.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), nullptr), 0);

  claim.reset();
  EXPECT_TRUE(must(claim_folder(folder.path())));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// SQLite keeps the journal beside the real path, so a link into a served folder leads to that folder's journal, even
// once the file that the link names is another than the one that is served there.
TEST(FolderClaim, IsRefusedToAFolderWhoseDatabaseLeadsIntoAClaimedOne) {
  const TemporaryFolder root;
  const Path served = root.path() / "served";
  const Path other = root.path() / "other";
  must(create_private_folder(served));
  must(create_private_folder(other));
  must(write_private_file(database_path(served), ""));
  const std::optional<FolderClaim> first = must(claim_folder(served));
  ASSERT_TRUE(first);
  std::filesystem::create_symlink(database_path(served), database_path(other));
  must(write_private_file(root.path() / "new.db", ""));
  std::filesystem::rename(root.path() / "new.db", database_path(served));

  EXPECT_FALSE(must(claim_folder(other)));
  EXPECT_EQ(journal_base(database_path(other)), std::filesystem::canonical(database_path(served)));
  // A link within the folder itself is no other folder.
  std::filesystem::remove(database_path(other));
  must(write_private_file(other / "file.db", ""));
  std::filesystem::create_symlink("file.db", database_path(other));
  EXPECT_TRUE(must(claim_folder(other)));
}

}  // namespace
}  // namespace vendalune::test
