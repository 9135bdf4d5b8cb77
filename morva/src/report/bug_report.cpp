/*
 * Gathers the facts that go with a user's report and joins them to the form in one JSON object.
 * read_report_diag does the work on the database handle, which may include a write, and hands over
 * a plain struct. bug_report_json then builds the report from that struct, the form and the
 * server's facts, and cannot fail. The install id, schema version and fingerprint each have a
 * fallback for damaged or absent input, so that a broken installation can still report.
 */
#include "report/bug_report.h"

#include <fmt/core.h>

#include "base/build_info.h"
#include "base/crypto.h"
#include "base/text.h"
#include "base/unicode.h"
#include "db/meta.h"
#include "db/transaction.h"
#include "settings/store.h"

namespace vendalune {
namespace {

// Each byte becomes two hexadecimal digits, so a stored id has 16 characters.
constexpr std::size_t INSTALL_ID_BYTES = 8;
constexpr std::size_t FINGERPRINT_LENGTH = 12;

/// Nothing also when the stored value is unusable.
Result<std::optional<std::string>> read_install_id(Db& db) {
  TRY_ASSIGN(auto id, meta_value(db, "install_id"));
  // An id of 15 digits, or one with capital letters, counts as unusable and is replaced by
  // ensure_install_id.
  const bool usable =
      id && id->size() == 2 * INSTALL_ID_BYTES && id->find_first_not_of("0123456789abcdef") == std::string::npos;
  return usable ? std::move(id) : std::nullopt;
}

Result<std::string> ensure_install_id(Db& db) {
  // Looking first spares the write lock, which may be the very thing that the user is reporting.
  TRY_ASSIGN(const auto known, read_install_id(db));
  if (known) return *known;

  return run_in_transaction(db, [&]() -> Result<std::string> {
    // Another connection may have stored an id between the first look and this transaction.
    // Without the second look its id would be overwritten, and one installation would report under
    // two.
    TRY_ASSIGN(const auto made_meanwhile, read_install_id(db));
    std::string id = made_meanwhile.value_or(hex_lower(random_bytes(INSTALL_ID_BYTES)));
    TRY(store_meta_value(db, "install_id", id));
    return id;
  });
}

/// A damaged version must not keep anyone from reporting it.
Result<std::int64_t> best_known_schema_version(Db& db) {
  TRY_ASSIGN(const auto stored, meta_value(db, "schema_version"));
  const auto version = stored ? parse_i64(trim(*stored)) : std::nullopt;
  // A version such as "x7" does not parse, so SQLite's own user_version is taken, or 0 if that
  // cannot be read either. A failure to read the meta value itself is still returned.
  return version ? *version : db_integer(db, "PRAGMA user_version").value_or(0);
}

JsonObject recent_error_json(const RecentError& error) {
  return {{"at", format_iso_utc(error.at)}, {"route", error.route}, {"status", error.status}, {"code", error.code}};
}

JsonObject diagnostics_json(const ReportForm& form, const ReportDbFacts& database, const ServerFacts& server) {
  // The build facts come first, so a key set below replaces one of the same name.
  JsonObject diagnostics = build_info();
  diagnostics["os"] = BUILD_OS;
  diagnostics["arch"] = BUILD_ARCH;
  diagnostics["schema_version"] = database.schema_version;
  diagnostics["sqlite"] = sqlite_version().value_or("");
  diagnostics["uptime_s"] = server.uptime.count();
  diagnostics["settings_lang"] = database.settings_lang;
  diagnostics["timezone"] = database.timezone;
  diagnostics["recent_errors"] = json_array(server.recent_errors, recent_error_json);
  diagnostics["client"] = form.client;
  return diagnostics;
}

/// Shared by the reports of one kind, from one page of one version, after the same latest failure.
std::string fingerprint(const ReportForm& form, const std::deque<RecentError>& recent_errors) {
  const std::string_view page = as_text(member(form.client, "page")).value_or("");
  // front() is the newest error and is undefined on an empty deque, hence the test before it.
  const std::string code = recent_errors.empty() ? "" : recent_errors.front().code;
  // A feature request without a page or a recent error hashes "feature||", the version and a
  // closing "|". The user's own words are not part of it, so two people who describe one failure
  // differently still share a fingerprint.
  return sha256_hex(fmt::format("{}|{}|{}|{}", name_of(form.kind), page, APP_VERSION, code))
      .substr(0, FINGERPRINT_LENGTH);
}

}  // namespace

Result<ReportDbFacts> read_report_diag(Db& db) {
  TRY_ASSIGN(std::string install_id, ensure_install_id(db));
  TRY_ASSIGN(const std::int64_t schema_version, best_known_schema_version(db));
  TRY_ASSIGN(const Settings settings, load_settings(db));
  return ReportDbFacts{.install_id = std::move(install_id),
                       .schema_version = schema_version,
                       .settings_lang = std::string(settings.text("default_lang")),
                       .timezone = std::string(settings.text("timezone"))};
}

JsonObject bug_report_json(const ReportForm& form, const ReportDbFacts& database, const ServerFacts& server) {
  JsonObject report{{"v", 1},
                    {"install_id", database.install_id},
                    {"at", format_iso_utc(server.now)},
                    {"kind", name_of(form.kind)},
                    {"severity", name_of(form.severity)},
                    {"what", form.what},
                    {"steps", form.steps},
                    {"expected", form.expected},
                    {"actual", form.actual}};
  // Contact and picture are left out when empty, while steps, expected and actual are sent even as
  // empty texts.
  if (!form.contact.empty()) report["contact"] = form.contact;
  if (!form.picture.empty()) report["picture"] = form.picture;
  report["fingerprint"] = fingerprint(form, server.recent_errors);
  report["diag"] = diagnostics_json(form, database, server);
  return report;
}

}  // namespace vendalune
