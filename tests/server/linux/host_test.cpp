// What the server means to the machine that it runs on.
#include <fcntl.h>

#include "support/app.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

namespace fs = std::filesystem;
using HostTest = App;

TEST_F(HostTest, ANewDataFolderAndTheResetCodeAreForThisUserAlone) {
  const Path folder = data_dir() / "new" / "Vendalune";
  shutdown_server(must(start_server(folder, {"127.0.0.1", 0})));
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);

  const Path code_file = data_dir() / "reset-code.txt";
  // The file exists beforehand and is opened to everyone, so the request has to tighten old
  // permissions, not just create a file with narrow ones.
  must(write_private_file(code_file, "an old one"));
  fs::permissions(code_file, fs::perms::all);
  visitor().get("/reset-owner");
  EXPECT_EQ(fs::status(code_file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(HostTest, ChildProcessesInheritNoSocket) {
  const auto inheritable_sockets = [] {
    return std::ranges::count_if(fs::directory_iterator("/proc/self/fd"), [](const fs::directory_entry& entry) {
      std::error_code closed_meanwhile;
      // F_GETFD returns the descriptor flags, so 0 means close-on-exec is not set and a child
      // would keep the socket.
      return entry.is_socket(closed_meanwhile) && fcntl(std::stoi(entry.path().filename()), F_GETFD) == 0;
    });
  };
  // The baseline is counted with the server stopped, so its own sockets cannot hide in it.
  stop();
  const auto before = inheritable_sockets();
  start();
  const TcpClient held(port());
  visitor().get("/health");

  EXPECT_EQ(inheritable_sockets(), before + 1) << "only the test's own end of the connection";
}

TEST(DataFolderDeathTest, FollowsTheFirstVariableThatIsSet) {
  const auto try_in_turn = [] {
    clearenv();
    // Variables pile up from weakest to strongest: in the third pass HOME is still set, yet
    // /XDG_DATA_HOME wins. The empty APPDATA must count as unset until the last pass gives it a
    // value.
    for (const char* variable : {"UNRELATED", "HOME", "XDG_DATA_HOME", "LOCALAPPDATA", "APPDATA"}) {
      setenv("APPDATA", "", 1);
      setenv(variable, fmt::format("/{}", variable).c_str(), 1);
      std::cerr << path_text(resolve_data_dir()) << ' ';
    }
    std::_Exit(0);
  };
  // This style runs the test binary afresh for the child instead of continuing from a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(try_in_turn(), testing::ExitedWithCode(0),
              "./vendalune-data /HOME/.local/share/Vendalune /XDG_DATA_HOME/Vendalune /LOCALAPPDATA/Vendalune "
              "/APPDATA/Vendalune ");
}

}  // namespace
}  // namespace vendalune::test
