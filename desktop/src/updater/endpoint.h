#pragma once

#include <optional>
#include <string>

namespace vendalune {

/// The address of the release manifest: `replacement` when it is a valid URL that begins with "https://", else the one
/// that was built in.
std::string update_endpoint(const std::optional<std::string>& replacement);

}  // namespace vendalune
