// Giving memory back to the system, which differs between operating systems; each has its own version of this.
#pragma once

namespace vendalune {

/// Hands the memory that the heap keeps free back to the system, so that what a crowd of connections took does not
/// stay with the program once it has gone. Takes a few milliseconds.
void return_free_memory();

}  // namespace vendalune
