/*
 * Makes bug reports in two steps: one handler gathers the form, facts from the database and facts
 * of the running server into JSON, and the other writes the JSON that the page sends back to a
 * file. The second gathers nothing anew, so what the user took out stays out.
 */
#include "routes/report.h"

#include "pages/report_page.h"
#include "report/bug_report.h"
#include "report/report_file.h"
#include "routes/gates.h"
#include "settings/store.h"

namespace vendalune {
namespace {

Result<JsonObject> read_report_request(RequestContext& context) {
  // The gate comes first, so that a visitor without a session gets 401 whatever the body holds.
  TRY(require_user(context));
  return read_json_body(context.request, REPORT_BODY);
}

// The uptime comes from the steady clock, so that setting the PC's clock does not bend it; it is
// floored, so 59.9 seconds count as 59.
ServerFacts server_facts(const AppState& state) {
  return {.now = now_unix(),
          .uptime = std::chrono::floor<std::chrono::seconds>(std::chrono::steady_clock::now() - state.started),
          .recent_errors = state.recent_errors.load()};
}

}  // namespace

Result<Response> handle_report_prepare(RequestContext& context) {
  TRY_ASSIGN(const JsonObject body, read_report_request(context));
  TRY_ASSIGN(const ReportForm form, read_report_form(body));
  TRY_ASSIGN(const ReportDbFacts database, run_db_task(context, read_report_diag));
  return json_response(HttpStatus::Ok, bug_report_json(form, database, server_facts(context.state)));
}

Result<Response> handle_report_save(RequestContext& context) {
  TRY_ASSIGN(const JsonObject body, read_report_request(context));
  // Its keys are not checked: the page leaves out what the user has unticked.
  const Json& report = member(body, "report");
  if (!report.is_object()) return invalid_field("report");
  TRY_ASSIGN(const std::string name, write_report_file(context.state.data_dir / "reports", now_unix(), report));
  return json_response(HttpStatus::Ok, JsonObject{{"file", name}});
}

Result<Response> handle_report_page(RequestContext& context) {
  return serve_page(context, {}, [](Db& db, const PageContext& page) -> Result<Response> {
    TRY_ASSIGN(const Settings settings, load_settings(db));
    return page_response(render_report_page(page, settings.text("report_url")));
  });
}

}  // namespace vendalune
