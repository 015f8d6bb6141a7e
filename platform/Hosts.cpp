/*
 * Puts the system's name calls behind plain strings, with an empty result for failure. The
 * look-ups go through the name service and may block the calling thread while it waits for an
 * answer. No state is kept between calls.
 */
#include "platform/Hosts.h"

#include <arpa/inet.h>
#include <climits>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

bool IsNumericAddress(const std::string& text) {
  // The C parser stops at a NUL: a text holding one is no address.
  if (text.find('\0') != std::string::npos) return false;
  in6_addr address{};
  return ::inet_pton(AF_INET, text.c_str(), &address) == 1 ||
         ::inet_pton(AF_INET6, text.c_str(), &address) == 1;
}

std::string HostName() {
  // The zeroed extra byte ends the name even if gethostname fills the rest.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

std::string CanonicalHostName(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  // The list is freed only after a successful look-up; a failed one leaves nothing to free.
  if (host.empty() || ::getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return {};
  std::string name = (found && found->ai_canonname) ? found->ai_canonname : "";
  ::freeaddrinfo(found);
  return name;
}

std::string ReverseLookupIPv4(uint32_t address) {
  sockaddr_in ipv4{};
  ipv4.sin_family = AF_INET;
  ipv4.sin_addr.s_addr = address;
  char name[NI_MAXHOST] = {};
  // Without NI_NAMEREQD, an address that has no name would come back as its own digits.
  if (::getnameinfo(reinterpret_cast<const sockaddr*>(&ipv4), sizeof ipv4, name, sizeof name,
                    nullptr, 0, NI_NAMEREQD) != 0) {
    return {};
  }
  return name;
}

uint32_t NetworkToHost32(uint32_t value) { return ntohl(value); }

uint32_t HostToNetwork32(uint32_t value) { return htonl(value); }

}  // namespace platform
