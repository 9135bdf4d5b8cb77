// The claim is the folder's lock. A later start knocks by connecting to a named pipe of the program that holds it, and
// waits for its one-byte answer. Each start has a connection of its own, so an answer reaches only the start that
// asked for it: one that gave up has closed its end, and the program neither takes it nor leaves an answer for
// another start to find. Pipe names belong to the machine rather than to the session, so only this user may connect
// to the program, and a start trusts only a pipe served by a process of this user in its own session.
#include "shell/single_instance.h"

#include <windows.h>

#include <sddl.h>

#include <iostream>
#include <thread>
#include <utility>
#include <vector>

#include "base/windows/win32.h"

namespace vendalune {
namespace {

/// The program answers from a thread that waits for nothing else, so only a frozen one keeps a start waiting this long.
constexpr DWORD ANSWER_WAIT_MS = 10'000;
constexpr char TAKEN = 't';
constexpr char ENDING = 'e';

using OwnedLocal = Owned<void*, LocalFree>;

std::wstring pipe_name(const Path& data_dir) {
  return LR"(\\.\pipe\)" + to_utf16(instance_name(data_dir));
}

/// Windows gives these for a handle that it could not open.
OwnedHandle opened(HANDLE handle) {
  return OwnedHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

/// The account of a process, as the text of its security identifier.
std::optional<std::wstring> user_of(HANDLE process) {
  HANDLE token_handle = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token_handle)) return std::nullopt;
  const OwnedHandle token(token_handle);
  DWORD size = 0;
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<TOKEN_USER> user(size / sizeof(TOKEN_USER) + 1);
  wchar_t* text = nullptr;
  if (!GetTokenInformation(token.get(), TokenUser, user.data(), size, &size) ||
      !ConvertSidToStringSidW(user.front().User.Sid, &text)) {
    return std::nullopt;
  }
  const OwnedLocal owned(text);
  return std::wstring(text);
}

/// Lets this user alone, not even an administrator, reach the pipe, which by default any account may read.
Result<OwnedLocal> for_this_user_only() {
  const auto user = user_of(GetCurrentProcess());
  if (!user) return windows_failure();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW((L"D:P(A;;GA;;;" + *user + L")").c_str(), SDDL_REVISION_1,
                                                            &descriptor, nullptr)) {
    return windows_failure();
  }
  return OwnedLocal(descriptor);
}

/// One end at which a start may connect. Those that this program made before stay, each for a start of its own.
OwnedHandle listen_at(const std::wstring& name, PSECURITY_DESCRIPTOR descriptor) {
  SECURITY_ATTRIBUTES security{.nLength = sizeof security, .lpSecurityDescriptor = descriptor};
  return opened(CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX,
                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                 PIPE_UNLIMITED_INSTANCES, 1, 1, 0, &security));
}

/// Whether the start that connected, such as one that this program could not answer while it was frozen, has closed
/// its end since.
bool has_given_up(HANDLE knocked) {
  DWORD waiting = 0;
  return !PeekNamedPipe(knocked, nullptr, 0, nullptr, &waiting, nullptr);
}

bool served_by_this_user(HANDLE pipe) {
  ULONG server = 0;
  DWORD server_session = 0;
  DWORD own_session = 0;
  if (!GetNamedPipeServerProcessId(pipe, &server) || !ProcessIdToSessionId(server, &server_session) ||
      !ProcessIdToSessionId(GetCurrentProcessId(), &own_session) || server_session != own_session) {
    return false;
  }
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, server));
  const auto theirs = process ? user_of(process.get()) : std::nullopt;
  return theirs && theirs == user_of(GetCurrentProcess());
}

/// A program that ends closes the connections that it had no time to answer.
Knock after_failure(DWORD error) {
  return error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED ? Knock::Ending : Knock::Unanswered;
}

Knock read_answer(HANDLE pipe) {
  const OwnedHandle done(CreateEventW(nullptr, /*bManualReset=*/TRUE, FALSE, nullptr));
  if (!done) return Knock::Unanswered;
  OVERLAPPED reading{.hEvent = done.get()};
  char answer = 0;
  DWORD read = 0;
  if (!ReadFile(pipe, &answer, 1, nullptr, &reading) && GetLastError() != ERROR_IO_PENDING) {
    return after_failure(GetLastError());
  }
  if (WaitForSingleObject(done.get(), ANSWER_WAIT_MS) != WAIT_OBJECT_0) {
    // The read must be over before its buffers go; closing the pipe then tells the program that this start gave up.
    CancelIo(pipe);
    GetOverlappedResult(pipe, &reading, &read, /*bWait=*/TRUE);
    return Knock::Unanswered;
  }
  if (!GetOverlappedResult(pipe, &reading, &read, /*bWait=*/FALSE)) return after_failure(GetLastError());
  if (answer == TAKEN) return Knock::Taken;
  return answer == ENDING ? Knock::Ending : Knock::Unanswered;
}

}  // namespace

void open_door(const Path& data_dir, std::function<bool()> take_start) {
  std::wstring name = pipe_name(data_dir);
  auto security = for_this_user_only();
  OwnedHandle first;
  if (security) first = listen_at(name, security->get());
  // Better a program that serves and cannot be brought forward than none.
  if (!first) {
    const Error failure = security ? windows_failure().value() : security.error();
    std::cerr << "a second start cannot reach this program: " + failure.text + '\n';
    return;
  }
  std::thread([name = std::move(name), descriptor = std::move(*security), waiting = std::move(first),
               take_start = std::move(take_start)]() mutable {
    while (waiting) {
      const bool connected = ConnectNamedPipe(waiting.get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
      // The next start finds an end to connect to while this one is answered.
      const OwnedHandle knocked = std::exchange(waiting, listen_at(name, descriptor.get()));
      if (!connected || has_given_up(knocked.get())) continue;
      const char answer = take_start() ? TAKEN : ENDING;
      DWORD written = 0;
      // Closing this end leaves the answer for the start to read.
      WriteFile(knocked.get(), &answer, 1, &written, nullptr);
    }
  }).detach();
}

Knock knock(const Path& data_dir) {
  const std::wstring name = pipe_name(data_dir);
  // The pipe is missing when the program that holds the folder is not this user's, or for a moment after it claimed
  // the folder; and busy while it makes an end for the next start.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Only the process that the user has just started may bring a window to the front, or pass that right on.
    AllowSetForegroundWindow(ASFW_ANY);
    const OwnedHandle pipe =
        opened(CreateFileW(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
    if (!pipe) {
      if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PIPE_BUSY) continue;
      return Knock::Unanswered;
    }
    if (!served_by_this_user(pipe.get())) return Knock::Unanswered;
    return read_answer(pipe.get());
  }
  return Knock::Unanswered;
}

}  // namespace vendalune
