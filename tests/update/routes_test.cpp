/*
 * Checks the update status, the install request and the card on the page at "/" through one
 * exchange in the server's state. A test puts an offer there, sends requests as owner or staff,
 * from the PC or a phone, and then looks in the exchange for what the routes left.
 */
#include "base/build_info.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

class UpdateRoutesTest : public App {
 protected:
  UpdateExchange& exchange() const { return *state().update_exchange; }
  void offer() const { exchange().set_update_offer(UpdateOffer{"9.1.0", "새 소식", "• A <b>\n• B", "2027-01-02"}); }

  /// Takes the request, if there is one, without waiting.
  bool install_was_requested() const {
    // The stop is requested before the wait, so an empty exchange answers false at once instead of
    // blocking the test. A request that is already there is still reported, and taken.
    std::stop_source stopped;
    stopped.request_stop();
    return exchange().wait_install_request(stopped.get_token());
  }
};

TEST_F(UpdateRoutesTest, TheStatusShowsTheOfferInTheReadersLanguage) {
  const auto status = [](std::string_view available, bool can_install) {
    return fmt::format(R"({{"current":"{}","available":{},"can_install":{}}})", APP_VERSION, available, can_install);
  };
  EXPECT_EQ(owner().get("/api/update").body, status("null", true));

  offer();
  EXPECT_EQ(owner().with_header("accept-language", "ko").get("/api/update").body,
            status(R"({"version":"9.1.0","note":"새 소식","date":"2027-01-02"})", true));
  // French gets the second note. In this raw string \n is the two characters of a JSON escape, not
  // a line break.
  EXPECT_EQ(owner().from(PHONE).with_header("accept-language", "fr").get("/api/update").body,
            status(R"({"version":"9.1.0","note":"• A <b>\n• B","date":"2027-01-02"})", false));
}

TEST_F(UpdateRoutesTest, OnlyAnOwnerOnThePcCanAskForAnInstall) {
  EXPECT_EQ(owner().post("/api/update/install").summary(), R"(409 {"error":"none"})");
  offer();
  EXPECT_EQ(staff().post("/api/update/install").summary(), R"(403 {"error":"forbidden"})");
  // The header claims the PC's own address, yet the phone must still count as a phone.
  EXPECT_EQ(owner().from(PHONE).with_header("x-forwarded-for", "127.0.0.1").post("/api/update/install").summary(),
            R"(403 {"error":"local_only"})");
  EXPECT_FALSE(install_was_requested());

  for (int time = 0; time < 2; ++time) EXPECT_EQ(owner().post("/api/update/install").summary(), R"(202 {"ok":true})");
  // The first look takes the request, so the second would find one only if the two posts had been
  // queued separately.
  EXPECT_TRUE(install_was_requested());
  EXPECT_FALSE(install_was_requested()) << "two requests count as one";
  EXPECT_TRUE(exchange().read_update_offer());
}

TEST_F(UpdateRoutesTest, TheCardOffersTheInstallOnlyToAnOwnerOnThePc) {
  EXPECT_THAT(owner().get("/").body, Not(HasSubstr("data-update")));
  offer();
  EXPECT_THAT(staff().get("/").body, Not(HasSubstr("data-update")));
  // The note's markup must arrive escaped, while its line break becomes a real tag.
  EXPECT_THAT(owner().get("/").body, AllOf(HasSubstr("• A &lt;b&gt;<br>• B"), HasSubstr("data-update-now")));
  EXPECT_THAT(owner().from(PHONE).get("/").body, AllOf(HasSubstr("data-up-on-pc"), Not(HasSubstr("data-update-now"))));
}

}  // namespace
}  // namespace vendalune::test
