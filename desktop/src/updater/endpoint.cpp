#include "updater/endpoint.h"

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>

#include "base/text.h"
#include "shell/app_config.h"

namespace vendalune {
namespace {

constexpr std::string_view SCHEME = "https://";
constexpr std::int64_t MAX_PORT = 65535;

/// An https URL of RFC 3986 with a host and a port that can be reached, as the system's HTTPS client is to be given
/// it: the host decoded and in lower case, an empty port dropped.
std::optional<std::string> https_url(std::string_view text) {
  if (!text.starts_with(SCHEME)) return std::nullopt;
  const auto parsed = boost::urls::parse_uri(text);
  // After an authority, a path is empty or begins with "/"; Boost 1.81 lets "https://a.example:x/" pass with the path
  // "x/".
  if (!parsed || parsed->encoded_host().empty() || parsed->host_type() == boost::urls::host_type::ipvfuture ||
      !(parsed->encoded_path().empty() || parsed->encoded_path().starts_with('/'))) {
    return std::nullopt;
  }
  const auto port = parse_id(parsed->port());
  if (!parsed->port().empty() && (!port || *port > MAX_PORT)) return std::nullopt;

  boost::urls::url url(*parsed);
  url.normalize_authority();
  if (url.has_port() && url.port().empty()) url.remove_port();
  return std::string(url.buffer());
}

}  // namespace

std::string update_endpoint(const std::optional<std::string>& replacement) {
  return replacement ? https_url(*replacement).value_or(std::string(UPDATE_ENDPOINT)) : std::string(UPDATE_ENDPOINT);
}

}  // namespace vendalune
