// The list of bookings and its search.
#include "support/hostel.h"

namespace vendalune::test {
namespace {

class BookingListTest : public Hostel {
 protected:
  Reply list(std::string_view query) const { return staff().get(fmt::format("/api/bookings?{}", query)); }
  // The codes keep the order of the reply, so a comparison with this text checks the sorting as
  // well as the choice of bookings.
  std::string codes(std::string_view query) const { return column(list(query).json().at("bookings"), "code"); }
};

TEST_F(BookingListTest, ARowSumsUpItsLines) {
  // The later stay is given first. The row must still take the earliest arrival, 05-01, and the
  // latest departure, 05-12, which makes 11 nights although the lines have two each. The rooms
  // keep the order of the lines.
  book({line("b2", "2030-05-10", "2030-05-12"), line("r1", "2030-05-01", "2030-05-03")},
       R"({"status":"hold","guest_phone":"12","vehicle":"v","source":"channel","channel_id":1,"channel_ref":"R"})");
  // Both times appear in the expected body, so they are set to known values. A hold until second 3
  // is long over, hence hold_ended.
  sql("UPDATE bookings SET created_at = 1, hold_until = 3");
  sql("UPDATE booking_lines SET checked_out_at = 5 WHERE id = 2");

  // Only the b2 line reaches 05-11, yet the row sums up both lines: the filter picks bookings, not
  // lines.
  EXPECT_EQ(list("from=2030-05-11").body,
            R"({"bookings":[{"id":1,"code":"1001","status":"hold","hold_until":3,"hold_ended":true,"source":"channel",)"
            R"("channel":"Roamly","channel_ref":"R","guest_name":"Ada","guest_phone":"12","arrive":"2030-05-01",)"
            R"("depart":"2030-05-12","nights":11,"rooms":["Dorm A · 2","101"],"guests":3,"created_at":1,"vehicle":"v",)"
            R"("stay":"in_house"}],"total":1})");
}

TEST_F(BookingListTest, FiltersAndSearches) {
  book({line("r1")}, R"({"guest_name":"ÉLODIE Kim","guest_phone":"+82 10-1234-5678"})");
  book({line("r2", "2030-05-11", "2030-05-12"), line("r2", "2030-05-20", "2030-05-22")},
       R"({"guest_name":"김민지","guest_email":"Kim+1@example.org","status":"hold"})");
  book({line("b1", "2030-05-12", "2030-05-13")}, R"({"source":"channel","channel_id":1,"channel_ref":"50%_KIM"})");
  set_status(3, "cancelled");
  set_status(book({line("b2", "2030-05-13", "2030-05-14")}), "noshow");

  // A line matches when it arrives before `to` and departs after `from`. So 1001, leaving on
  // 05-12, is not in from=2030-05-12, and 1002 falls between its two lines for 05-14 to 05-20. A
  // code must be given whole (1002, not 100), while names match in part and without regard to
  // case. The digits of "Room 4 56" find 456 in a phone number, but the two digits 45 are too few.
  // Percent and underscore stand for themselves.
  const std::pair<std::string, const char*> cases[] = {
      {"", "1001 1002"},
      {"&&status=hold&status=all&Q=x&q&other", "1001 1002 1003 1004"},
      {"status=noshow", "1004"},
      {"status=all&from=2030-05-12", "1002 1003 1004"},
      {"status=all&to=2030-05-12", "1001 1002"},
      {"status=all&from=2030-05-14&to=2030-05-20", ""},
      {"from=2030-05-11&to=2030-05-11", "1001"},
      {"q=+%23%231002+", "1002"},
      {"q=100", ""},
      {"q=%23", ""},
      {"status=all&q=kIm", "1001 1002 1003"},
      {"q=%C3%A9lodie+k", "1001"},
      {"q=%eb%af%bc", "1002"},
      {"q=m%2B1", "1002"},
      {"q=%eb%af%bc%ec%a7%80%0Akim", ""},
      {"status=all&q=%25_", "1003"},
      {"q=%27%00", ""},
      {"q=Room+4+56", "1001"},
      {"q=45", ""},
      {"q=+" + std::string(100, 'a'), ""},
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(codes(query), expected) << query;
}

TEST_F(BookingListTest, ComesByFirstArrivalThenByCodeAndCountsBeyondTheLimit) {
  // The next codes are 998, 999 and 1000. Sorted as text, 1000 would come before 999, so the
  // expected order shows that codes are compared as numbers.
  sql("INSERT INTO meta VALUES('booking_seq', '997')");
  book({line("b1", "2030-05-11")});
  book({line("r1")});
  book({line("r2")});
  // The second line arrives first, on 05-09, and it is this day that places the booking, not the
  // 06-01 of the line given first.
  book({line("b2", "2030-06-01", "2030-06-02"), line("b2", "2030-05-09")});
  // Loses its only line and so has no arrival. It comes first in the plain list, and drops out as
  // soon as `from` is given.
  sql("DELETE FROM booking_lines WHERE booking_id = ?", {book({line("b1", "2030-07-01", "2030-07-02")})});

  EXPECT_EQ(codes("limit=200"), "1002 1001 999 1000 998");
  // %2B is an escaped plus sign, so the value read is "+03", which counts as 3.
  EXPECT_EQ(codes("limit=%2B03"), "1002 1001 999");
  EXPECT_EQ(list("limit=1").json().at("total"), 5);
  EXPECT_EQ(codes("from=2030-05-11"), "1001 999 1000 998");
}

TEST_F(BookingListTest, FindsTheFirstArrivalsAmongVeryManyMatches) {
  // Every third is cancelled, and they arrive in another order than they were taken in.
  sql(R"(WITH RECURSIVE numbers(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM numbers WHERE n < 24000)
         INSERT INTO bookings(id,code,status,source,guest_name,created_at,updated_at)
         SELECT n, n, CASE n % 3 WHEN 0 THEN 'cancelled' ELSE 'confirmed' END, 'phone', 'Ada', 0, 0 FROM numbers)");
  // Each booking gets two lines whose arrivals are scattered by different strides. For id 857 they
  // fall 2999 and 427 days after 2030-01-01, so the second line decides its place.
  for (const int stride : {7, 11}) {
    sql(R"(INSERT INTO booking_lines(booking_id,room_id,arrive,depart,guests)
           SELECT id, 1, date('2030-01-01', (id * ? % 3000) || ' days'), '2040-01-01', 1 FROM bookings)",
        {stride});
  }

  const Json found = list("q=ada&limit=30").json();
  // Of 24000 bookings the 8000 with an id divisible by 3 are cancelled, which leaves 16000. The
  // total is not cut down to the limit of 30.
  EXPECT_EQ(found.at("total"), 16000);
  // The expected order is worked out from the lines alone. Codes were stored equal to the ids, so
  // ids can be compared with the codes of the reply.
  std::string expected = sql(R"(SELECT booking_id FROM booking_lines WHERE booking_id % 3 > 0
                                GROUP BY booking_id ORDER BY MIN(arrive), booking_id LIMIT 30)");
  std::ranges::replace(expected, '\n', ' ');
  EXPECT_EQ(column(found.at("bookings"), "code"), expected);
}

TEST_F(BookingListTest, RefusesTheFirstBadParameter) {
  // When several parameters are bad, the one named does not depend on their order in the address:
  // q goes before status, status before from, from before to, and to before limit. Names are
  // decoded first, so n%6Fte is refused as note.
  const std::pair<std::string, const char*> cases[] = {
      {"status=x&q=" + std::string(101, 'a'), "q"},
      {"q=%4", "q"},
      {"q=%-1", "q"},
      {"%zz=1", "q"},
      {"status=x&n%6Fte=%E9", "note"},
      {"from=&status=Active", "status"},
      {"to=&from=2030-02-30", "from"},
      {"limit=0&to=", "to"},
      {"limit=0", "limit"},
      {"limit=201", "limit"},
      {"limit=5.0", "limit"},
  };
  for (const auto& [query, field] : cases) EXPECT_EQ(list(query).summary(), refused_field(field)) << query;
}

}  // namespace
}  // namespace vendalune::test
