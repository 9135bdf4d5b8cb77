#include "server/server.h"

#include "accounts/live_sessions.h"
#include "accounts/throttle.h"
#include "base/folder_claim.h"
#include "bookings/line_window.h"
#include "db/writer_queue.h"
#include "report/origin.h"
#include "routes/cookies.h"
#include "routes/served_file.h"
#include "server/dispatcher.h"
#include "server/middleware.h"
#include "settings/store.h"

namespace vendalune {
namespace {

std::string_view refusal_code(HttpStatus status) {
  switch (status) {
    case HttpStatus::Unavailable: return "busy";
    case HttpStatus::RequestTimeout: return "timeout";
    case HttpStatus::PayloadTooLarge: return "payload_too_large";
    default: return "";
  }
}

/// The routes whose work is a password's hash, which anybody may ask for.
bool is_sign_in(std::string_view path) {
  return path == "/api/login" || path == "/api/setup" || path == "/api/reset-owner";
}

class Application final : public Service {
 public:
  explicit Application(std::shared_ptr<AppState> state) : state_(std::move(state)) {}

  Response answer_at_once(const Request& head) override {
    if (needs_blocking_pool(*state_, head, route_of_path(head.path))) return {HttpStatus::Continue};
    return request_middleware(*state_, head, Patience::None);
  }

  /// A session counts only once a lookup has found it live: a forged cookie is anonymous.
  Asker asker_of(const Request& head) override {
    if (side_of_peer(head.peer) == Side::ThisPc) return Asker::ThisPc;
    const auto token = read_cookie(head.headers, SESSION_COOKIE);
    const UnixTime now = now_unix();
    if (token && live_sessions().is_live_from(token_hash(*token), head.peer, now)) return Asker::SignedIn;
    if (!is_sign_in(head.path)) return Asker::Anonymous;
    return has_failed_sign_in_lately(head.peer, now) ? Asker::SigningInAfterFailures : Asker::SigningIn;
  }

  bool holds_live_session(const std::string& address) override {
    return live_sessions().has_session_at(address, now_unix());
  }

  std::size_t body_limit(const Request& head) override {
    const Route route = route_of_path(head.path);
    return route.row ? route.row->body.size : 0;
  }

  bool is_body_before_sign_in(const Request& head) override {
    const Route route = route_of_path(head.path);
    return route.row && route.row->body.before_sign_in;
  }

  /// Its writes wait their turn by the address that asks, as its work did.
  Response respond(const Request& request) override {
    const WritingFor writer(side_of_peer(request.peer) == Side::ThisPc, request.peer);
    return request_middleware(*state_, request, Patience::Wait);
  }

  /// For a head that could not be read there is nothing to say; a body that found no room is asked to come later,
  /// one that came too slowly is told so, and one that broke off is one that could not be read.
  Response refuse(HttpStatus status) override {
    if (const std::string_view code = refusal_code(status); !code.empty()) {
      return with_security_headers(*state_, error_reply(vendalune::refuse(status, code).value()), Patience::None);
    }
    return with_security_headers(*state_, {status}, Patience::None);
  }

 private:
  std::shared_ptr<AppState> state_;
};

std::string url_of(const SocketAddress& address) {
  return fmt::format("http://{}/", address_text(address));
}

/// A public address is never offered: the pages travel as plain HTTP.
std::optional<std::string> detect_lan_ipv4() {
  auto ip = outgoing_ipv4();
  return ip && is_private_ipv4(*ip) ? ip : std::nullopt;
}

std::vector<std::string> lan_urls(const SocketAddress& bound) {
  if (is_loopback_addr(bound.ip)) return {};
  if (bound.ip != "0.0.0.0" && bound.ip != "::") return {url_of(bound)};
  if (const auto ip = detect_lan_ipv4()) return {url_of({*ip, bound.port})};
  return {};
}

Result<std::optional<std::string>> load_connect_origin(const Path& db_path) {
  TRY_ASSIGN(Db db, open_db(db_path));
  TRY_ASSIGN(const Settings settings, load_settings(db));
  return report_origin(settings.text("report_url"));
}

/// So that the first screen after a start does not wait for it.
Result<void> learn_the_lines(const Path& db_path) {
  TRY_ASSIGN(Db db, open_db(db_path));
  TRY(longest_line(db));
  return {};
}

}  // namespace

Path resolve_data_dir() {
  for (const char* variable : {"APPDATA", "LOCALAPPDATA"}) {
    if (const auto folder = environment_text(variable)) return utf8_path(*folder) / "Vendalune";
  }
  if (const auto folder = system_data_folder()) return *folder / "Vendalune";
  return "./vendalune-data";
}

Result<ServerHandle> start_server(const Path& data_dir, const SocketAddress& address, ListenerLimits limits) {
  TRY(prefix_fault("create data dir: ", create_private_folder(data_dir)));
  const auto state = std::make_shared<AppState>();
  state->data_dir = data_dir;
  state->db_path = database_path(data_dir);
  // Before the file is touched, so that no upgrade or restore is done to a file that another program serves.
  TRY_ASSIGN(auto claim, claim_database(data_dir));
  TRY_ASSIGN(state->upgrade_lock, prepare_database(data_dir));
  // A new file, or a backup that was put back, is a file that was not claimed yet.
  TRY_ASSIGN(auto prepared, claim_database(data_dir));
  if (prepared) claim = std::move(prepared);
  // From here on, however the start ends, the file's end leaves nothing of it under a name that leads elsewhere.
  if (claim) state->served_file = std::make_unique<ServedFile>(state->db_path, std::move(*claim));
  if (!state->upgrade_lock) {
    if (!state->served_file) return cannot_claim(data_dir, "its database cannot be opened");
    TRY(state->served_file->keep());
    TRY_ASSIGN(state->commit_watch, CommitWatch::start(state->db_path));
    TRY(learn_the_lines(state->db_path));
    // The file that the watch and the lines were learnt from must be the one that is claimed.
    TRY(check_served_file(*state));
  }

  TRY_ASSIGN(auto listener, Listener::bind(address, limits));
  const SocketAddress bound = listener->local_address();
  state->lan_addrs = lan_urls(bound);
  if (!state->upgrade_lock) state->connect_origin.store(load_connect_origin(state->db_path).value_or(std::nullopt));

  listener->serve(std::make_shared<Application>(state));
  return ServerHandle{.base_url = url_of({"127.0.0.1", bound.port}),
                      .local_addr = bound,
                      .state = state,
                      .listener = std::move(listener),
                      .watch = state->upgrade_lock ? nullptr : std::make_unique<FileWatch>(state)};
}

void shutdown_server(ServerHandle server) {
  server.listener.reset();
  server.watch.reset();
  if (!server.state->served_file) return;
  const FileFate fate = server.state->served_file->end();
  if (fate != FileFate::Served) server.state->serving_end->end(fate, stop_line(server.state->db_path, fate));
}

}  // namespace vendalune
