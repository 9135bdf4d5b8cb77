// The claim is the folder's lock. A later start sets an event, which the program makes once it holds the claim, in
// the namespace of the user's session: no other account can make that name, or take a start's word there.
#include "shell/single_instance.h"

#include <thread>

#include "base/folder_claim.h"
#include "base/windows/win32.h"
#include "shell/windows/instance_claim.h"

namespace vendalune {
namespace {

std::optional<FolderClaim> claim;
OwnedHandle second_start;

std::wstring event_name(const Path& data_dir) {
  return LR"(Local\)" + to_utf16(instance_name(data_dir)) + L".started";
}

}  // namespace

Result<bool> claim_instance(const Path& data_dir) {
  TRY_ASSIGN(claim, claim_folder(data_dir));
  if (claim) {
    second_start.reset(CreateEventW(nullptr, FALSE, FALSE, event_name(data_dir).c_str()));
    return true;
  }

  // The event is missing when the program that holds the folder is not this one, or runs in another session.
  const OwnedHandle running(OpenEventW(EVENT_MODIFY_STATE, FALSE, event_name(data_dir).c_str()));
  if (!running) return fail(folder_in_use(data_dir));
  // Only the process that the user has just started may bring a window to the front, or pass that right on.
  AllowSetForegroundWindow(ASFW_ANY);
  SetEvent(running.get());
  return false;
}

void release_instance() {
  claim.reset();
}

void watch_second_starts(std::function<void()> on_second_instance) {
  if (!second_start) return;
  std::thread([on_second_instance = std::move(on_second_instance)] {
    while (WaitForSingleObject(second_start.get(), INFINITE) == WAIT_OBJECT_0) on_second_instance();
  }).detach();
}

}  // namespace vendalune
