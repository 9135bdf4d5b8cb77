/*
 * Checks the home page as each role gets it, and the list of times offered by form selects. The
 * menu is read back from the served HTML, so order and completeness count.
 */
#include "pages/options.h"
#include "support/app.h"

namespace vendalune::test {
namespace {

using HomePageTest = App;

std::string menu_of(const Client& client) {
  constexpr std::string_view marker = R"(<a class="btn" href=")";
  const std::string page = client.get("/").body;
  std::string paths;
  // Starts each search behind the marker just found, so the loop moves on and ends at npos.
  for (std::size_t at = page.find(marker); at != std::string::npos; at = page.find(marker, at)) {
    at += marker.size();
    paths += page.substr(at, page.find('"', at) - at) + " ";
  }
  return paths;
}

TEST_F(HomePageTest, TheMenuFollowsTheRole) {
  EXPECT_EQ(menu_of(owner()), "/today /cleaning /calendar /bookings /bookings/new /settings /connect /account ");
  EXPECT_EQ(menu_of(staff()), "/today /cleaning /calendar /bookings /bookings/new /look /account /connect /report ");
  EXPECT_EQ(menu_of(cleaner()), "/cleaning /calendar /look /account /connect /report ");
}

TEST_F(HomePageTest, TheFirstStepsAreTheOwnersAndTickThemselvesOff) {
  EXPECT_THAT(staff().get("/").body, Not(HasSubstr("data-start")));
  EXPECT_THAT(owner().get("/").body, HasSubstr("data-start data-settings-todo>"));

  // Values are stored as JSON text, hence the inner quotes. These three finish the settings step,
  // while the rooms step stays open.
  sql(R"(INSERT INTO settings VALUES('country','"DE"',0,1),('currency','"EUR"',0,1),('timezone','"UTC"',0,1))");
  const std::string page = owner().get("/").body;
  EXPECT_THAT(page, HasSubstr("data-start>"));
  EXPECT_THAT(page, HasSubstr(R"(<li data-step="settings" class="done">)"));
  EXPECT_THAT(page, HasSubstr(R"(<li data-step="rooms">)"));
}

TEST(OptionsTest, AnOddTimeJoinsTheQuarterHours) {
  EXPECT_THAT(time_options("10:40").markup(),
              HasSubstr(R"(10:30</option><option value="10:40" selected>10:40</option><option value="10:45">)"));
  // "24:00" is not taken for a time, so it adds no option of its own.
  EXPECT_EQ(time_options("24:00").markup(), time_options("").markup());
}

}  // namespace
}  // namespace vendalune::test
