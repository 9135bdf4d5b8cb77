// What a handler works with. A handler is a plain function that runs on a thread of the blocking pool and reads
// from top to bottom: gate, body, rule, reply. Whatever it refuses or fails with becomes the reply.
#pragma once

#include "accounts/sessions.h"
#include "db/transaction.h"
#include "http/replies.h"
#include "http/request.h"
#include "i18n/languages.h"
#include "routes/app_state.h"

namespace vendalune {

/// The variable part of a path.
struct PathArgument {
  std::int64_t id = 0;
  /// 'r' or 'b', where the path names a room or a bed by its key.
  char unit_kind = 0;
};

class RequestContext {
 public:
  RequestContext(AppState& app, const Request& incoming, PathArgument path_argument);

  /// The request's own connection, opened when first asked for and closed when the request ends.
  Result<Db*> connection();

  /// Who is signed in, if anyone.
  Result<std::optional<SessionUser>> session_user();

  /// Gives the session that a lookup of this request found due its full time again, and tells its token, which the
  /// reply is to set once more. For the reply that is sent only: a run on the head alone whose reply asks for the
  /// body renews nothing, and the run with the body does.
  std::optional<std::string_view> renew_due_session();

  /// Whether the request's connection has written anything. A run on the head alone that asks for the body must not
  /// have: the handler runs again from the top once the body is in.
  bool has_written() const;

  bool is_get() const { return request.method == Method::Get; }
  bool is_from_this_pc() const;

  AppState& state;
  const Request& request;
  const PathArgument argument;
  const Lang lang;

 private:
  std::optional<Db> db_;
  /// The session to renew: found due by a lookup of this request.
  std::optional<SessionUser> due_session_;
};

using Handler = Result<Response> (*)(RequestContext&);

/// Runs `work(db)` outside any transaction: for reads, and for rules that open their own.
template <class Work>
std::invoke_result_t<Work, Db&> run_db_task(RequestContext& context, Work work) {
  TRY_ASSIGN(Db * db, context.connection());
  return work(*db);
}

/// Runs `work(db, actor)` in one transaction. The clock is read once the write lock is held: a hold that ran out
/// while this request waited, and whose bed was sold meanwhile, must not be judged by an earlier time.
template <class Work>
std::invoke_result_t<Work, Db&, const Actor&> run_db_write(RequestContext& context, const User& user, Work work) {
  return run_db_task(context, [&](Db& db) {
    return run_in_transaction(db, [&] { return work(db, Actor{.id = user.id, .now = now_unix()}); });
  });
}

/// Answers with a rule's JSON, or passes its failure on.
template <class Value>
Result<Response> json_reply(HttpStatus status, Result<Value> result) {
  TRY_ASSIGN(Value value, std::move(result));
  return json_response(status, std::move(value));
}

/// Answers {"ok":true}, or passes the failure on.
Result<Response> ok_reply(Result<void> result);

}  // namespace vendalune
