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

ReleaseNote read_release_note(const Json& entry) {
  return {.version = std::string(entry.at("version").as_string()),
          .date = std::string(entry.at("date").as_string()),
          .lines_ko = entry.at("ko").as_array(),
          .lines_en = entry.at("en").as_array()};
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

const std::vector<ReleaseNote>& load_release_notes() {
  static const std::vector<ReleaseNote> notes = [] {
    const Json entries = parse_json(asset("release-notes.json")).value();
    std::vector<ReleaseNote> all;
    std::ranges::transform(entries.as_array(), std::back_inserter(all), read_release_note);
    return all;
  }();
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
