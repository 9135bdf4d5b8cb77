#include "routes/booking_pages.h"

namespace vendalune {

Result<Response> serve_booking_page(RequestContext& context, PageAccess access,
                                    const std::function<Result<Response>(Db&, const BookingPageContext&)>& answer) {
  return serve_page(context, access, [&](Db& db, const PageContext& page) -> Result<Response> {
    TRY_ASSIGN(Settings settings, load_settings(db));
    return answer(db, {page, std::move(settings)});
  });
}

}  // namespace vendalune
