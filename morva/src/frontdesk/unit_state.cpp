/*
 * Reads and writes the state of units in the `unit_state` table. A change goes through
 * apply_changes, store_unit_state and audit_changes in that order, and TRY leaves at the first
 * failure. The row is already written when auditing fails, so only the caller's transaction can
 * undo it. While change_unit_state replaces the row from a state that the caller has read,
 * mark_unit_dirty works without reading and writes no audit entry.
 */
#include "frontdesk/unit_state.h"

#include "base/fields.h"
#include "base/unicode.h"
#include "settings/audit.h"

namespace vendalune {
namespace {

constexpr std::size_t MAX_NOTE_LENGTH = 200;

// The limit is in characters, not bytes: 200 accented letters pass, though they take more than 200
// bytes in UTF-8.
std::optional<std::string_view> as_note(const Json& value) {
  const auto note = as_text(value);
  return note && character_count(*note) <= MAX_NOTE_LENGTH ? note : std::nullopt;
}

// Works on its own copy of the unit, so change_unit_state still has the old state to audit
// against.
Result<UnitState> apply_changes(UnitState unit, const JsonObject& body) {
  TRY(require_known_keys(body, {"state", "note", "repair"}));
  // An empty body would change nothing, yet the row would get a new time and person.
  if (body.empty()) return invalid_field("state");
  TRY(read_field(body, "state", unit.state, as_enum<Cleanliness>));
  TRY(read_field(body, "note", unit.note, as_note));
  TRY(read_field(body, "repair", unit.repair, as_boolean));
  return unit;
}

JsonObject unit_state_json(const UnitState& unit) {
  return {{"state", name_of(unit.state)}, {"note", unit.note}, {"repair", unit.repair}};
}

Result<void> audit_changes(Db& db, const UnitKey& unit, const JsonObject& before, const JsonObject& after,
                           const Actor& actor) {
  const auto changes = describe_changes(before, after);
  if (!changes) return {};
  JsonObject detail{{"unit", unit}};
  detail.insert(changes->begin(), changes->end());
  return audit_log(db, actor.now, actor.id, "unit.state", detail);
}

// Replaces an existing row whole, so whatever `unit` leaves at its default overwrites what was
// stored.
Result<void> store_unit_state(Db& db, const UnitKey& key, const UnitState& unit, const Actor& actor) {
  TRY(db_execute(db,
                 "INSERT OR REPLACE INTO unit_state(unit,state,note,repair,updated_at,updated_by) VALUES(?,?,?,?,?,?)",
                 {key, unit.state, unit.note, unit.repair, actor.now, actor.id}));
  return {};
}

}  // namespace

UnitState UnitStates::of(const UnitKey& unit) const {
  const auto found = stored.find(unit);
  return found != stored.end() ? found->second : UnitState();
}

Result<UnitStates> load_unit_states(Db& db) {
  UnitStates states;
  TRY(db_for_each(db, "SELECT unit, state, note, repair FROM unit_state", {}, [&](const Row& row) {
    states.stored[row.text(0)] = {
        .state = row.choice(1, Cleanliness::Clean), .note = row.text(2), .repair = row.flag(3)};
  }));
  return states;
}

Result<UnitState> change_unit_state(Db& db, const UnitKey& unit, const UnitState& before, const JsonObject& body,
                                    const Actor& actor) {
  TRY_ASSIGN(UnitState after, apply_changes(before, body));
  // Also when nothing differs: the row then tells who looked at the unit last.
  TRY(store_unit_state(db, unit, after, actor));
  TRY(audit_changes(db, unit, unit_state_json(before), unit_state_json(after), actor));
  return after;
}

Result<void> mark_unit_dirty(Db& db, const UnitKey& unit, const Actor& actor) {
  TRY_ASSIGN(const std::int64_t changed,
             db_execute(db, "UPDATE unit_state SET state = ?, updated_at = ?, updated_by = ? WHERE unit = ?",
                        {Cleanliness::Dirty, actor.now, actor.id, unit}));
  // A row that was dirty already counts as changed too. Zero means that the unit has no row, so
  // inserting one with the default note and repair flag loses nothing.
  if (changed > 0) return {};
  return store_unit_state(db, unit, {.state = Cleanliness::Dirty}, actor);
}

}  // namespace vendalune
