#include "shell/stack_thread.h"

#include "base/windows/win32.h"

namespace vendalune {

bool run_on_new_thread(std::size_t stack_size, const std::function<void()>& work) {
  const auto run = [](void* given) -> DWORD {
    (*static_cast<const std::function<void()>*>(given))();
    return 0;
  };
  // Reserved rather than committed, as the main thread's stack is.
  const OwnedHandle thread(CreateThread(nullptr, stack_size, run, const_cast<std::function<void()>*>(&work),
                                        STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  return thread && WaitForSingleObject(thread.get(), INFINITE) == WAIT_OBJECT_0;
}

}  // namespace vendalune
