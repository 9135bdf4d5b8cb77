/*
 * Changes the state, note and repair mark of rooms and beds through the cleaning interface, then
 * reads the stored rows and the audit entries straight from the database. An accepted change
 * stores the row with the user who sent it, while the audit gets just the values that differ.
 * Refused requests are checked by comparing dumps.
 */
#include "base/unicode.h"
#include "support/hostel.h"

namespace vendalune::test {
namespace {

class UnitStateTest : public Hostel {
 protected:
  // Sends as the cleaner, user 3. The date picks the day for which the row in the answer is worked
  // out.
  Reply update(std::string_view unit, std::string_view body) const {
    return cleaner().post(fmt::format("/api/cleaning/{}?date=2030-05-10", unit), body);
  }
  std::string stored() const { return sql("SELECT unit, state, note, repair, updated_by FROM unit_state"); }
  std::string audit() const { return sql("SELECT user_id, action, detail FROM audit"); }
};

// "b002" is stored as "b2", and the spaces around "Lamp" are kept. The audit lists its keys in a
// fixed order, not in that of the body.
TEST_F(UnitStateTest, AChangeIsStoredAuditedAndAnsweredWithTheBoardsRow) {
  book({line("b2")});
  const Json row = update("b002", R"({"repair":true,"note":" Lamp ","state":"dirty"})").json();
  EXPECT_EQ(row.at("priority"), 1);
  EXPECT_EQ(write_json(row), write_json(cleaner().get("/api/cleaning?date=2030-05-10").json().at("units").at(0)));
  EXPECT_EQ(stored(), "b2|dirty| Lamp |1|3");
  EXPECT_EQ(audit(), R"(3|unit.state|{"unit":"b2","keys":["state","note","repair"],)"
                     R"("changes":{"state":["clean","dirty"],"note":[""," Lamp "],"repair":[false,true]}})");

  // Leaves the next change as the sole entry. Repair was already true, so that entry names the
  // state alone.
  sql("DELETE FROM audit");
  EXPECT_EQ(update("b2", R"({"state":"clean","repair":true})").json().at("priority"), 6);
  EXPECT_EQ(stored(), "b2|clean| Lamp |1|3");
  EXPECT_EQ(audit(), R"(3|unit.state|{"unit":"b2","keys":["state"],"changes":{"state":["dirty","clean"]}})");
}

// A unit without a row counts as clean, so nothing differs and nothing is audited. The row still
// records who spoke last: 3, then 2.
TEST_F(UnitStateTest, SayingWhatIsAlreadySoIsStoredButNotAudited) {
  EXPECT_EQ(update("r3", R"({"state":"clean"})").status, 200) << "a room that is off sale is cleaned too";
  EXPECT_EQ(stored(), "r3|clean||0|3");
  EXPECT_EQ(staff().post("/api/cleaning/r3", R"({"note":""})").status, 200);
  EXPECT_EQ(stored(), "r3|clean||0|2");
  EXPECT_EQ(audit(), "");
}

TEST_F(UnitStateTest, ARefusalChangesNothing) {
  // The letter takes three bytes in UTF-8. As 200 of them pass and 201 do not, the limit counts
  // characters and not bytes.
  const auto note_of = [](std::size_t length) {
    return write_json(JsonObject{{"note", to_utf8(std::u32string(length, U'가'))}});
  };
  // The second and third bodies break two rules each: a bad state is reported before a bad note,
  // and an unknown key before a bad state.
  const std::pair<std::string, std::string_view> cases[] = {
      {"{}", "state"},
      {R"({"state":"Dirty","note":5})", "state"},
      {R"({"state":null,"floor":1})", "floor"},
      {R"({"state":"dirty","note":null})", "note"},
      {note_of(201), "note"},
      {R"({"state":"dirty","repair":1})", "repair"},
  };
  const std::string before = dump();
  for (const auto& [body, field] : cases) {
    EXPECT_EQ(update("r1", body).summary(), fmt::format(R"(400 {{"error":"invalid","field":"{}"}})", field)) << body;
  }
  // r4 is a dorm, which is no unit: its beds are.
  for (const char* unit : {"r4", "r99", "b99", "x1"}) EXPECT_EQ(update(unit, "{}").status, 404) << unit;
  // The date is judged before the unit, or r99 would give 404.
  EXPECT_EQ(cleaner().post("/api/cleaning/r99?date=soon", "{}").summary(), R"(400 {"error":"invalid","field":"date"})");
  EXPECT_EQ(dump(), before);

  // Stands after the comparison of the dumps because it does change the database.
  EXPECT_EQ(update("r1", note_of(200)).status, 200);
}

}  // namespace
}  // namespace vendalune::test
