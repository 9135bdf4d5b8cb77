/*
 * Catches what the work throws inside the new thread, where an escaping exception would end the
 * process, and hands its text back as a failure.
 */
#include "shell/stack_thread.h"

#include <fmt/core.h>

#include <exception>
#include <optional>

namespace vendalune {

Result<void> run_with_stack(std::size_t stack_size, const std::function<void()>& work) {
  std::optional<std::string> thrown;
  const bool ran = run_on_new_thread(stack_size, [&] {
    try {
      work();
    } catch (const std::exception& exception) {
      thrown = exception.what();
    } catch (...) {
      thrown = "an exception of unknown type";
    }
  });
  // Shifting by 20 turns bytes into whole MiB: 8388608 gives 8.
  if (!ran) return fail(fmt::format("unable to create thread with {}MiB stack", stack_size >> 20));
  if (thrown) return fail(*thrown);
  return {};
}

}  // namespace vendalune
