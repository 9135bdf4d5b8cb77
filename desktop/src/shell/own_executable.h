#pragma once

#include "base/files.h"

namespace vendalune {

/// The file that this process was started from. Each operating system has its own version.
Result<Path> own_executable();

}  // namespace vendalune
