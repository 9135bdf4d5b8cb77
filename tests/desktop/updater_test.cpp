// The updater with its real threads, in a world that the test plays step by step.
#include "updater/updater.h"

#include <gmock/gmock.h>

#include <deque>

#include "base/build_info.h"
#include "base/crypto.h"
#include "desktop/signed_release.h"
#include "support/files.h"

namespace vendalune::test {
namespace {

using namespace std::chrono_literals;

/// Hands values from one thread to another. A test that has gone wrong gets `fallback` instead of hanging.
template <class T>
class Channel {
 public:
  void send(T value) {
    const std::scoped_lock lock(mutex_);
    values_.push_back(std::move(value));
    changed_.notify_all();
  }

  // Whether a value has come is asked again after the wait, so values sent before close() are
  // still handed out, and only an empty channel gives `fallback`.
  T receive(T fallback) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, 60s, [this] { return closed_ || !values_.empty(); });
    if (values_.empty()) return fallback;
    T value = std::move(values_.front());
    values_.pop_front();
    return value;
  }

  // Wakes a receiver that is waiting. From then on an empty channel gives the fallback at once.
  void close() {
    const std::scoped_lock lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<T> values_;
  bool closed_ = false;
};

// The signature is that of RELEASE whatever the version, so a download matches it only with that
// content. start() tells the url "download" apart from the manifest's own address.
std::string manifest(std::string_view version) {
  return write_json(JsonObject{{"version", version}, {"url", "download"}, {"signature", to_base64(SIGNATURE_FILE)}});
}

// The updater reports its steps through steps_, and a step that needs an outcome blocks in ask()
// until the test replies. The test thus decides how far the updater gets, and can look at the
// offer while a check stands still.
class Updating : public testing::Test {
 protected:
  // Runs before the members are destroyed, so a thread still blocked in ask() gets "no reply" at
  // once instead of after up to 60 seconds.
  ~Updating() override { replies_.close(); }

  // With the default of six hours no second check falls due within a test; 1ms makes the next one
  // follow almost at once.
  void start(std::chrono::milliseconds check_interval = 6h) {
    UpdaterHost host{
        .fetch = [this](const std::string& url, FetchLimits) { return ask(url == "download" ? url : "manifest"); },
        .stop_server = [this] { steps_.send("stop server"); },
        .install = [this](std::string_view download) -> Result<void> {
          TRY(ask("install " + std::string(download)));
          return {};
        },
        .restart = [this] { steps_.send("restart"); },
        .log = [this](const std::string& line) { steps_.send(line); }};
    updater.emplace(UpdaterSettings{folder.path(), to_base64(PUBLIC_KEY_FILE), check_interval}, exchange, host);
  }

  /// What the updater does next. If that is to fetch or to install, it then waits for `reply`.
  std::string next_step() { return steps_.receive("nothing"); }
  void reply(Result<std::string> outcome) { replies_.send(std::move(outcome)); }

  void answer(std::string_view step, Result<std::string> outcome) {
    EXPECT_EQ(next_step(), step);
    reply(std::move(outcome));
  }

  std::string offered() const { return exchange.read_update_offer().value_or(UpdateOffer{"none"}).version; }

 private:
  // Replies do not say which step they are for, so with two threads waiting here either could take
  // the next one. A test must keep one of them quiet.
  Result<std::string> ask(std::string step) {
    steps_.send(std::move(step));
    return replies_.receive(fail("no reply"));
  }

  Channel<std::string> steps_;
  Channel<Result<std::string>> replies_;

 protected:
  TemporaryFolder folder;
  UpdateExchange exchange;
  // Declared last and so destroyed first, while the exchange, the folder and the channels that its
  // callbacks use still exist.
  std::optional<Updater> updater;
};

TEST_F(Updating, EachCheckReplacesTheOfferUnlessItFails) {
  start(1ms);
  ASSERT_EQ(next_step(), "manifest");
  // The start of the next check shows that the last one is over.
  const auto offer_after = [&](std::string_view version) {
    reply(manifest(version));
    EXPECT_EQ(next_step(), "manifest");
    return offered();
  };
  EXPECT_EQ(offer_after("90.0.0"), "90.0.0");
  EXPECT_EQ(offer_after("91.0.0"), "91.0.0");

  reply(fail("no network"));
  EXPECT_EQ(next_step(), "update check failed: no network");
  EXPECT_EQ(next_step(), "manifest");
  EXPECT_EQ(offered(), "91.0.0");

  // The version that is running is no update. This check succeeds, so it withdraws the 91.0.0 that
  // the failed one had left.
  EXPECT_EQ(offer_after(APP_VERSION), "none");
}

TEST_F(Updating, SwitchingOffWithdrawsTheOfferEvenOfACheckUnderWay) {
  start(1ms);
  answer("manifest", manifest("90.0.0"));
  // The second check has begun and stays blocked in ask() while the test switches checks off.
  ASSERT_EQ(next_step(), "manifest");
  ASSERT_EQ(offered(), "90.0.0");

  updater->switch_update_check();
  EXPECT_EQ(offered(), "none");
  EXPECT_EQ(must(read_file(folder.path() / "app-update-check-off")), "1");
  // The answer comes too late to count. Destroying the updater before the last look gives the
  // check its chance to put the offer back.
  reply(manifest("90.0.0"));
  updater.reset();
  EXPECT_EQ(offered(), "none");
}

// The long interval rules out the timer, so the second "manifest" can come only from switching off
// and on again.
TEST_F(Updating, SwitchingOnChecksAtOnce) {
  start();
  answer("manifest", fail("first"));
  ASSERT_EQ(next_step(), "update check failed: first");

  updater->switch_update_check();
  updater->switch_update_check();
  EXPECT_TRUE(updater->update_check_enabled());
  answer("manifest", manifest("90.0.0"));
  updater.reset();
  EXPECT_EQ(offered(), "90.0.0");
}

TEST_F(Updating, TheServerStopsOnlyForAVerifiedDownloadAndAlwaysComesBack) {
  // With checks off, every step below is the install thread's; a check would show as one too many.
  update_check_off_marker(folder.path()).set();
  // The short interval would bring a check up at once if the marker were ignored.
  start(1ms);
  // An install fetches the manifest afresh and then the download, whatever was on offer before.
  const auto download = [&](Result<std::string> content) {
    exchange.request_install();
    answer("manifest", manifest("90.0.0"));
    answer("download", std::move(content));
  };

  exchange.request_install();
  answer("manifest", manifest(APP_VERSION));
  EXPECT_EQ(next_step(), "update install failed: no update on offer");
  download(fail("cut off"));
  EXPECT_EQ(next_step(), "update install failed: cut off");
  download("something else");
  EXPECT_EQ(next_step(), "update install failed: the signature does not match the download");

  // The order matters: the server stops before the install, and a failed install is logged before
  // the restart that follows all the same.
  download(std::string(RELEASE));
  EXPECT_EQ(next_step(), "stop server");
  answer("install the new version", fail("disk full"));
  EXPECT_EQ(next_step(), "update install failed: disk full");
  EXPECT_EQ(next_step(), "restart");
}

}  // namespace
}  // namespace vendalune::test
