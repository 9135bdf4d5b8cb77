// The release notes that the program carries, from assets/release-notes.json, and how far each user has read them.
#pragma once

#include <compare>

#include "base/actor.h"
#include "db/db.h"
#include "i18n/languages.h"

namespace vendalune {

struct ReleaseNote {
  std::string version;
  /// As written, "YYYY-MM-DD"; null when the entry has none.
  Json date;
  /// Arrays of texts, as they are written.
  Json lines_ko = JsonArray();
  /// For every language but Korean.
  Json lines_en = JsonArray();
};

/// Number by number. A part that is missing or no number counts as 0, so "1.0-rc" equals "1": too lenient to decide
/// on an update with.
std::strong_ordering compare_versions(std::string_view left, std::string_view right);

/// The entries of a notes file that have a version. A file that cannot be read holds none.
std::vector<ReleaseNote> read_release_notes(std::string_view text);

/// Read when first asked for; safe on any thread.
const std::vector<ReleaseNote>& load_release_notes();

/// The notes after version `seen` and up to this program's, newest first. Whoever has seen none gets only this
/// version's, not the whole history.
std::vector<ReleaseNote> release_notes_since(std::vector<ReleaseNote> notes, std::string_view seen);

/// {"version","date","lines"}
JsonObject release_note_json(const ReleaseNote& note, Lang lang);

Result<std::string> read_seen_version(Db& db, UserId user);
/// Stores this program's version.
Result<void> mark_version_seen(Db& db, UserId user);

}  // namespace vendalune
