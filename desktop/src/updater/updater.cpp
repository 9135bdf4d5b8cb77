/*
 * Both threads learn of a release through `build_updater`, and reach the network, the server and
 * the installer only through `UpdaterHost`. The check thread publishes what it finds in the
 * exchange; the install thread waits there, verifies a fresh download, and only then stops the
 * server, installs and restarts. `mutex_` keeps the publishing of an offer and the switching of
 * checks from interleaving.
 */
#include "updater/updater.h"

#include "base/build_info.h"
#include "updater/endpoint.h"
#include "updater/installer.h"
#include "updater/signature.h"

namespace vendalune {
namespace {

constexpr std::size_t MEBIBYTE = std::size_t{1024} * 1024;
constexpr FetchLimits MANIFEST_LIMITS{.bytes = MEBIBYTE, .time = std::chrono::minutes(1)};
constexpr FetchLimits DOWNLOAD_LIMITS{.bytes = 256 * MEBIBYTE, .time = std::chrono::minutes(30)};

}  // namespace

// The threads start inside this list, so every member that they use must be declared before them.
// The marker is built from `settings_`, since the parameter has been moved from by then.
Updater::Updater(UpdaterSettings settings, UpdateExchange& exchange, UpdaterHost host)
    : settings_(std::move(settings)),
      exchange_(exchange),
      host_(std::move(host)),
      checks_off_(update_check_off_marker(settings_.data_dir)),
      check_thread_([this](const std::stop_token& stop) { update_loop(stop); }),
      install_thread_([this](const std::stop_token& stop) {
        while (exchange_.wait_install_request(stop)) install_update();
      }) {}

bool Updater::update_check_enabled() const {
  return !checks_off_.is_set();
}

void Updater::switch_update_check() {
  // Without the lock, two calls at once could both read the same state, and one switch would be
  // lost.
  const std::scoped_lock lock(mutex_);
  if (update_check_enabled()) {
    checks_off_.set();
    exchange_.set_update_offer(std::nullopt);
  } else {
    checks_off_.clear();
    // The flag outlasts the notification: if the thread is busy with a check, its next wait sees
    // the flag and returns at once.
    check_requested_ = true;
    wake_.notify_one();
  }
}

void Updater::update_loop(const std::stop_token& stop) {
  using Clock = std::chrono::steady_clock;
  // With an interval of 6 hours and a start at 0:00, the next regular check is due at 6:00. A
  // request at 2:00 checks then and leaves 6:00 as it is. The schedule also runs on while checks
  // are off.
  auto next_check = Clock::now();
  while (!stop.stop_requested()) {
    if (update_check_enabled()) check_for_update();
    // A check on request does not move the regular ones.
    if (Clock::now() >= next_check) next_check = Clock::now() + settings_.check_interval;
    std::unique_lock lock(mutex_);
    // Reading the request clears it, so it causes one extra round. A stop request ends the wait
    // too.
    wake_.wait_until(lock, stop, next_check, [this] { return std::exchange(check_requested_, false); });
  }
}

void Updater::check_for_update() {
  const auto found = build_updater();
  // A failed check leaves an earlier offer standing, while one that finds nothing newer withdraws
  // it below.
  if (!found) return host_.log("update check failed: " + found.error().text);
  const std::optional<Update>& update = *found;
  // Taken only after the fetch, so that `switch_update_check` never waits for the network. The
  // marker is read again under the lock because it may have changed meanwhile.
  const std::scoped_lock lock(mutex_);
  exchange_.set_update_offer(update && update_check_enabled() ? std::optional(update->offer) : std::nullopt);
}

Result<std::optional<Update>> Updater::build_updater() const {
  const std::string endpoint = update_endpoint(environment_text("VENDALUNE_UPDATE_URL"));
  TRY_ASSIGN(const std::string manifest, host_.fetch(endpoint, MANIFEST_LIMITS));
  return read_manifest(manifest, APP_VERSION, update_platform());
}

void Updater::install_update() const {
  const auto report = [this](const Error& error) { host_.log("update install failed: " + error.text); };
  const auto download = download_update();
  if (!download) return report(download.error());

  // Everything that can fail on the network or in verification is over by now, so such a failure
  // does not interrupt the server.
  host_.stop_server();
  if (const auto installed = host_.install(*download); !installed) report(installed.error());
  // Also after a failure: the server has stopped, and only a new start brings it back.
  host_.restart();
}

/// Asks afresh, because the offer that the owner saw may be hours old.
Result<std::string> Updater::download_update() const {
  TRY_ASSIGN(const auto update, build_updater());
  if (!update) return fail("no update on offer");
  TRY_ASSIGN(std::string download, host_.fetch(update->url, DOWNLOAD_LIMITS));
  // The address and the signature come from the same manifest, and no bytes leave this method
  // before they match.
  TRY(verify_signature(download, update->signature, settings_.public_key));
  return download;
}

}  // namespace vendalune
