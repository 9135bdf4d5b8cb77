/*
 * Serves the pages for getting in and those that are open to every signed-in user. Whether the
 * database has users decides the way in: without one the login and reset pages lead to "/setup",
 * with one the setup page leads to "/". The login and setup pages test this the same way, and so
 * do not send a browser back and forth between them. The signed-in pages leave the session check
 * to serve_page and only gather what their own page shows.
 */
#include "routes/pages.h"

#include "accounts/reset.h"
#include "pages/account_pages.h"
#include "pages/connect_page.h"
#include "pages/home_page.h"
#include "pages/visitor_pages.h"
#include "rooms/store.h"
#include "routes/auth.h"
#include "routes/gates.h"
#include "settings/store.h"

namespace vendalune {
namespace {

Result<StartCounts> load_start_counts(Db& db) {
  TRY_ASSIGN(const Settings settings, load_settings(db));
  TRY_ASSIGN(const std::int64_t rooms, count_rooms(db));
  TRY_ASSIGN(const std::int64_t users, count_users(db));
  return StartCounts{.configured = is_configured(settings), .rooms = rooms, .users = users};
}

}  // namespace

Result<Response> handle_setup_page(RequestContext& context) {
  TRY_ASSIGN(const bool set_up, run_db_task(context, db_has_users));
  // Tested before the PC: once a user exists, a browser on any machine is sent on to "/", and only
  // the first setup is bound to this PC.
  if (set_up) return redirect_to("/");
  TRY(require_this_pc(context));
  return page_response(render_setup_page(context.lang));
}

Result<Response> handle_login_page(RequestContext& context) {
  TRY_ASSIGN(const bool set_up, run_db_task(context, db_has_users));
  if (!set_up) return redirect_to("/setup");
  TRY_ASSIGN(const auto user, context.session_user());
  if (user) return redirect_to("/");
  TRY_ASSIGN(const std::string name, run_db_task(context, property_name));
  return page_response(render_login_page(context.lang, name));
}

Result<Response> handle_reset_owner_page(RequestContext& context) {
  // Refused with a page of its own rather than a failure, before this handler asks the database
  // for anything.
  if (!context.is_from_this_pc()) return html_response(HttpStatus::Forbidden, render_reset_refused_page(context.lang));
  return run_db_task(context, [&](Db& db) -> Result<Response> {
    TRY_ASSIGN(const bool set_up, db_has_users(db));
    if (!set_up) return redirect_to("/setup");
    TRY_ASSIGN(const std::string name, property_name(db));
    // Runs on each visit that gets this far. The page is handed the path that this returns, not a
    // code.
    TRY_ASSIGN(const Path code_file, issue_reset_code(db, context.state.data_dir));
    return page_response(render_reset_page(context.lang, name, code_file));
  });
}

Result<Response> handle_home_page(RequestContext& context) {
  return serve_page(context, {}, [&](Db& db, const PageContext& page) -> Result<Response> {
    // The counts and the update offer are read for the owner only; the other roles get no cards.
    if (page.user.role != Role::Owner) return page_response(render_home_page(page, std::nullopt));
    TRY_ASSIGN(const StartCounts counts, load_start_counts(db));
    const OwnerCards cards{.counts = counts,
                           .offer = context.state.update_exchange->read_update_offer(),
                           .on_this_pc = context.is_from_this_pc()};
    return page_response(render_home_page(page, cards));
  });
}

Result<Response> handle_connect_page(RequestContext& context) {
  return serve_page(context, {}, [&](Db&, const PageContext& page) {
    return page_response(render_connect_page(page.lang, context.state.lan_addrs));
  });
}

Result<Response> handle_account_page(RequestContext& context) {
  return serve_page(context, {}, [](Db&, const PageContext& page) { return page_response(render_account_page(page)); });
}

Result<Response> handle_look_page(RequestContext& context) {
  return serve_page(context, {}, [](Db&, const PageContext& page) { return page_response(render_look_page(page)); });
}

}  // namespace vendalune
