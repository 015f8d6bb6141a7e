/*
 * Reports the local host, user and domain through the platform layer, and reads and writes dotted
 * IPv4 text and host names with its own ASCII tests. Addresses occur in two byte orders: the text
 * routines use host order, while GetLocalIP and GetHostNameOf use network order, so a value
 * passing between them needs HostToNetLong or NetToHostLong. No state is kept between calls.
 */
#include "foundation/support/AdvNetworks.h"

#include "platform/Hosts.h"
#include "platform/Sockets.h"
#include "platform/Users.h"

namespace {

// Compared directly rather than with the C library's tests, so the locale has no say and bytes
// above 127 simply fail.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// In host order; GetLocalIP converts it before returning it.
constexpr uint32_t kLoopback = 0x7F000001;  // 127.0.0.1

}  // namespace

bool SocketsStartup() { return true; }

bool SocketsCleanup() { return true; }

std::string GetLocalHostName() {
  const std::string name = platform::HostName();
  return name.empty() ? std::string("localhost") : name;
}

uint32_t GetLocalIP() {
  uint32_t address = 0;
  std::string error_text;
  // Zero means success. On any other result the error text is dropped and the caller gets the
  // loopback address.
  if (platform::ResolveHostIPv4(GetLocalHostName(), address, error_text) == 0) return address;
  return platform::HostToNetwork32(kLoopback);
}

std::string GetLocalUserName() { return platform::UserName(); }

std::string GetLocalComputerName() { return platform::HostName(); }

std::string GetLogonDomain() { return platform::HostDomainName(); }

std::string GetDomainUserName() {
  const std::string domain = GetLogonDomain();
  const std::string user = GetLocalUserName();
  return domain.empty() ? user : domain + "\\" + user;
}

uint32_t StringToIP(std::string_view text) {
  uint32_t address = 0;
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (at >= text.size() || !IsDigit(text[at])) return 0;
    uint32_t value = 0;
    while (at < text.size() && IsDigit(text[at])) {
      value = value * 10 + static_cast<uint32_t>(text[at] - '0');
      // Testing after each digit keeps a long run of digits from overflowing the value.
      if (value > 255) return 0;
      ++at;
    }
    address = (address << 8) | value;
    if (part < 3) {
      if (at >= text.size() || text[at] != '.') return 0;
      ++at;
    }
  }
  // Text left over after the fourth part, even one blank, makes the whole invalid.
  return at == text.size() ? address : 0;
}

std::string IPToString(uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool IsIPAddress(std::string_view text) { return StringToIP(text) != 0; }

uint32_t NetToHostLong(uint32_t value) { return platform::NetworkToHost32(value); }

uint32_t HostToNetLong(uint32_t value) { return platform::HostToNetwork32(value); }

std::string GetHostNameOf(uint32_t address, std::chrono::milliseconds timeout) {
  return platform::ReverseLookupIPv4(address, timeout);
}

bool IsHostName(std::string_view text) {
  constexpr std::size_t kMaxHostName = 253;
  // The loop below would accept an empty text, so it is refused here.
  if (text.empty() || text.size() > kMaxHostName) return false;
  for (const char c : text) {
    if (!IsLetter(c) && !IsDigit(c) && c != '-' && c != '.') return false;
  }
  return true;
}

// Works backwards: in "alpha.beta.com." the end steps over the last dot, then the begin moves left
// to the 'c', and the '.' before it confirms the run.
std::string GetTopLevelDomain(std::string_view host) {
  size_t end = host.size();
  while (end > 0 && (host[end - 1] == '.' || IsDigit(host[end - 1]))) --end;
  size_t begin = end;
  while (begin > 0 && IsLetter(host[begin - 1])) --begin;
  // The test for 0 must come before the look at the preceding character, which a name such as
  // "localhost" does not have.
  if (begin == end || begin == 0 || host[begin - 1] != '.') return {};
  return std::string(host.substr(begin, end - begin));
}
