/*
 * Performs one blocking GET with a libcurl handle that lives for a single call. The write callback
 * collects the reply in a capped buffer on the caller's stack. A transfer error is reported before
 * the status is looked at, and only a finished transfer with status 200 hands the buffer on.
 */
#include "updater/https.h"

#include <curl/curl.h>
#include <fmt/core.h>

#include <memory>

#include "base/files.h"

namespace vendalune {
namespace {

constexpr long MAX_REDIRECTS = 10;
constexpr long CONNECT_SECONDS = 30;

struct Body {
  std::size_t limit = 0;
  std::string bytes;
};

/// Taking less than was offered makes libcurl give up with CURLE_WRITE_ERROR.
std::size_t receive(const char* data, std::size_t /*always_one*/, std::size_t count, void* target) {
  Body& body = *static_cast<Body*>(target);
  // Cannot wrap, because `bytes` never grows past `limit`. With a limit of 10 and 8 bytes held, a
  // chunk of 2 is taken and one of 3 is refused.
  if (count > body.limit - body.bytes.size()) return 0;
  body.bytes.append(data, count);
  return count;
}

}  // namespace

Result<std::string> https_get(const std::string& url, FetchLimits limits) {
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> transfer(curl_easy_init(), curl_easy_cleanup);
  if (!transfer) return fail("libcurl could not start");
  // `curl_easy_setopt` is variadic and converts nothing, so a numeric option must arrive as a
  // `long`; hence `1L` and the cast below.
  const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(transfer.get(), option, value); };

  Body body{.limit = limits.bytes};
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  set(CURLOPT_CONNECTTIMEOUT, CONNECT_SECONDS);
  set(CURLOPT_TIMEOUT, static_cast<long>(limits.time.count()));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_WRITEFUNCTION, receive);
  set(CURLOPT_WRITEDATA, &body);
  // The usual way to name other trusted authorities on Linux; libcurl leaves reading it to its callers.
  if (const auto authorities = environment_text("SSL_CERT_FILE")) set(CURLOPT_CAINFO, authorities->c_str());

  const CURLcode outcome = curl_easy_perform(transfer.get());
  if (outcome == CURLE_WRITE_ERROR) return fail("the reply is too large");
  if (outcome != CURLE_OK) return fail(curl_easy_strerror(outcome));
  long status = 0;
  curl_easy_getinfo(transfer.get(), CURLINFO_RESPONSE_CODE, &status);
  // An error page, such as that of a 404, is a successful transfer to libcurl and is turned away
  // only here.
  if (status != 200) return fail(fmt::format("the server answered {}", status));
  return std::move(body.bytes);
}

}  // namespace vendalune
