/*
 * Sends requests in one of two ways and gives back the same `Reply` for both. Normally a request
 * goes over a new TCP connection and the raw bytes are parsed; once `from` has set a peer, it is
 * handed to the middleware directly, with no socket. A client is not changed after it is made: the
 * `with_` and `from` methods return altered copies, so a shared one can be used from several
 * threads.
 */
#include "support/client.h"

#include <map>

#include "base/text.h"
#include "base/unicode.h"
#include "server/middleware.h"
#include "support/tcp_client.h"

namespace vendalune::test {

Json Reply::json() const {
  auto value = parse_json(body);
  if (!value) throw std::runtime_error("not JSON: " + summary());
  return std::move(*value);
}

std::string Reply::header(std::string_view name) const {
  return std::string(find_header(headers, name).value_or(""));
}

std::string Reply::summary() const {
  return fmt::format("{} {}", status, status == 302 ? header("location") : body);
}

std::string refused_field(std::string_view field) {
  return fmt::format(R"(400 {{"error":"invalid","field":"{}"}})", field);
}

Reply parse_reply(std::string_view bytes) {
  const std::size_t head_end = bytes.find("\r\n\r\n");
  // Bytes without a complete head give the default reply with status 0, so a dropped connection
  // shows up as a wrong status and not as an exception.
  if (!bytes.starts_with("HTTP/1.1 ") || head_end == std::string_view::npos) return {};

  // The status is the three digits after the nine characters of `HTTP/1.1 `.
  Reply reply{.status = static_cast<int>(parse_id(bytes.substr(9, 3)).value()),
              .body = std::string(bytes.substr(head_end + 4))};
  // Splitting at the line feed leaves a carriage return on each line, which `trim` takes off the
  // value. A status line such as `HTTP/1.1 200 OK` has no colon and is passed over.
  for (const std::string_view line : split(bytes.substr(0, head_end), '\n')) {
    const auto [name, value] = cut(line, ':');
    if (value) reply.headers.push_back({ascii_lower(name), std::string(trim(*value))});
  }
  return reply;
}

Reply Client::send(std::string_view method, std::string_view target, std::string_view body) const {
  if (!peer_.empty()) return send_as_peer(method, target, body);

  // `connection: close` makes the server end the connection after its reply, which is how
  // `receive_all` knows that it has everything.
  std::string request = fmt::format("{} {} HTTP/1.1\r\nhost: 127.0.0.1\r\nconnection: close\r\n", method, target);
  for (const auto& [name, value] : headers_) request += fmt::format("{}: {}\r\n", name, value);
  TcpClient connection(port_, loopback_);
  connection.send(fmt::format("{}content-length: {}\r\n\r\n{}", request, body.size(), body));
  return parse_reply(connection.receive_all());
}

Reply Client::send_as_peer(std::string_view method, std::string_view target, std::string_view body) const {
  // Another method makes `at` throw here, while the socket path sends any text as it is.
  const std::map<std::string_view, Method> methods{
      {"GET", Method::Get}, {"POST", Method::Post}, {"PUT", Method::Put}, {"DELETE", Method::Delete}};
  const auto [path, query] = cut(target, '?');
  Headers headers = headers_;
  // The host that a device on the network would have typed, in place of the loopback address used
  // over the socket.
  headers.push_back({"host", fmt::format("192.168.1.2:{}", port_)});
  const Response response = request_middleware(*state_,
                                               {.method = methods.at(method),
                                                .path = std::string(path),
                                                .query = std::string(query.value_or("")),
                                                .headers = std::move(headers),
                                                .body = std::string(body),
                                                .peer = peer_},
                                               Patience::Wait);
  return {static_cast<int>(response.status), response.headers, std::string(response.content())};
}

Client Client::with_header(const std::string& name, std::string value) const {
  Client copy = *this;
  // Names are compared exactly, so a usual header is replaced only if its name is given in lower
  // case, as in `headers_`.
  std::erase_if(copy.headers_, [&](const Header& header) { return header.name == name; });
  if (!value.empty()) copy.headers_.push_back({name, std::move(value)});
  return copy;
}

Client Client::with_session_of(const Reply& reply) const {
  const std::string cookie = reply.header("set-cookie");
  if (cookie.empty()) throw std::runtime_error("not signed in: " + reply.summary());
  // Keeps only the pair before the first semicolon: `vds=abc; Path=/` is sent back as `vds=abc`.
  return with_header("cookie", std::string(cut(cookie, ';').before));
}

Client Client::from(std::string peer) const {
  Client copy = *this;
  copy.peer_ = std::move(peer);
  return copy;
}

Client Client::from_loopback(std::string address) const {
  Client copy = *this;
  copy.loopback_ = std::move(address);
  return copy;
}

}  // namespace vendalune::test
