#pragma once

#include <string_view>

#include "base/result.h"

namespace vendalune {

/// Checks a minisign signature of `content`, prehashed or legacy, with its trusted comment. `signature` and
/// `public_key` are the files that minisign wrote, each as one Base64 text.
Result<void> verify_signature(std::string_view content, std::string_view signature, std::string_view public_key);

}  // namespace vendalune
