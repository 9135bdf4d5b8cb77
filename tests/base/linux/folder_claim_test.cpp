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

}  // namespace
}  // namespace vendalune::test
