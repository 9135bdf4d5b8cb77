// Putting a download in place of this program. Each operating system has its own version of these functions.
#pragma once

#include <string_view>

#include "base/result.h"

namespace vendalune {

/// This system's key under "platforms" in the release manifest.
std::string_view update_platform();

/// Takes a download whose signature was verified, once the server has stopped. On Windows that is an installer: it is
/// started passively, and the process ends with exit code 0. On Linux it is the new executable, which is swapped in.
/// A failure leaves the installed program as it was.
Result<void> install_download(std::string_view download);

/// Starts the installed program, with its window, in place of this process. Later starts are first told that this
/// program is ending (shell/single_instance.h), and then its claim is given up for the program that follows.
[[noreturn]] void restart_program();

/// Where `restart_program` keeps the process, has the processes that the program before it started reaped as they end;
/// nothing else would wait for them. Called first in `main`, before the program starts a process of its own.
void reap_children_of_replaced_program();

}  // namespace vendalune
