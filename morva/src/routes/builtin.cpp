/*
 * Answers the health check and the static assets without opening a database connection, which
 * suits the listener's thread. Asset names are built from the request path plus a folder chosen by
 * its ending, so "/app.js" is looked up as "scripts/app.js".
 */
#include "routes/builtin.h"

#include "base/assets.h"
#include "base/build_info.h"

namespace vendalune {
namespace {

Response asset_response(std::string_view content_type, const std::string& name) {
  return static_response(HttpStatus::Ok, content_type, Caching::Allowed, asset(name));
}

Response png_response(const std::string& path) {
  return asset_response("image/png", "icons" + path);
}

}  // namespace

Result<Response> handle_health(RequestContext& context) {
  const auto& lock = context.state.upgrade_lock;
  JsonObject reply = build_info();
  // `ok` and the status both follow from the lock: a locked server says false with 503 and gives
  // the reason, an unlocked one says true with 200 and gives the SQLite version, or an empty text
  // if that cannot be read.
  reply["ok"] = !lock;
  if (lock) {
    reply["locked"] = name_of(lock->reason);
  } else {
    reply["sqlite"] = sqlite_version().value_or("");
  }
  return json_response(lock ? HttpStatus::Unavailable : HttpStatus::Ok, reply);
}

Result<Response> serve_static_asset(RequestContext& context) {
  const std::string& path = context.request.path;
  if (path.ends_with(".js")) return asset_response("text/javascript; charset=utf-8", "scripts" + path);
  if (path.ends_with(".css")) return asset_response("text/css; charset=utf-8", "styles" + path);
  if (path == "/manifest.webmanifest") return asset_response("application/manifest+json", path.substr(1));
  if (path == "/favicon.ico") return png_response("/icon-192.png");
  // Matches by prefix, so a variant such as "/apple-touch-icon-120x120.png" gets the same one
  // icon.
  if (path.starts_with("/apple-touch-icon")) return png_response("/apple-touch-icon.png");
  return png_response(path);
}

}  // namespace vendalune
