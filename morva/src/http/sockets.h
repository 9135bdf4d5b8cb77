// Socket settings that differ between operating systems; each has its own version of these.
#pragma once

#include <cstdint>

namespace vendalune {

using NativeSocket = std::uintptr_t;

/// Before binding: a restart must get its port back at once, and a second program must not get to share it.
void prepare_to_listen(NativeSocket socket);

/// A browser or an installer that we start would otherwise keep the socket open after we are gone.
void keep_from_child_processes(NativeSocket socket);

}  // namespace vendalune
