// Only one process may serve a data folder, and starting the program again brings that one forward.
#pragma once

#include <functional>

#include "base/files.h"

namespace vendalune {

/// The name under which the system keeps what is shared by the starts of the program on this folder.
std::string instance_name(const Path& data_dir);

// Each operating system has its own version of the following.

/// True when this process is now the one instance: it holds the folder (base/folder_claim.h) until it ends, however it
/// ends. False when the program runs on the folder already, and has been told of this start. A failure, which names
/// the folder, when anything else holds it, or when it cannot be claimed at all; the folder is made if need be.
Result<bool> claim_instance(const Path& data_dir);

/// From now on calls `on_second_instance`, on a thread of its own, for every later start that found the claim taken.
/// A start that came between the claim and this call is not lost.
void watch_second_starts(std::function<void()> on_second_instance);

}  // namespace vendalune
