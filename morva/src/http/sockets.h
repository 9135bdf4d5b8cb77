// Socket settings that differ between operating systems; each has its own version of these.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vendalune {

using NativeSocket = std::uintptr_t;

/// Before binding: a restart must get its port back at once, and a second program must not get to share it.
void prepare_to_listen(NativeSocket socket);

/// As far as the system lets a process raise it by itself: a desktop session allows 1024 open files, which a crowd of
/// connections would take from the database.
void raise_open_file_limit();

/// How many files and sockets the process may have open at once.
std::size_t open_file_limit();

/// A browser or an installer that we start would otherwise keep the socket open after we are gone.
void keep_from_child_processes(NativeSocket socket);

}  // namespace vendalune
