// The claim is the name of a mutex, which exists for as long as its process. An event carries the later starts.
#include "shell/single_instance.h"

#include <thread>

#include "base/windows/win32.h"
#include "shell/windows/instance_claim.h"

namespace vendalune {
namespace {

OwnedHandle claim;
OwnedHandle second_start;

}  // namespace

bool claim_instance(const Path& data_dir) {
  // Global, because a user who is signed in twice has two sessions and one data folder.
  const std::wstring name = LR"(Global\)" + to_utf16(instance_name(data_dir));
  const std::wstring event_name = name + L".started";
  second_start.reset(CreateEventW(nullptr, FALSE, FALSE, event_name.c_str()));

  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  const DWORD outcome = GetLastError();
  claim.reset(mutex);
  // The claim of a program that runs as administrator cannot even be opened.
  if (outcome != ERROR_ALREADY_EXISTS && outcome != ERROR_ACCESS_DENIED) return true;

  // Only the process that the user has just started may bring a window to the front, or pass that right on.
  AllowSetForegroundWindow(ASFW_ANY);
  SetEvent(second_start.get());
  return false;
}

void release_instance() {
  claim.reset();
}

void watch_second_starts(std::function<void()> on_second_instance) {
  std::thread([on_second_instance = std::move(on_second_instance)] {
    while (WaitForSingleObject(second_start.get(), INFINITE) == WAIT_OBJECT_0) on_second_instance();
  }).detach();
}

}  // namespace vendalune
