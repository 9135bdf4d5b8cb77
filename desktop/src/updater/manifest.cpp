/*
 * Turns the manifest's JSON into an `Update`, or into nothing when the release is not newer. The
 * version is judged before anything else, so a manifest that is not newer is never faulted for its
 * download entry, signature or date. After that, the first part that cannot be read ends the
 * reading with a fault that names it.
 */
#include "updater/manifest.h"

#include <algorithm>

#include "base/dates.h"
#include "base/text.h"
#include "base/unicode.h"
#include "shell/semantic_version.h"

namespace vendalune {
namespace {

Failure invalid_manifest(std::string_view part) {
  return fail("invalid manifest: " + std::string(part));
}

/// The day of an RFC 3339 date-time, in the offset that it is written with.
Result<std::string> publication_date(const Json& value) {
  // A null date is allowed and gives an empty text. A value that is not text is read as "", and so
  // meets the same check as a malformed date.
  if (value.is_null()) return "";
  TRY_ASSIGN(const std::string_view date,
             or_else(rfc3339_date(as_text(value).value_or("")), invalid_manifest("pub_date")));
  return std::string(date);
}

/// A bullet line for each text in the array under the language's code.
std::string format_release_notes(const Json& notes, std::string_view language) {
  const JsonArray* lines = notes.is_object() ? member(notes.get_object(), language).if_array() : nullptr;
  if (!lines) return "";
  std::string text;
  for (const Json& entry : *lines) {
    // The line break goes before each bullet but the first, so "A" and "B" give "• A\n• B" with no
    // break at the end. Entries that are not text are skipped.
    if (const auto line = as_text(entry)) text.append(text.empty() ? "• " : "\n• ").append(*line);
  }
  return text;
}

Result<UpdateOffer> read_offer(const JsonObject& manifest, std::string_view version) {
  const std::string notes(trim(as_text(member(manifest, "notes")).value_or("")));
  UpdateOffer offer{.version = std::string(version), .note_ko = notes, .note_en = notes};
  // The notes are a string that may itself hold JSON: {"ko": ["가"], "en": ["A"]} gives each
  // language its own list, and a language without an array gets empty notes. Notes that do not
  // parse stay as plain text for both.
  if (const auto by_language = parse_json(notes)) {
    offer.note_ko = format_release_notes(*by_language, "ko");
    offer.note_en = format_release_notes(*by_language, "en");
  }
  TRY_ASSIGN(offer.date, publication_date(member(manifest, "pub_date")));
  return offer;
}

/// A manifest without "platforms" names its one download at the top level.
const JsonObject* download_entry(const JsonObject& manifest, std::string_view platform) {
  const JsonObject* platforms = member(manifest, "platforms").if_object();
  // Once "platforms" is an object, a platform that it lacks gives null; the top level is no
  // fallback then.
  return platforms ? member(*platforms, platform).if_object() : &manifest;
}

}  // namespace

Result<std::optional<Update>> read_manifest(std::string_view text, std::string_view running_version,
                                            std::string_view platform) {
  const auto parsed = parse_json(text);
  if (!parsed || !parsed->is_object()) return invalid_manifest("not a JSON object");
  const JsonObject& manifest = parsed->get_object();

  const std::string_view version = as_text(member(manifest, "version")).value_or("");
  TRY_ASSIGN(const VersionNumbers numbers, or_else(version_numbers(version), invalid_manifest("version")));
  // An equal version is no update either. A running version that cannot be read is an empty
  // optional, which compares as less than every value, so the manifest's version then counts as
  // newer.
  if (numbers <= version_numbers(running_version)) return std::nullopt;

  const JsonObject* entry = download_entry(manifest, platform);
  if (!entry) return fail("the manifest has no entry for " + std::string(platform));
  Update update;
  TRY_ASSIGN(update.url, or_else(as_text(member(*entry, "url")), invalid_manifest("url")));
  TRY_ASSIGN(update.signature, or_else(as_text(member(*entry, "signature")), invalid_manifest("signature")));
  TRY_ASSIGN(update.offer, read_offer(manifest, version));
  return update;
}

}  // namespace vendalune
