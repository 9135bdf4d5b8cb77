// The real server on a real port, with a database of its own.
#pragma once

#include <gmock/gmock.h>

#include <functional>
#include <map>

#include "accounts/role.h"
#include "server/server.h"
#include "support/client.h"
#include "support/files.h"

namespace vendalune::test {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

/// Everybody's password.
inline constexpr std::string_view PASSWORD = "correct horse";
/// The address of a phone on the Wi-Fi, for `Client::from`.
inline constexpr const char* PHONE = "192.168.1.50";

/// A new installation, before the first-run setup.
class FreshApp : public testing::Test {
 protected:
  FreshApp() { start(); }

  /// Starts the server, again if need be.
  void start(ListenerLimits limits = {});
  /// As the programs stop it.
  void stop() {
    if (server_) shutdown_server(std::move(*server_));
    server_.reset();
  }

  const Path& data_dir() const { return folder_.path(); }
  AppState& state() const { return *server_.value().state; }
  std::uint16_t port() const { return server_.value().local_addr.port; }

  Client visitor() const { return Client(port(), &state()); }
  Reply log_in(std::string_view login, std::string_view password = PASSWORD) const;

  std::string sql(std::string_view statement, const SqlParams& params = {}) const {
    return run_sql(database_path(data_dir()), statement, params);
  }
  /// Every row of every table but `sessions`, to show that a refusal changed nothing.
  std::string dump() const;

 private:
  TemporaryFolder folder_;
  std::optional<ServerHandle> server_;
};

/// The property "Moon Hostel" with three users who are signed in: "owner" (id 1, Olive), "staff" (id 2, Sam) and
/// "cleaner" (id 3, Cleo). Its audit trail starts empty.
class App : public FreshApp {
 protected:
  App();

  Client as(Role role) const { return visitor().with_header("cookie", cookie_of(role)); }
  /// "vds=..."
  const std::string& cookie_of(Role role) const { return cookies_.at(role); }
  Client owner() const { return as(Role::Owner); }
  Client staff() const { return as(Role::Staff); }
  Client cleaner() const { return as(Role::Cleaner); }

 private:
  std::map<Role, std::string> cookies_;
};

/// Runs `request(0)` to `request(count - 1)` at the same moment, and counts the replies by status.
std::map<int, int> statuses_of_burst(int count, const std::function<Reply(int)>& request);

}  // namespace vendalune::test
