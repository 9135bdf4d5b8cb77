// WinHTTP checks certificates against the authorities that Windows trusts, and uses the PC's proxy settings.
#include "updater/https.h"

#include <windows.h>

#include <fmt/core.h>
#include <winhttp.h>

#include <algorithm>

#include "base/windows/win32.h"

namespace vendalune {
namespace {

using Internet = Owned<HINTERNET, WinHttpCloseHandle>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds CONNECT_TIME = std::chrono::seconds(30);

// Call it straight after the call that failed, as another Windows call may overwrite the last
// error. The texts for WinHTTP's codes are in winhttp.dll, not among the system's messages, hence
// the module.
Failure winhttp_failure() {
  const DWORD code = GetLastError();
  return windows_failure(code, GetModuleHandleW(L"winhttp.dll"));
}

Result<Internet> own(HINTERNET handle) {
  if (!handle) return winhttp_failure();
  return Internet(handle);
}

Result<void> check(BOOL succeeded) {
  if (!succeeded) return winhttp_failure();
  return {};
}

Result<void> set_option(const Internet& request, DWORD option, DWORD value) {
  return check(WinHttpSetOption(request.get(), option, &value, sizeof value));
}

struct Address {
  std::wstring host;
  INTERNET_PORT port = 0;
  /// The path with its query.
  std::wstring target;
};

Result<Address> parse_https_url(const std::wstring& url) {
  // A length that is not zero asks for that part.
  URL_COMPONENTS parts{.dwStructSize = sizeof parts,
                       .dwHostNameLength = MAXDWORD,
                       .dwUrlPathLength = MAXDWORD,
                       .dwExtraInfoLength = MAXDWORD};
  TRY(check(WinHttpCrackUrl(url.c_str(), 0, 0, &parts)));
  // `WinHttpCrackUrl` accepts plain HTTP as well, so the scheme has to be checked here.
  if (parts.nScheme != INTERNET_SCHEME_HTTPS) return fail("the address is not HTTPS");
  // The parts point into `url` and are not NUL-terminated, so they are copied by length. A path
  // "/m" with the query "?x=1" gives the target "/m?x=1"; without a port in the address, `nPort`
  // is 443.
  return Address{
      .host = {parts.lpszHostName, parts.dwHostNameLength},
      .port = parts.nPort,
      .target =
          std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength).append(parts.lpszExtraInfo, parts.dwExtraInfoLength)};
}

/// WinHTTP limits each of its steps but not their sum, so each is given what time is left.
Result<void> limit_next_step(const Internet& request, Clock::time_point deadline) {
  // Rounded up, so that 0.4 ms left becomes 1 and not 0. WinHTTP takes a timeout of 0 as no limit,
  // which is also why nothing left must fail here.
  const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
  if (left <= milliseconds::zero()) return fail("the server took too long");
  // An `int` holds about 24 days of milliseconds, so a longer `FetchLimits::time` would not fit.
  const auto all = static_cast<int>(left.count());
  // With 10 seconds left this is 10,000, with 20 minutes left 30,000. It limits both name
  // resolution and connecting.
  const auto connect = static_cast<int>(std::min(left, CONNECT_TIME).count());
  // Waiting for the reply's headers has a limit of its own, which `WinHttpSetTimeouts` does not
  // change.
  TRY(set_option(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, all));
  return check(WinHttpSetTimeouts(request.get(), connect, connect, all, all));
}

Result<DWORD> ask(const Internet& request, Clock::time_point deadline) {
  // Must be set before sending, because WinHTTP follows redirects by itself while it sends and
  // receives.
  TRY(set_option(request, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP));
  TRY(limit_next_step(request, deadline));
  TRY(check(WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0)));
  TRY(limit_next_step(request, deadline));
  TRY(check(WinHttpReceiveResponse(request.get(), nullptr)));

  DWORD status = 0;
  DWORD size = sizeof status;
  // The number flag has the status written as a DWORD; without it, it would come as text.
  TRY(check(WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)));
  return status;
}

Result<std::string> read_body(const Internet& request, std::size_t limit, Clock::time_point deadline) {
  for (std::string body;;) {
    DWORD count = 0;
    TRY(limit_next_step(request, deadline));
    TRY(check(WinHttpQueryDataAvailable(request.get(), &count)));
    if (count == 0) return body;

    const std::size_t start = body.size();
    // Checked before the buffer grows, so an oversized chunk is never allocated. `start` never
    // exceeds `limit`, so the subtraction cannot wrap: with a limit of 100 and 90 held, 10 more
    // pass and 11 do not.
    if (count > limit - start) return fail("the reply is too large");
    body.resize(start + count);
    TRY(check(WinHttpReadData(request.get(), body.data() + start, count, &count)));
    // A read may bring less than was announced, and `count` now says how much. If 4096 bytes were
    // made room for and 1000 came, the unused 3096 are cut off.
    body.resize(start + count);
  }
}

}  // namespace

Result<std::string> https_get(const std::string& url, FetchLimits limits) {
  // Fixed once and handed to each step, so that redirects and many small reads share one time
  // limit.
  const auto deadline = Clock::now() + limits.time;
  TRY_ASSIGN(const Address address, parse_https_url(to_utf16(url)));
  TRY_ASSIGN(const Internet session, own(WinHttpOpen(L"Vendalune", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)));
  // This only records host and port. The connection is made when `ask` sends the request, after
  // the timeouts are set. The three handles close in reverse order, the request before the server
  // and the session that it belongs to.
  TRY_ASSIGN(const Internet server, own(WinHttpConnect(session.get(), address.host.c_str(), address.port, 0)));
  TRY_ASSIGN(const Internet request,
             own(WinHttpOpenRequest(server.get(), L"GET", address.target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE)));

  TRY_ASSIGN(const DWORD status, ask(request, deadline));
  if (status != HTTP_STATUS_OK) return fail(fmt::format("the server answered {}", status));
  return read_body(request, limits.bytes, deadline);
}

}  // namespace vendalune
