// The claim is the folder's lock. The program that holds it makes, in the namespace of the user's session, where no
// other account can make a name, a semaphore at which later starts knock, one with which it answers each, and an
// event that it sets for a start that knocked while it quits.
#include "shell/single_instance.h"

#include <climits>
#include <thread>

#include "base/windows/win32.h"
#include "shell/windows/instance_claim.h"

namespace vendalune {
namespace {

/// The program answers from a thread that waits for nothing else, so only a frozen one keeps a start waiting this long.
constexpr DWORD ANSWER_WAIT_MS = 10'000;

std::optional<FolderClaim> claim;

std::wstring object_name(const Path& data_dir, std::wstring_view what) {
  return LR"(Local\)" + to_utf16(instance_name(data_dir)) + L"." + std::wstring(what);
}

struct Door {
  OwnedHandle knocks;
  OwnedHandle answers;
  OwnedHandle ending;

  explicit operator bool() const { return knocks && answers && ending; }
};

}  // namespace

void open_door(FolderClaim held, const Path& data_dir, std::function<bool()> take_start) {
  claim = std::move(held);
  // Never released, so that the names stay for as long as this process lives.
  static Door door;
  door.knocks.reset(CreateSemaphoreW(nullptr, 0, LONG_MAX, object_name(data_dir, L"knocks").c_str()));
  door.answers.reset(CreateSemaphoreW(nullptr, 0, LONG_MAX, object_name(data_dir, L"answers").c_str()));
  door.ending.reset(CreateEventW(nullptr, /*bManualReset=*/TRUE, FALSE, object_name(data_dir, L"ending").c_str()));
  if (!door) return;
  // A start that still held the names of the program before this one keeps them alive, as that program left them.
  ResetEvent(door.ending.get());
  std::thread([take_start = std::move(take_start)] {
    while (WaitForSingleObject(door.knocks.get(), INFINITE) == WAIT_OBJECT_0) {
      if (take_start()) {
        ReleaseSemaphore(door.answers.get(), 1, nullptr);
      } else {
        SetEvent(door.ending.get());
      }
    }
  }).detach();
}

Knock knock(const Path& data_dir) {
  // The names are missing when the program that holds the folder is not this one, or runs in another session; or for
  // a moment after it claimed the folder.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Door door{
        .knocks = OwnedHandle(OpenSemaphoreW(SEMAPHORE_MODIFY_STATE, FALSE, object_name(data_dir, L"knocks").c_str())),
        .answers = OwnedHandle(OpenSemaphoreW(SYNCHRONIZE, FALSE, object_name(data_dir, L"answers").c_str())),
        .ending = OwnedHandle(OpenEventW(SYNCHRONIZE, FALSE, object_name(data_dir, L"ending").c_str()))};
    if (!door) continue;
    // Only the process that the user has just started may bring a window to the front, or pass that right on.
    AllowSetForegroundWindow(ASFW_ANY);
    if (!ReleaseSemaphore(door.knocks.get(), 1, nullptr)) return Knock::Unanswered;
    const HANDLE answers[] = {door.answers.get(), door.ending.get()};
    switch (WaitForMultipleObjects(2, answers, /*bWaitAll=*/FALSE, ANSWER_WAIT_MS)) {
      case WAIT_OBJECT_0: return Knock::Taken;
      case WAIT_OBJECT_0 + 1: return Knock::Ending;
      default: return Knock::Unanswered;
    }
  }
  return Knock::Unanswered;
}

void release_instance() {
  claim.reset();
}

}  // namespace vendalune
