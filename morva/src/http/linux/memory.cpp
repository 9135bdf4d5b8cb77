#include "http/memory.h"

#include <malloc.h>

namespace vendalune {

// The allocator keeps what was freed in the arenas of the threads that used it, and gives back on its own only
// what lies at the top of the main heap.
void return_free_memory() {
  malloc_trim(0);
}

}  // namespace vendalune
