/*
 * Serves the release notes that a user has not seen yet, records that they have been seen, and
 * tells the build and its contacts. Reading the notes marks nothing: until handle_whats_new_seen
 * has run, a reload asks for the same notes again. Both go by the id of the session user, so what
 * one user has seen is kept apart from what another has.
 */
#include "routes/news.h"

#include "base/build_info.h"
#include "base/publisher.h"
#include "news/release_notes.h"
#include "routes/gates.h"

namespace vendalune {

Result<Response> handle_whats_new(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_user(context));
  TRY_ASSIGN(const std::string seen, run_db_task(context, [&](Db& db) { return read_seen_version(db, user.id); }));
  const JsonArray versions = json_array(release_notes_since(load_release_notes(), seen),
                                        [&](const ReleaseNote& note) { return release_note_json(note, context.lang); });
  return json_response(HttpStatus::Ok, JsonObject{{"current", APP_VERSION}, {"versions", versions}});
}

Result<Response> handle_whats_new_seen(RequestContext& context) {
  TRY_ASSIGN(const SessionUser user, require_user(context));
  return ok_reply(
      run_db_write(context, user, [](Db& db, const Actor& actor) { return mark_version_seen(db, actor.id); }));
}

// Asks for neither a session nor a connection, so it also answers visitors who are not signed in.
Result<Response> handle_about(RequestContext&) {
  return json_response(HttpStatus::Ok, JsonObject{{"version", APP_VERSION},
                                                  {"commit", BUILD_COMMIT},
                                                  {"copyright", COPYRIGHT_LINE},
                                                  {"website", WEBSITE_URL},
                                                  {"contact", fmt::format("mailto:{}", CONTACT_MAIL)},
                                                  {"bugs", fmt::format("mailto:{}", BUGS_MAIL)},
                                                  {"privacy", PRIVACY_URL},
                                                  {"report", "/report"}});
}

}  // namespace vendalune
