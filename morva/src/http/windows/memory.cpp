/*
 * Asks the C runtime to release unused heap memory to Windows.
 */
#include "http/memory.h"

#include <malloc.h>

namespace vendalune {

void return_free_memory() {
  _heapmin();
}

}  // namespace vendalune
