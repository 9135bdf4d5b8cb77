// A booking's page from records made by hand, so that every state and every day can be had.
#include "bookpages/detail_page.h"

#include <gmock/gmock.h>

#include "base/text.h"

namespace vendalune::test {
namespace {

using testing::HasSubstr;
using enum BookingStatus;
using enum StayState;

/// 2030-05-10 12:00 UTC
constexpr UnixTime NOW = 1'904'644'800;

/// A line for each of `stays`, in the rooms "101", "102" and so on, for two nights from `arrival` days after today.
BookingDetail booking_of(BookingStatus status, DayNumber arrival, const std::vector<StayState>& stays) {
  BookingDetail booking;
  booking.now = NOW;
  booking.status = status;
  for (const StayState stay : stays) {
    BookingLine& line = booking.lines.emplace_back();
    // The line is already in the list when its size is read, so ids start at 1. They give the
    // rooms "101", "102" and so on, and are the numbers shown after the colon in the expected
    // buttons.
    line.id = std::ssize(booking.lines);
    line.unit = {.room_id = line.id, .room = std::to_string(100 + line.id), .max_guests = 3};
    line.arrive = day_to_date(day_of(NOW) + arrival);
    line.depart = day_to_date(day_of(NOW) + arrival + 2);
    line.guests = 2;
    // A departed line gets both times, one in house only the first, and an upcoming one neither.
    if (stay != Upcoming) line.checked_in_at = NOW;
    if (stay == Departed) line.checked_out_at = NOW;
  }
  return booking;
}

std::string page_of(const BookingDetail& booking) {
  return render_booking_detail_page({}, booking, {}, JustDone::Nothing).markup();
}

/// What stands between `start` and the next `end`.
std::string_view part(std::string_view page, std::string_view start, std::string_view end) {
  const std::size_t found = page.find(start);
  // A missing start gives an empty text, so an expected "" also holds when that piece of the page
  // is absent. A missing end gives all the rest.
  if (found == std::string_view::npos) return {};
  page.remove_prefix(found + start.size());
  return page.substr(0, page.find(end));
}

/// What `describe` makes of each tag that starts with `start`, given the rest of the tag.
std::string list_tags(std::string_view markup, std::string_view start, auto describe) {
  std::string list;
  // Cutting at each opening bracket makes every piece start with a tag's name. Closing tags start
  // with a slash and so do not match `start`.
  for (const std::string_view tag : split(markup, '<')) {
    if (!tag.starts_with(start)) continue;
    list += (list.empty() ? "" : " ") + describe(cut(tag.substr(start.size()), '>').before);
  }
  return list;
}

/// `checkin*:1,2` is the primary button, and acts on the lines 1 and 2.
std::string buttons_in(std::string_view markup) {
  // The prefix ends in "data-", so the next word is the name of the action.
  return list_tags(markup, R"(button type="button" data-)", [](std::string_view tag) {
    // Without an equals sign this finds an attribute named data-line as well as one whose name
    // goes on after that. The leading space keeps it from matching an action such as line-checkin,
    // which stands at the very start of the tag.
    const std::string_view lines = cut(part(tag, " data-line", "\" "), '"').after.value_or("");
    return fmt::format("{}{}{}{}", cut(tag, ' ').before, contains(tag, "data-primary") ? "*" : "",
                       lines.empty() ? "" : ":", cut(lines, '"').before);
  });
}

/// One that is written hidden stands in brackets.
std::string alerts_in(std::string_view page) {
  return list_tags(page, R"(a data-alert=")", [](std::string_view tag) {
    const std::string kind(cut(tag, '"').before);
    // The text handed over ends just before the closing bracket, so this matches only when hidden
    // is the last attribute.
    return tag.ends_with(" hidden") ? "(" + kind + ")" : kind;
  });
}

std::string open_folds_in(std::string_view page) {
  std::string open;
  for (const std::string name : {"guest", "note", "stay"}) {
    // Looks at what stands directly before the section's summary: the fold counts as open only if
    // the tag there ends in " open". The names come out in a fixed order with a space after each,
    // which is why the expected texts end in one.
    if (part(page, "id=\"sec-" + name, "<summary>").ends_with(" open>")) open += name + " ";
  }
  return open + (contains(page, "data-guest-more open") ? "more " : "") +
         (contains(page, R"("log" open)") ? "log " : "");
}

TEST(DetailPageTest, ActionsAlertsAndFoldsFollowTheStateAndTheDay) {
  struct Case {
    BookingStatus status;
    DayNumber arrival;
    std::vector<StayState> stays;
    std::string_view actions, alerts, folds;
  };
  // Each stay lasts two nights, so an arrival at -1 leaves tomorrow and one at -2 leaves today. An
  // alert is written hidden one day ahead and shown on the day: "(eta)" at 1 and "eta" at 0,
  // "(leaves)" at -1 and "leaves" at -2. Checking in becomes the primary button on the day of
  // arrival and stays so when overdue, as at -9.
  const Case cases[] = {
      {Hold, 5, {Upcoming}, "confirm-hold* edit-lines extend-hold cancel noshow", "hold", "guest note stay "},
      {Confirmed, 2, {Upcoming}, "checkin:1 edit-lines cancel noshow", "", "guest note stay "},
      {Confirmed, 1, {Upcoming}, "checkin:1 edit-lines cancel noshow", "(eta)", "guest note stay "},
      {Confirmed, 0, {Upcoming, Upcoming}, "checkin*:1,2 edit-lines cancel noshow", "eta", "guest note more "},
      {Confirmed, -1, {InHouse}, "checkout:1 edit-lines checkin-undo:1 cancel noshow", "(leaves)", "note stay "},
      {Confirmed, -2, {InHouse}, "checkout*:1 edit-lines checkin-undo:1 cancel noshow", "leaves", "note stay "},
      {Confirmed,
       -9,
       {Departed, InHouse, Upcoming},
       "checkin*:3 checkout:2 edit-lines checkin-undo:2 checkout-undo:1 cancel noshow",
       "leaves",
       "note stay "},
      {Confirmed, -2, {Departed}, "edit-lines checkout-undo:1 cancel noshow", "", "stay log "},
      {NoShow, 0, {Upcoming}, "reinstate", "", "stay log "},
      {Confirmed, 0, {}, "edit-lines cancel noshow", "", "guest note stay "},
  };
  for (const auto& [status, arrival, stays, actions, alerts, folds] : cases) {
    SCOPED_TRACE(fmt::format("{}, arriving in {} days, {} lines", name_of(status), arrival, stays.size()));
    const std::string page = page_of(booking_of(status, arrival, stays));
    EXPECT_EQ(buttons_in(part(page, "data-status-actions", "</div>")), actions);
    EXPECT_EQ(alerts_in(page), alerts);
    EXPECT_EQ(open_folds_in(page), folds);
  }
}

TEST(DetailPageTest, OnlyAConfirmedGroupHasButtonsForEachLine) {
  const auto line_buttons = [](const BookingDetail& booking) {
    // Looks only inside the table body, so the buttons for the whole booking are not counted.
    return buttons_in(part(page_of(booking), "<tbody>", "</tbody>"));
  };
  // The single line and the hold give no line buttons at all, while in the group each line offers
  // the steps that fit its own state.
  EXPECT_EQ(line_buttons(booking_of(Confirmed, 0, {Departed, InHouse, Upcoming})),
            "line-checkout-undo:1 line-checkout:2 line-checkin-undo:2 line-checkin:3");
  EXPECT_EQ(line_buttons(booking_of(Confirmed, 0, {InHouse})), "");
  EXPECT_EQ(line_buttons(booking_of(Hold, 0, {Upcoming, Upcoming})), "");
}

TEST(DetailPageTest, AHoldEndsAtItsVerySecond) {
  BookingDetail booking = booking_of(Hold, 5, {Upcoming});
  // One minute after NOW is 12:01, and the same moment stands in data-ts as 1904644860.
  booking.hold_until = NOW + 60;
  EXPECT_THAT(page_of(booking),
              HasSubstr(R"("hold">On hold until <time data-ts="1904644860">2030-05-10 12:01 UTC</time>)"));
  // Now the end equals the current second, and the hold already counts as ended. Confirming it is
  // still the primary button.
  booking.hold_until = NOW;
  EXPECT_THAT(page_of(booking),
              AllOf(HasSubstr(R"("hold_ended">Hold ended<)"), HasSubstr("data-confirm-hold data-primary")));
}

TEST(DetailPageTest, PutsTheGuestsFactsIntoWords) {
  BookingDetail booking = booking_of(Confirmed, 3, {Upcoming, Upcoming});
  // Changes the dates that are shown, but data-arrive must keep the year-first form.
  booking.settings.set("date_format", "MM/DD/YYYY");
  booking.guest_phone = "+49 30 123456";
  // The line break of two characters must become a single break tag, the last one is dropped, and
  // the bracket is escaped.
  booking.note = "Late\r\n<3\n";
  // Both lines now share room 101, which the heading must name once and not twice.
  booking.lines[1].unit = booking.lines[0].unit;
  // More guests than the room's limit of 3. The choice of guests must gain a 4, or the form could
  // not show the stored number.
  booking.lines[1].guests = 4;
  // Two earlier stays make this one visit 3. The no-show arrived 130 days before 2030-05-10, which
  // is 2029-12-31, and its two nights lead into the new year.
  booking.visits = {
      .count = 2, .last_arrive = "2029-12-31", .noshows = 1, .items = {booking_of(NoShow, -130, {Upcoming})}};

  const std::string page = page_of(booking);
  for (const char* expected : {
           R"(data-bk-sub>101 · 05/13/2030 → 05/15/2030 · 2 nights</p>)",
           R"(<summary>101 · 05/13/2030 → 05/15/2030 · 2 nights</summary>)",
           R"(<td><span class="nw">05/13/2030</span> → <span class="nw">05/15/2030</span><br>)",
           R"(data-arrive="2030-05-13")",
           "+49 30 12<b>3456</b>",
           R"(href="sms:+4930123456")",
           "<p>Late<br>&lt;3</p>",
           R"(<option value="3">3</option><option value="4" selected>4</option></select>)",
           "data-visit>Visit 3<",
           "Earlier: 1 no-shows, 0 cancellations",
           "2 earlier stays · last 12/31/2029",
           "12/31/2029 → 01/02/2030 · No-show</a>",
       }) {
    EXPECT_TRUE(contains(page, expected)) << expected;
  }
}

TEST(DetailPageTest, DatesThatMakeNoStayCountNoNights) {
  // The first pair runs backwards and must give 0 rather than -2. The second cannot be read as a
  // date, so it is shown as it was stored, but escaped.
  const std::pair<const char*, const char*> cases[] = {{"2030-05-15", "2030-05-13"}, {"<soon>", "2030-05-13"}};
  for (const auto& [arrive, depart] : cases) {
    BookingDetail booking = booking_of(Confirmed, 3, {Upcoming});
    booking.lines[0].arrive = arrive;
    booking.lines[0].depart = depart;
    EXPECT_EQ(part(page_of(booking), "data-bk-sub>", "</p>"),
              fmt::format("101 · {} → {} · 0 nights", html_escape(arrive).markup(), depart));
  }
}

TEST(DetailPageTest, TheLogTellsEveryEntryEvenADamagedOne) {
  // Damaged parts are left out instead of failing the page: the unknown key "x" and the number 7
  // are skipped, and a `before` that is no list gives an empty side. The keys source and
  // channel_id together are told as a single "Booked through". An unknown action is shown by its
  // own name, escaped.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"update", R"({"keys":["source","channel_id","vehicle","x",7]})", "Changed: Booked through, Car number"},
      {"status", R"({"from":"hold","to":"noshow"})", "Status: On hold → No-show"},
      {"lines", R"({"before":[{"room":"<1>"}],"after":[{"room":"D","bed":"2"},{"room":"3","bed":null}]})",
       "Dates or rooms: &lt;1&gt; → D · 2, 3"},
      {"checkout_undo", "{}", "Undo check-out"},
      {"lines", R"({"before":7,"after":[7]})", "Dates or rooms:  → "},
      {"update", "null", "Changed: "},
      {"<new>", "{}", "&lt;new&gt;"},
  };
  BookingDetail booking = booking_of(Confirmed, 0, {Upcoming});
  for (const auto& [action, detail, sentence] : cases) {
    // The log grows with every case, so the count in the sentence rises from 1 to 7 while "last"
    // must tell the entry just added.
    booking.log.push_back({.action = action, .detail = parse_json(detail).value()});
    EXPECT_EQ(part(page_of(booking), R"(data-sec="log"><summary>)", "</summary>"),
              fmt::format("{} changes · last: {}", booking.log.size(), sentence));
  }
}

}  // namespace
}  // namespace vendalune::test
