// Work that needs a deeper stack than a thread gets by default. Safe on any thread.
#pragma once

#include <cstddef>
#include <functional>

#include "base/result.h"

namespace vendalune {

/// Runs `work` on a new thread with a stack of `stack_size` bytes, and returns once that thread has ended. A failure
/// when no such thread can be made ("unable to create thread with 8MiB stack"), or with the text of what `work`
/// threw.
Result<void> run_with_stack(std::size_t stack_size, const std::function<void()>& work);

// Each operating system has its own version of the following.

/// Runs `work`, which throws nothing, as `run_with_stack` does; false when the thread cannot be made.
bool run_on_new_thread(std::size_t stack_size, const std::function<void()>& work);

}  // namespace vendalune
