// What the server writes into the booking pages before their scripts run.
#include "base/text.h"
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using BookingPagesTest = Hostel;
using EmptyPropertyTest = App;

TEST_F(BookingPagesTest, AnAddressIsAWishThatNeverFailsAPage) {
  // A value that cannot be used gives way to a default or an empty field: 30 days become 14, and
  // 30 February leaves the field blank. A departure on the arrival day moves to the next day. Of
  // several `from` values the empty one is passed over and the first date wins. The unit is not
  // decoded, so r%31 is not taken as r1, and created=01 is not taken as 1.
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"/calendar?days=+7", R"(<option value="7" selected>)", true},
      {"/calendar?days=30", R"(<option value="14" selected>)", true},
      {"/calendar?from=2025-02-30&x=%ZZ", R"(name="from" value="">)", true},
      {"/bookings/new?from=2025-05-01&to=2025-05-04", "<output data-nights>3 nights<", true},
      {"/bookings/new?from=2025-05-01&to=2025-05-01", R"(name="depart" value="2025-05-02")", true},
      {"/bookings/new?from&from=2025-05-01&from=2025-06-01", R"(name="arrive" value="2025-05-01")", true},
      {"/bookings/new?to=2025-05-04", R"(name="depart" value="">)", true},
      {"/bookings/new?unit=b12", R"( data-unit="b12"></div></main>)", true},
      {"/bookings/new?unit=r", " data-unit=", false},
      {"/bookings/new?unit=r%31", " data-unit=", false},
      {"/bookings/1?saved=1&created=1", R"(role="status">Booking saved.<)", true},
      {"/bookings/1?created=01", R"(role="status")", false},
  };
  // Gives the addresses with /bookings/1 a booking to show.
  book({line("r1")});
  for (const auto& [address, markup, present] : cases) {
    const Reply reply = staff().get(address);
    // Checked for every address, including those whose parameters are ignored.
    EXPECT_EQ(reply.status, 200) << address;
    EXPECT_EQ(contains(reply.body, markup), present) << address;
  }
}

TEST_F(BookingPagesTest, TheFrontDesksPagesAreNamedByTheirOwnTitleAloneTheOthersAlsoByTheProgram) {
  const std::pair<const char*, const char*> cases[] = {
      {"/calendar", "Calendar - Vendalune PMS"},
      {"/bookings", "Bookings - Vendalune PMS"},
      {"/bookings/new", "New booking - Vendalune PMS"},
      {"/bookings/1", "Booking #1001 - Vendalune PMS"},
      {"/channels", "Booking sources - Vendalune PMS"},
      {"/today", "Today"},
      {"/cleaning", "Cleaning"},
  };
  // The title of /bookings/1 contains the code 1001, which this first booking gets.
  book({line("r1")});
  for (const auto& [address, title] : cases) {
    EXPECT_THAT(owner().get(address).body, HasSubstr(fmt::format("<title>{}</title>", title))) << address;
  }
}

TEST_F(BookingPagesTest, TheScriptsGetASettingsNumberOrTextWhateverItsKindAndElseTheDefault) {
  // A number and a text holding one are written alike, while null, a list or true gives the
  // default. An empty text stays empty for the country, but for the date format it gives the
  // default too.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"country", "82", R"( data-country="82" )"},
      {"country", R"("")", R"( data-country="" )"},
      {"date_format", R"("")", R"( data-date-format="YYYY-MM-DD" )"},
      {"date_format", "null", R"( data-date-format="YYYY-MM-DD" )"},
      {"day_boundary_hour", R"("4")", R"( data-day-boundary="4" )"},
      {"day_boundary_hour", "[4]", R"( data-day-boundary="6" )"},
      {"decimals", R"("3")", R"( data-decimals="3" )"},
      {"decimals", "true", R"( data-decimals="2" )"},
  };
  for (const auto& [key, stored, attribute] : cases) {
    // Written straight into the table, so values of any kind can be stored for the page to read.
    sql("INSERT OR REPLACE INTO settings(key,val,updated_at,updated_by) VALUES(?,?,0,1)", {key, stored});
    for (const char* page : {"/calendar", "/today"}) {
      EXPECT_THAT(staff().get(page).body, HasSubstr(attribute)) << page << " " << key << " " << stored;
    }
  }
}

TEST_F(BookingPagesTest, AMissingBookingIsAPageButABrokenDatabaseIsAFault) {
  const Reply missing = staff().get("/bookings/99");
  EXPECT_EQ(missing.status, 404);
  EXPECT_THAT(missing.body, StartsWith("<!doctype html>"));

  book({line("r1")});
  // The booking itself still exists, but its page can no longer read the log. That must come out
  // as 500, not as the 404 of a missing booking.
  sql("DROP TABLE booking_log");
  EXPECT_EQ(staff().get("/bookings/1").summary(), R"(500 {"error":"internal"})");
}

TEST_F(EmptyPropertyTest, OnlyTheOwnerIsShownTheWayToRoomsAndSources) {
  EXPECT_THAT(staff().get("/calendar").body, AllOf(HasSubstr("data-cal-empty"), Not(HasSubstr("<table"))));
  // Each page is fetched in both roles. The link must be there for the owner and absent for staff,
  // so a link that had vanished for everyone would not pass.
  for (const auto& [page, link] :
       {std::pair{"/calendar", R"(href="/rooms")"}, {"/bookings/new", R"(href="/channels")"}}) {
    EXPECT_THAT(owner().get(page).body, HasSubstr(link));
    EXPECT_THAT(staff().get(page).body, Not(HasSubstr(link)));
  }
}

TEST_F(BookingPagesTest, TheGuestFormLosesNothingThatABookingHas) {
  book({line("r1")}, R"({"source":"channel","channel_id":1,"eta":"21:10","guest_country":"ZW"})");
  // The channel is switched off after the booking was made. Its option must remain in this
  // booking's form and stay selected, or saving the form could change the source.
  owner().put("/api/channels/1", R"({"active":false})");

  const std::string page = staff().get("/bookings/1").body;
  EXPECT_THAT(page, HasSubstr(R"("Booking sites"><option value="ch:1" selected>Roamly</option></optgroup>)"));
  // 21:10 is not one of the listed times, so it is put in at its place after 21:00.
  EXPECT_THAT(page, HasSubstr(R"(21:00</option><option value="21:10" selected>)"));
  EXPECT_THAT(page, HasSubstr(R"(<option value="ZW" selected>)"));
}

TEST_F(BookingPagesTest, SuggestedSourcesFollowTheCountryAndLeaveOutThoseListed) {
  owner().put("/api/settings", R"({"country":"JP"})");
  // Differs from the suggested "Booking.com" only in its capitals, which is enough to leave that
  // suggestion out.
  owner().post("/api/channels", R"({"name":"booking.COM"})");
  // Only the beginning of "Airbnb", which must still be offered: names are compared whole.
  owner().post("/api/channels", R"({"name":"Air"})");

  const std::string page = owner().get("/channels").body;
  // With the country set to JP the Japanese source is offered and the Korean one is not.
  const std::pair<const char*, bool> cases[] = {
      {"Booking.com", false}, {"Airbnb", true}, {"じゃらん", true}, {"야놀자", false}};
  for (const auto& [name, offered] : cases) {
    EXPECT_EQ(contains(page, fmt::format(R"(data-suggest="{}")", name)), offered) << name;
  }
}

}  // namespace
}  // namespace vendalune::test
