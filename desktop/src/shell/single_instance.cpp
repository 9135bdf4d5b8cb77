#include "shell/single_instance.h"

#include <fmt/core.h>

#include <chrono>
#include <thread>
#include <utility>

#include "base/crypto.h"
#include "base/guarded.h"
#include "shell/app_config.h"

namespace vendalune {
namespace {

/// Far beyond the five seconds that a quit gives the requests in progress.
constexpr auto QUIT_WAIT = std::chrono::seconds(30);
constexpr auto QUIT_POLL = std::chrono::milliseconds(100);

struct SecondStarts {
  std::function<void()> on_second_instance;
  /// A start taken before anyone watched.
  bool missed = false;
  bool quitting = false;
};

Guarded<SecondStarts> second_starts;
/// Held until the process ends, unless `release_instance` gives it up first. A process that returns from `main`, such
/// as one whose server failed to start, still tells later starts that it is ending before the claim goes.
struct HeldClaim {
  std::optional<FolderClaim> claim;

  ~HeldClaim() { release_instance(); }
};

HeldClaim held_claim;

/// Whether this program takes a start that has just knocked.
bool take_start() {
  std::function<void()> show;
  const bool taken = second_starts.update([&](SecondStarts& starts) {
    if (starts.quitting) return false;
    show = starts.on_second_instance;
    starts.missed = !show;
    return true;
  });
  if (show) show();
  return taken;
}

Failure still_quitting(const Path& data_dir) {
  std::error_code ignored;
  return fail(fmt::format("the program on the data folder {} is quitting, and has not ended",
                          path_text(std::filesystem::absolute(data_dir, ignored))));
}

}  // namespace

std::string instance_name(const Path& data_dir) {
  std::error_code ignored;
  const Path folder = std::filesystem::weakly_canonical(std::filesystem::absolute(data_dir, ignored), ignored);
  return fmt::format("{:.16}.{}", sha256_hex(path_text(folder)), APP_IDENTIFIER);
}

Result<bool> claim_instance(const Path& data_dir) {
  const auto give_up = std::chrono::steady_clock::now() + QUIT_WAIT;
  // A program may end while this start knocks, and leave it unanswered: then the claim is free.
  bool unanswered = false;
  for (;;) {
    TRY_ASSIGN(std::optional<FolderClaim> held, claim_folder(data_dir));
    if (held) {
      held_claim.claim = std::move(held);
      open_door(data_dir, take_start);
      return true;
    }
    if (unanswered) return fail(folder_in_use(data_dir));
    switch (knock(data_dir)) {
      case Knock::Taken: return false;
      case Knock::Ending: break;
      case Knock::Unanswered: unanswered = true; continue;
    }
    if (std::chrono::steady_clock::now() > give_up) return still_quitting(data_dir);
    std::this_thread::sleep_for(QUIT_POLL);
  }
}

void watch_second_starts(std::function<void()> on_second_instance) {
  const bool missed = second_starts.update([&](SecondStarts& starts) {
    starts.on_second_instance = on_second_instance;
    return std::exchange(starts.missed, false);
  });
  if (missed) on_second_instance();
}

void announce_quitting() {
  second_starts.update([](SecondStarts& starts) { starts.quitting = true; });
}

void release_instance() {
  announce_quitting();
  held_claim.claim.reset();
}

}  // namespace vendalune
