/*
 * Runs the work on a POSIX thread with the requested stack size and joins it before returning, so
 * the thread can borrow the caller's function by pointer.
 */
#include "shell/stack_thread.h"

#include <pthread.h>

namespace vendalune {

bool run_on_new_thread(std::size_t stack_size, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (::pthread_attr_init(&attributes) != 0) return false;
  pthread_t thread{};
  const auto run = [](void* given) -> void* {
    (*static_cast<const std::function<void()>*>(given))();
    return nullptr;
  };
  // A refused size, such as one below PTHREAD_STACK_MIN, stops here before a thread is made.
  const bool started = ::pthread_attr_setstacksize(&attributes, stack_size) == 0 &&
                       ::pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)) == 0;
  ::pthread_attr_destroy(&attributes);
  return started && ::pthread_join(thread, nullptr) == 0;
}

}  // namespace vendalune
