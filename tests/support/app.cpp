/*
 * Builds the installation that the tests run against and gives them ways to look at it. `FreshApp`
 * starts the server on a free port; `App` then writes its users, sessions and property name
 * straight into the database of that running server, so no test has to sign in first.
 */
#include "support/app.h"

#include <future>
#include <latch>

#include "accounts/sessions.h"
#include "base/crypto.h"
#include "base/text.h"
#include "db/transaction.h"
#include "settings/store.h"

namespace vendalune::test {

void FreshApp::start(ListenerLimits limits) {
  stop();
  // Every request with a body is judged on its head alone first: so a handler that writes before it asks for its
  // body gets 500 here, and not only when a phone's body comes late.
  limits.read_small_bodies_first = false;
  server_ = must(start_server(data_dir(), {"127.0.0.1", 0}, limits));
}

Reply FreshApp::log_in(std::string_view login, std::string_view password) const {
  return visitor().post("/api/login", write_json(JsonObject{{"login", login}, {"password", password}}));
}

std::string FreshApp::dump() const {
  const std::string tables = sql("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sessions'");
  std::string rows;
  // Takes the table names from the schema, so a new table is covered without a change here.
  for (const auto table : split(tables, '\n')) {
    rows += fmt::format("{}:\n{}\n", table, sql(fmt::format("SELECT * FROM {}", table)));
  }
  return rows;
}

App::App() {
  // Hashed once per process and shared by all users, as password hashing is slow by design.
  static const std::string password_hash = must(hash_password(PASSWORD));
  Db db = must(open_db(database_path(data_dir())));
  must(run_in_transaction(db, [&] {
    // The order matters: it gives the ids 1, 2 and 3 that tests rely on.
    for (const auto& [role, name] : {std::pair(Role::Owner, "Olive"), {Role::Staff, "Sam"}, {Role::Cleaner, "Cleo"}}) {
      const User user = must(insert_user(db, {std::string(name_of(role)), name, role, password_hash}, now_unix()));
      cookies_[role] = "vds=" + must(create_session(db, user, now_unix())).token;
    }
    return store_property_name(db, "Moon Hostel");
  }));
}

std::map<int, int> statuses_of_burst(int count, const std::function<Reply(int)>& request) {
  std::latch ready(count);
  std::vector<std::future<Reply>> replies;
  replies.reserve(count);
  for (int index = 0; index < count; ++index) {
    replies.push_back(std::async(std::launch::async, [&, index] {
      // Holds every thread until all `count` have started. `std::launch::async` is needed for
      // that, since a deferred task would wait here forever.
      ready.arrive_and_wait();
      return request(index);
    }));
  }
  std::map<int, int> statuses;
  for (auto& reply : replies) ++statuses[reply.get().status];
  return statuses;
}

}  // namespace vendalune::test
