/*
 * Answers the JSON calls for settings, country presets and the audit trail, and renders the page
 * that shows settings and audit together. A failed gate, parse or database task leaves a handler
 * early through TRY. Saving is the one path that writes: it holds the shared connect origin while
 * the database write runs, so the content security policy that the middleware builds from that
 * origin changes together with the stored settings.
 */
#include "routes/settings.h"

#include "base/query.h"
#include "pages/settings_page.h"
#include "report/origin.h"
#include "routes/gates.h"
#include "settings/audit.h"
#include "settings/presets.h"
#include "settings/update.h"

namespace vendalune {
namespace {

constexpr std::int64_t USUAL_AUDIT_ROWS = 50;
constexpr std::int64_t MAX_AUDIT_ROWS = 200;

Result<Response> save_settings(RequestContext& context) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  // Read before the origin is held, since every reply waits while it is.
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request, DATA_BODY));

  // If the write fails, the lambda returns before the assignment below, and the old origin stays
  // in force.
  return context.state.connect_origin.update([&](std::optional<std::string>& origin) -> Result<Response> {
    TRY_ASSIGN(const SavedSettings saved, run_db_write(context, owner, [&](Db& db, const Actor& actor) {
                 return update_settings(db, body, actor);
               }));
    // Taken from the settings that the write returned, not from the request body.
    origin = report_origin(saved.settings.text("report_url"));
    return json_response(HttpStatus::Ok, settings_json(saved.settings, saved.property_name));
  });
}

// The limit starts at 50, which stands unless the query gives another. Values out of range are
// refused, not clamped: 200 passes, 0 and 201 are an invalid field.
Result<std::int64_t> read_audit_limit(const Request& request) {
  std::int64_t limit = USUAL_AUDIT_ROWS;
  TRY(read_param(split_query(request.query), "limit", limit, parse_id));
  if (limit < 1 || limit > MAX_AUDIT_ROWS) return invalid_field("limit");
  return limit;
}

}  // namespace

Result<Response> handle_settings(RequestContext& context) {
  // The route table lets only GET and PUT through, so anything else here is a save.
  if (!context.is_get()) return save_settings(context);

  TRY(require_user(context));
  TRY_ASSIGN(const Settings settings, run_db_task(context, load_settings));
  TRY_ASSIGN(const std::string name, run_db_task(context, property_name));
  return json_response(HttpStatus::Ok, settings_json(settings, name));
}

Result<Response> handle_country_presets(RequestContext& context) {
  TRY(require_user(context));
  return json_response(HttpStatus::Ok, country_presets());
}

Result<Response> handle_audit(RequestContext& context) {
  TRY(require_owner(context));
  TRY_ASSIGN(const std::int64_t limit, read_audit_limit(context.request));
  TRY_ASSIGN(const auto rows, run_db_task(context, [&](Db& db) { return audit_list(db, limit); }));
  return json_response(HttpStatus::Ok, json_array(rows, audit_row_json));
}

Result<Response> handle_settings_page(RequestContext& context) {
  return serve_page(context, {Audience::Owner}, [&](Db& db, const PageContext& page) -> Result<Response> {
    TRY_ASSIGN(const Settings settings, load_settings(db));
    TRY_ASSIGN(const auto audit, audit_list(db, USUAL_AUDIT_ROWS));
    return page_response(render_settings_page(page, settings, read_backup_folder(context.state.data_dir), audit));
  });
}

}  // namespace vendalune
