/*
 * Looks up the real user in the password database and works out the host's domain. UserName and
 * PasswordHomeFolder share one lookup routine and each keep one half of its result. HostDomainName
 * tries the host name, then its canonical name, then the NIS domain, and stops at the first that
 * gives a domain.
 */
#include "platform/Users.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "platform/Hosts.h"

namespace platform {

namespace {

// The password entry of the real user, copied out; false when there is none.
bool ReadPasswordEntry(std::string& name, std::string& home) {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when it has no figure, and the buffer then starts at 16384 bytes.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  for (;;) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    const int result = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    // ERANGE means the entry did not fit. The buffer doubles until it has reached 1 MiB; from
    // 16384 bytes that is six doublings.
    if (result == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (result != 0 || !found) return false;
    // The entry's fields point into `buffer`, so they are copied before it is freed on return.
    name = entry.pw_name ? entry.pw_name : "";
    home = entry.pw_dir ? entry.pw_dir : "";
    return true;
  }
}

}  // namespace

std::string UserName() {
  std::string name, home;
  return ReadPasswordEntry(name, home) ? name : std::string();
}

std::string PasswordHomeFolder() {
  std::string name, home;
  return ReadPasswordEntry(name, home) ? home : std::string();
}

std::string HostDomainName() {
  const std::string host = HostName();
  std::string domain = DomainOfHostName(host);
  if (domain.empty() && !host.empty()) domain = DomainOfHostName(CanonicalHostName(host));
  if (domain.empty()) {
    char nis[256] = {};
    // The last byte is kept out of the call and stays zero, so the text is always terminated.
    if (::getdomainname(nis, sizeof nis - 1) == 0) {
      const std::string text = nis;
      // Linux reports "(none)" when no NIS domain has been set.
      if (text != "(none)") domain = text;
    }
  }
  return domain;
}

std::string DomainOfHostName(const std::string& host_name) {
  const size_t dot = host_name.find('.');
  if (dot == std::string::npos) return {};
  std::string domain = host_name.substr(dot + 1);
  // "pc.example.org." gives "example.org".
  if (!domain.empty() && domain.back() == '.') domain.pop_back();
  return domain;
}

}  // namespace platform
