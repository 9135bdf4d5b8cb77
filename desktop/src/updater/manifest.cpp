#include "updater/manifest.h"

#include <algorithm>
#include <array>

#include "base/dates.h"
#include "base/text.h"
#include "base/unicode.h"

namespace vendalune {
namespace {

using VersionNumbers = std::array<std::int64_t, 3>;

Failure invalid_manifest(std::string_view part) {
  return fail("invalid manifest: " + std::string(part));
}

/// "0", or digits that do not begin with 0.
bool is_version_number(std::string_view text) {
  return is_digits(text) && (text.size() == 1 || text.front() != '0');
}

/// Identifiers joined by dots, none of them empty, of letters, digits and hyphens. Those of a pre-release that are
/// digits alone are numbers.
bool are_identifiers(std::string_view text, bool of_pre_release) {
  const auto fits = [](char c) { return is_ascii_alphanumeric(c) || c == '-'; };
  return std::ranges::all_of(split(text, '.'), [&](std::string_view identifier) {
    if (identifier.empty() || !std::ranges::all_of(identifier, fits)) return false;
    return !of_pre_release || !is_digits(identifier) || is_version_number(identifier);
  });
}

/// The numbers of a semantic version. They alone tell whether it is newer than ours, which is never a pre-release.
std::optional<VersionNumbers> version_numbers(std::string_view version) {
  const auto [precedence, build] = cut(version, '+');
  const auto [core, pre_release] = cut(precedence, '-');
  if (build && !are_identifiers(*build, false)) return std::nullopt;
  if (pre_release && !are_identifiers(*pre_release, true)) return std::nullopt;

  const auto parts = split(core, '.');
  VersionNumbers numbers{};
  if (parts.size() != numbers.size()) return std::nullopt;
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    const auto number = is_version_number(parts[index]) ? parse_id(parts[index]) : std::nullopt;
    if (!number) return std::nullopt;
    numbers.at(index) = *number;
  }
  return numbers;
}

/// The day of an RFC 3339 date-time, in the offset that it is written with.
Result<std::string> publication_date(const Json& value) {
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
    if (const auto line = as_text(entry)) text.append(text.empty() ? "• " : "\n• ").append(*line);
  }
  return text;
}

Result<UpdateOffer> read_offer(const JsonObject& manifest, std::string_view version) {
  const std::string notes(trim(as_text(member(manifest, "notes")).value_or("")));
  UpdateOffer offer{.version = std::string(version), .note_ko = notes, .note_en = notes};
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
