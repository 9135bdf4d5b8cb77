#include "news/release_notes.h"

#include <algorithm>
#include <charconv>

#include "base/assets.h"
#include "base/build_info.h"
#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

std::uint64_t parse_version_part(std::string_view part) {
  if (part.starts_with('+')) part.remove_prefix(1);
  std::uint64_t number = 0;
  // A number that is too large leaves the 0.
  if (is_digits(part)) std::from_chars(part.data(), part.data() + part.size(), number);
  return number;
}

/// Without its trailing zeros, so that equal versions are equal lists.
std::vector<std::uint64_t> parse_version(std::string_view version) {
  std::vector<std::uint64_t> numbers;
  for (const std::string_view part : split(version, '.')) numbers.push_back(parse_version_part(trim(part)));
  while (!numbers.empty() && numbers.back() == 0) numbers.pop_back();
  return numbers;
}

/// Entries are taken as they are written, and one without a version is left out.
std::optional<ReleaseNote> read_release_note(const Json& entry) {
  const JsonObject* fields = entry.if_object();
  if (!fields) return std::nullopt;
  const std::string_view version = as_text(member(*fields, "version")).value_or("");
  if (version.empty()) return std::nullopt;
  const auto lines = [&](std::string_view key) {
    const Json* found = fields->if_contains(key);
    return found ? Json(*found) : Json(JsonArray());
  };
  return ReleaseNote{.version = std::string(version),
                     .date = Json(member(*fields, "date")),
                     .lines_ko = lines("ko"),
                     .lines_en = lines("en")};
}

bool is_unseen_note(const ReleaseNote& note, std::string_view seen) {
  const auto against_program = compare_versions(note.version, APP_VERSION);
  if (seen.empty()) return std::is_eq(against_program);
  return std::is_lteq(against_program) && std::is_gt(compare_versions(note.version, seen));
}

}  // namespace

std::strong_ordering compare_versions(std::string_view left, std::string_view right) {
  return parse_version(left) <=> parse_version(right);
}

std::vector<ReleaseNote> read_release_notes(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto entries = parse_json(text);
  std::vector<ReleaseNote> notes;
  if (!entries || !entries->is_array()) return notes;
  for (const Json& entry : entries->get_array()) {
    if (auto note = read_release_note(entry)) notes.push_back(std::move(*note));
  }
  return notes;
}

const std::vector<ReleaseNote>& load_release_notes() {
  static const std::vector<ReleaseNote> notes = read_release_notes(asset("release-notes.json"));
  return notes;
}

std::vector<ReleaseNote> release_notes_since(std::vector<ReleaseNote> notes, std::string_view seen) {
  std::erase_if(notes, [seen](const ReleaseNote& note) { return !is_unseen_note(note, trim(seen)); });
  std::ranges::stable_sort(notes, [](const ReleaseNote& left, const ReleaseNote& right) {
    return std::is_gt(compare_versions(left.version, right.version));
  });
  return notes;
}

JsonObject release_note_json(const ReleaseNote& note, Lang lang) {
  return {{"version", note.version}, {"date", note.date}, {"lines", lang == Lang::Ko ? note.lines_ko : note.lines_en}};
}

Result<std::string> read_seen_version(Db& db, UserId user) {
  TRY_ASSIGN(const auto row, db_first_row(db, "SELECT seen_version FROM users WHERE id = ?", {user}));
  return row ? row->text(0) : "";
}

Result<void> mark_version_seen(Db& db, UserId user) {
  TRY(db_execute(db, "UPDATE users SET seen_version = ? WHERE id = ?", {APP_VERSION, user}));
  return {};
}

}  // namespace vendalune
