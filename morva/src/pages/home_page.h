#pragma once

#include "pages/layout.h"
#include "update/exchange.h"

namespace vendalune {

/// How far the owner has come with setting the property up.
struct StartCounts {
  bool configured = false;
  std::int64_t rooms = 0;
  std::int64_t users = 0;
};

/// What only an owner's home page shows.
struct OwnerCards {
  StartCounts counts;
  std::optional<UpdateOffer> offer;
  /// An update can be installed only from the PC itself.
  bool on_this_pc = false;
};

Html render_home_page(const PageContext& page, const std::optional<OwnerCards>& cards);

}  // namespace vendalune
