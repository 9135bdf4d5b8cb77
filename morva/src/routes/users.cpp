/*
 * Lets the owner list, create and change accounts, and renders the staff page. A handler that
 * changes something passes the owner gate, then reads the body, and only then enters run_db_write.
 * That order matters, because a request may be run again once its body has been asked for, and a
 * write made before that would be made twice. Where one account is changed, its id comes from the
 * path and not from the body.
 */
#include "routes/users.h"

#include "accounts/field_rules.h"
#include "accounts/staff.h"
#include "base/fields.h"
#include "pages/account_pages.h"
#include "routes/gates.h"

namespace vendalune {

Result<Response> handle_users(RequestContext& context) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  if (context.is_get()) {
    TRY_ASSIGN(const auto users, run_db_task(context, list_users));
    return json_response(HttpStatus::Ok, JsonObject{{"users", json_array(users, user_json)}});
  }

  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  TRY_ASSIGN(const NewUser input, read_new_user(body));
  TRY_ASSIGN(const User user,
             run_db_write(context, owner, [&](Db& db, const Actor& actor) { return create_user(db, input, actor); }));
  return json_response(HttpStatus::Created, JsonObject{{"id", user.id}});
}

// The body goes to update_user whole. Creation differs: it builds a checked NewUser before the
// write begins.
Result<Response> handle_user_update(RequestContext& context) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  TRY_ASSIGN(const User user, run_db_write(context, owner, [&](Db& db, const Actor& actor) {
               return update_user(db, context.argument.id, body, actor);
             }));
  return json_response(HttpStatus::Ok, user_json(user));
}

Result<Response> handle_user_password(RequestContext& context) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  TRY_ASSIGN(const auto password, require_text_field(body, "password"));
  // Hashing a password is slow work, so it is done before the write and not inside it. Only the
  // hash goes on from here, not the password.
  TRY_ASSIGN(const std::string password_hash, hash_new_password(password));
  return ok_reply(run_db_write(context, owner, [&](Db& db, const Actor& actor) {
    return set_user_password(db, context.argument.id, password_hash, owner.token_hash, actor);
  }));
}

Result<Response> handle_user_active(RequestContext& context) {
  TRY_ASSIGN(const SessionUser owner, require_owner(context));
  TRY_ASSIGN(const JsonObject body, read_json_body(context.request));
  // The wanted state is given outright and not toggled, so a repeated request asks for the same
  // state again.
  TRY_ASSIGN(const bool active, or_else(as_boolean(member(body, "active")), bad_request()));
  return ok_reply(run_db_write(context, owner, [&](Db& db, const Actor& actor) {
    return set_user_active(db, context.argument.id, active, actor);
  }));
}

Result<Response> handle_staff_page(RequestContext& context) {
  return serve_page(context, {Audience::Owner}, [&](Db& db, const PageContext& page) -> Result<Response> {
    TRY_ASSIGN(const auto users, list_users(db));
    return page_response(render_staff_page(page, users, has_saved_flag(context.request)));
  });
}

}  // namespace vendalune
