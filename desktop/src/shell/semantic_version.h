// Versions of this program are semantic versions: MAJOR.MINOR.PATCH, with an optional pre-release after "-" and
// build information after "+".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vendalune {

using VersionNumbers = std::array<std::int64_t, 3>;

/// The three numbers of a semantic version, which alone tell whether one release is newer than another; nothing for a
/// text that is not one, such as "00.2.5", "0.2.5-" or "0.2.5-beta..1". Safe on any thread.
std::optional<VersionNumbers> version_numbers(std::string_view version);

}  // namespace vendalune
