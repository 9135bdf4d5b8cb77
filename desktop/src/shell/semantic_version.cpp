#include "shell/semantic_version.h"

#include <algorithm>

#include "base/text.h"

namespace vendalune {
namespace {

/// "0", or digits that do not begin with 0.
bool is_version_number(std::string_view text) {
  return is_digits(text) && (text.size() == 1 || text.front() != '0');
}

/// Identifiers joined by dots, none of them empty, of letters, digits and hyphens. Those of a pre-release that are
/// digits alone are numbers.
bool are_identifiers(std::string_view text, bool of_pre_release) {
  const auto fits = [](char c) { return is_ascii_alphanumeric(c) || c == '-'; };
  return std::ranges::all_of(split(text, '.'), [&](std::string_view identifier) {
    if (identifier.empty() || !std::ranges::all_of(identifier, fits)) return false;
    return !of_pre_release || !is_digits(identifier) || is_version_number(identifier);
  });
}

}  // namespace

std::optional<VersionNumbers> version_numbers(std::string_view version) {
  const auto [precedence, build] = cut(version, '+');
  const auto [core, pre_release] = cut(precedence, '-');
  if (build && !are_identifiers(*build, false)) return std::nullopt;
  if (pre_release && !are_identifiers(*pre_release, true)) return std::nullopt;

  const auto parts = split(core, '.');
  VersionNumbers numbers{};
  if (parts.size() != numbers.size()) return std::nullopt;
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    const auto number = is_version_number(parts[index]) ? parse_id(parts[index]) : std::nullopt;
    if (!number) return std::nullopt;
    numbers.at(index) = *number;
  }
  return numbers;
}

}  // namespace vendalune
