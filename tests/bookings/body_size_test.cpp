// How much the routes that keep the property's data take in one body: a group's booking may carry many lines.
#include "support/hostel.h"
#include "support/tcp_client.h"

namespace vendalune::test {
namespace {

constexpr std::size_t DATA_BODY_LIMIT = 1'048'576;
const std::string TOO_LARGE = R"(413 {"error":"payload_too_large"})";

class DataBodyTest : public Hostel {
 protected:
  // Booking 1 is a hold, so that confirming it later is a real change.
  DataBodyTest() { book({line("r1")}, R"({"status":"hold"})"); }
};

/// The JSON text with spaces after it, `size` bytes in all.
std::string padded(std::string_view json, std::size_t size) {
  // JSON allows spaces at the end, so the size changes and the meaning does not. `size` must not
  // be below the length of the text, as the subtraction is unsigned.
  return std::string(json) + std::string(size - json.size(), ' ');
}

TEST_F(DataBodyTest, EachRouteReadsABodyOfOneMebibyteAndNoMore) {
  JsonObject moved = line("r2", "2030-07-01", "2030-07-03");
  moved["id"] = 1;
  // The cases share one database and run in this order: booking 1 is renamed, its line moved to
  // r2, and it is confirmed before its guests are checked in.
  const std::tuple<const char*, const char*, std::string, int> cases[] = {
      {"POST", "/api/bookings", booking_body({line("b1")}), 201},
      {"PUT", "/api/bookings/1", R"({"guest_name":"Ada Byron"})", 200},
      {"PUT", "/api/bookings/1/lines", write_json(JsonObject{{"lines", JsonArray{moved}}}), 200},
      {"POST", "/api/bookings/1/status", R"({"status":"confirmed"})", 200},
      {"POST", "/api/channels", R"({"name":"Nightly"})", 201},
      {"PUT", "/api/channels/1", R"({"name":"Roamly Plus"})", 200},
      {"PUT", "/api/settings", R"({"property_name":"Sun Hostel"})", 200},
      {"POST", "/api/room-types", R"({"name":"Suite","base_guests":2,"max_guests":2})", 201},
      {"POST", "/api/cleaning/b1", R"({"state":"dirty"})", 200},
      {"POST", "/api/bookings/1/checkin", R"({"all":true})", 200},
  };
  for (const auto& [method, target, body, status] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", method, target));
    const std::string before = dump();
    // The same request is sent twice, one byte over the limit and then exactly at it. The first
    // must leave the data as it was, and the second must change it, which shows that the body was
    // acted on and not merely read.
    EXPECT_EQ(owner().send(method, target, padded(body, DATA_BODY_LIMIT + 1)).summary(), TOO_LARGE);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(owner().send(method, target, padded(body, DATA_BODY_LIMIT)).status, status);
    EXPECT_NE(dump(), before);
  }
  // Two bookings in all, so the refused POST did not create one of its own.
  EXPECT_EQ(sql("SELECT guest_name, status FROM bookings"), "Ada Byron|confirmed\nAda|confirmed");
  EXPECT_EQ(sql("SELECT booking_id, room_id, arrive FROM booking_lines ORDER BY id"), "1|2|2030-07-01\n2|4|2030-05-10");
}

TEST_F(DataBodyTest, ALongerBodyThatIsDeclaredIsRefusedBeforeItComes) {
  // Only the headers are sent, through a plain socket. The refusal has to come from the declared
  // length, as a server that waited for the body would wait in vain.
  TcpClient client(port());
  client.send(fmt::format(
      "POST /api/bookings/1/status HTTP/1.1\r\nhost: 127.0.0.1\r\nx-vd: 1\r\ncontent-type: application/json\r\n"
      "cookie: {}\r\ncontent-length: {}\r\n\r\n",
      cookie_of(Role::Staff), DATA_BODY_LIMIT + 1));
  EXPECT_EQ(parse_reply(client.receive_all()).summary(), TOO_LARGE);
}

TEST_F(DataBodyTest, OtherRoutesKeepTheOrdinaryLimit) {
  const std::string password = R"({"current":"wrong","new":"a new password"})";
  // The ordinary limit is 64 KiB, or 65,536 bytes, and this is one more.
  EXPECT_EQ(owner().post("/api/me/password", padded(password, 65'537)).summary(), TOO_LARGE);
  // The current password is wrong, so the request may still fail; what counts is that its size is
  // not the reason.
  EXPECT_NE(owner().post("/api/me/password", padded(password, 65'536)).status, 413);
}

}  // namespace
}  // namespace vendalune::test
