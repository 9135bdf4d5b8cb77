// The owner's list of booking sources.
#include "support/hostel.h"

namespace vendalune::test {
namespace {

using ChannelsTest = Hostel;

// Channels 1 and 2 are there from the start; deleting 2 before adding anything shows below that
// its id is given out again.
TEST_F(ChannelsTest, AreAddedChangedAndDeleted) {
  book({line("r1")}, R"({"source":"channel","channel_id":1})");
  EXPECT_EQ(owner().remove("/api/channels/2").summary(), R"(200 {"ok":true})");
  EXPECT_EQ(owner().put("/api/channels/1", R"({"name":"ROAMLY","active":false,"sort":7})").body,
            R"({"id":1,"name":"ROAMLY","active":false,"sort":7,"used":1})");
  // The name is stored trimmed, and the new channel takes id 2, which the deletion freed.
  EXPECT_EQ(owner().post("/api/channels", R"({"name":" Été "})").summary(), R"(201 {"id":2})");
  owner().post("/api/channels", R"({"name":"Moved"})");
  // Only the sort is sent, so the name and the active flag must keep their values.
  owner().put("/api/channels/3", R"({"sort":0})");

  // The list goes by sort, not id: 0, 7, 8. "Été" got 8, one past the highest sort of 7 at the
  // time it was added.
  EXPECT_EQ(cleaner().get("/api/channels").body, R"({"channels":[)"
                                                 R"({"id":3,"name":"Moved","active":true,"sort":0,"used":0},)"
                                                 R"({"id":1,"name":"ROAMLY","active":false,"sort":7,"used":1},)"
                                                 R"({"id":2,"name":"Été","active":true,"sort":8,"used":0}]})");
}

TEST_F(ChannelsTest, ARefusalChangesNothing) {
  // A cancelled booking still counts as use, so the last case cannot delete channel 1.
  set_status(book({line("r1")}, R"({"source":"channel","channel_id":1})"), "cancelled");
  // These 48 channels and the two already there make 50, the limit that "One more" runs into.
  for (int number = 3; number <= 50; ++number) {
    ASSERT_EQ(owner().post("/api/channels", fmt::format(R"({{"name":"Été {}"}})", number)).status, 201);
  }
  // The names differ only in case, accented letters included, and the refusal repeats the name as
  // it was sent.
  const std::string duplicate = R"(409 {"error":"duplicate","name":"ÉTÉ 3"})";
  const std::string not_found = R"(404 {"error":"not_found"})";
  // Bodies with two faults pin the order of the checks: a missing channel comes before a bad body,
  // a bad sort before a duplicate name, and a duplicate before the limit, since the list is
  // already full.
  const std::tuple<const char*, const char*, std::string, std::string> cases[] = {
      {"POST", "/api/channels", R"({"name":"","active":true})", refused_field("active")},
      {"POST", "/api/channels", "{}", refused_field("name")},
      {"POST", "/api/channels", write_json(JsonObject{{"name", std::string(41, 'a')}}), refused_field("name")},
      {"POST", "/api/channels", R"({"name":"ÉTÉ 3"})", duplicate},
      {"POST", "/api/channels", R"({"name":"One more"})", R"(400 {"error":"limit"})"},
      {"PUT", "/api/channels/99", R"({"id":1})", not_found},
      {"PUT", "/api/channels/1", R"({"name":"","id":1})", refused_field("id")},
      {"PUT", "/api/channels/1", R"({"sort":null,"active":1})", refused_field("active")},
      {"PUT", "/api/channels/1", R"({"name":"ÉTÉ 3","sort":1000001})", refused_field("sort")},
      {"PUT", "/api/channels/1", R"({"name":"ÉTÉ 3"})", duplicate},
      {"DELETE", "/api/channels/99", "", not_found},
      {"DELETE", "/api/channels/1", "", R"(409 {"error":"in_use"})"},
  };
  const std::string before = dump();
  for (const auto& [method, target, body, refusal] : cases) {
    EXPECT_EQ(owner().send(method, target, body).summary(), refusal) << method << " " << body;
  }
  EXPECT_EQ(dump(), before);
}

}  // namespace
}  // namespace vendalune::test
