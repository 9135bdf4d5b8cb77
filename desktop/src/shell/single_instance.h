// Only one process may serve a data folder.
#pragma once

#include <functional>

#include "base/files.h"

namespace vendalune {

/// The name under which the system keeps the claim on this folder.
std::string instance_name(const Path& data_dir);

// Each operating system has its own version of the following.

/// True when this process is now the one instance; it stays so until it ends, however it ends. False when another is
/// running, which has then been told of this start. The folder need not exist, and is not touched.
bool claim_instance(const Path& data_dir);

/// From now on calls `on_second_instance`, on a thread of its own, for every later start that found the claim taken.
/// A start that came between the claim and this call is not lost.
void watch_second_starts(std::function<void()> on_second_instance);

}  // namespace vendalune
