// The release manifest of the update server; docs/releasing.md describes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "update/exchange.h"

namespace vendalune {

struct Update {
  UpdateOffer offer;
  std::string url;
  std::string signature;
};

/// The update for `platform`, or nothing when the manifest's version is not newer than the running one.
Result<std::optional<Update>> read_manifest(std::string_view text, std::string_view running_version,
                                            std::string_view platform);

}  // namespace vendalune
