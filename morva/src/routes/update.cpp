/*
 * Tells the owner which version runs and what update is on offer, and passes on the wish to
 * install it, both through the update exchange in the shared state.
 */
#include "routes/update.h"

#include "base/build_info.h"
#include "routes/gates.h"

namespace vendalune {
namespace {

// No offer becomes a JSON null, so the status reply has its "available" key either way.
Json offer_json(const std::optional<UpdateOffer>& offer, Lang lang) {
  if (!offer) return nullptr;
  return JsonObject{{"version", offer->version}, {"note", offer->note_for(lang)}, {"date", offer->date}};
}

}  // namespace

Result<Response> handle_update_status(RequestContext& context) {
  TRY(require_owner(context));
  const auto offer = context.state.update_exchange->read_update_offer();
  return json_response(HttpStatus::Ok, JsonObject{{"current", APP_VERSION},
                                                  {"available", offer_json(offer, context.lang)},
                                                  {"can_install", context.is_from_this_pc()}});
}

Result<Response> handle_update_install(RequestContext& context) {
  TRY(require_owner(context));
  // Being the owner is not enough here. The status reply's "can_install" comes from the same test.
  if (!context.is_from_this_pc()) return refuse(HttpStatus::Forbidden, "local_only");
  UpdateExchange& exchange = *context.state.update_exchange;
  // Read afresh, since the offer that an earlier status call showed may be gone by now.
  if (!exchange.read_update_offer()) return refuse(HttpStatus::Conflict, "none");
  exchange.request_install();
  return json_response(HttpStatus::Accepted, JsonObject{{"ok", true}});
}

}  // namespace vendalune
