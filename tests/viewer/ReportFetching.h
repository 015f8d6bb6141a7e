#pragma once

// Fetching from the report server as a browser would, for the viewer tests.

#include <cstdint>
#include <string>

#include "platform/Sockets.h"
#include "tests/foundation/support/FileTesting.h"

namespace viewer_testing {

// The body the server answers a GET of `address`
// (http://127.0.0.1:<port>/<path>); "no connection" when none is made.
inline std::string FetchReportAddress(const std::string& address) {
  const std::size_t port_start = address.find(':', 5) + 1;
  const std::size_t path_start = address.find('/', port_start);
  const auto port = static_cast<uint16_t>(std::stoi(address.substr(port_start)));
  platform::SocketHandle handle = platform::kInvalidSocket;
  uint32_t loopback = 0;
  std::string error;
  platform::MakeSocket(2, 1, 6, handle);
  platform::ResolveHostIPv4("127.0.0.1", loopback, error);
  if (platform::ConnectIPv4(handle, loopback, port, 2000) != 0) {
    platform::CloseSocket(handle);
    return "no connection";
  }
  const std::string request = "GET " + address.substr(path_start) +
                              " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  std::size_t count = 0;
  platform::SendSome(handle, request.data(), request.size(), 2000, count);
  std::string answer;
  char buffer[4096];
  while (platform::ReceiveSome(handle, buffer, sizeof buffer, 5000, count) == 0 && count > 0)
    answer.append(buffer, count);
  platform::CloseSocket(handle);
  const std::size_t body = answer.find("\r\n\r\n");
  return body == std::string::npos ? answer : answer.substr(body + 4);
}

// The address a redirect page sends the browser to.
inline std::string RedirectPageAddress(const std::string& page) {
  const std::string text = support_testing::ReadWholeFile(page);
  const std::size_t start = text.find("url=");
  if (start == std::string::npos) return std::string();
  return text.substr(start + 4, text.find('"', start) - start - 4);
}

}  // namespace viewer_testing
