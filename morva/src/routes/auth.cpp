/*
 * Answers the routes that start and end a session, set the language and change or reset a
 * password. Each handler passes its gate, if it has one, reads the body and hands the work to a
 * database task. Setup and login end alike, with the user's identity as JSON and the session token
 * in a cookie. The language is kept in a cookie alone and touches no database.
 */
#include "routes/auth.h"

#include "accounts/reset.h"
#include "accounts/sign_in.h"
#include "base/fields.h"
#include "routes/cookies.h"
#include "routes/gates.h"
#include "settings/store.h"

namespace vendalune {
namespace {

Response signed_in_response(const SignIn& sign_in) {
  const JsonObject reply{{"ok", true}, {"user", identity_json(sign_in.user)}};
  return append_set_cookie(json_response(HttpStatus::Ok, reply), session_cookie(sign_in.token));
}

// `configured` is worked out from the settings at each call, so the reply follows a change of them
// without a new login.
Result<JsonObject> load_current_user(Db& db, const User& user) {
  TRY_ASSIGN(const std::string name, property_name(db));
  TRY_ASSIGN(const Settings settings, load_settings(db));
  JsonObject reply = identity_json(user);
  reply["property_name"] = name;
  reply["configured"] = is_configured(settings);
  return reply;
}

}  // namespace

Result<void> require_this_pc(const RequestContext& context) {
  if (!context.is_from_this_pc()) return refuse(HttpStatus::Forbidden, "setup_local_only");
  return {};
}

Result<Response> handle_setup(RequestContext& context) {
  // This comes before the check for the PC, so once a user exists, a caller on another device is
  // told that and not "setup_local_only". It also comes before the body is read.
  TRY(run_db_task(context, require_no_users));
  TRY(require_this_pc(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  TRY_ASSIGN(const SignIn owner, run_db_task(context, [&](Db& db) { return create_first_owner(db, body); }));
  return signed_in_response(owner);
}

Result<Response> handle_login(RequestContext& context) {
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  TRY_ASSIGN(const SignIn user,
             run_db_task(context, [&](Db& db) { return check_login(db, body, context.request.peer); }));
  return signed_in_response(user);
}

Result<Response> handle_logout(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_user(context));
  // If ending the session fails, the handler returns here and the cookie stays, so the browser is
  // not shown as signed out while its session may still exist.
  TRY_ASSIGN(Response reply, ok_reply(run_db_task(context, [&](Db& db) { return end_session(db, user); })));
  return append_set_cookie(std::move(reply), cleared_session_cookie());
}

Result<Response> handle_me(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_user(context));
  return json_reply(HttpStatus::Ok, run_db_task(context, [&](Db& db) { return load_current_user(db, user); }));
}

Result<Response> handle_set_lang(RequestContext& context) {
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  // No login is asked for, so the language can be chosen on the sign-in page too. A `lang` that is
  // missing or names no known language is a bad request.
  TRY_ASSIGN(const Lang lang, or_else(as_enum<Lang>(member(body, "lang")), bad_request()));
  const JsonObject reply{{"ok", true}, {"lang", name_of(lang)}};
  return append_set_cookie(json_response(HttpStatus::Ok, reply), language_cookie(lang));
}

Result<Response> handle_own_password(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_user(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  return ok_reply(run_db_task(context, [&](Db& db) { return verify_and_change_password(db, user, body); }));
}

Result<Response> handle_reset_owner(RequestContext& context) {
  // Stands in for the login that a locked-out owner cannot give, and is checked before the body is
  // read.
  TRY(require_this_pc(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  return ok_reply(
      run_db_task(context, [&](Db& db) { return reset_owner_with_code(db, context.state.data_dir, body); }));
}

}  // namespace vendalune
