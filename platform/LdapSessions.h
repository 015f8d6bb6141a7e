#pragma once

// One connection to an LDAP directory server through the system's LDAP
// library: the URL made from a scheme, a host and a port (never pasted from
// outside text), StartTLS, the three kinds of bind, and searches read in
// pages (the paged-results control) with bounds on entries and values.
//
// Errors throw LdapError with the library's text for the operation. No
// password reaches an error, a URL or a log: the simple bind takes the
// password as a borrowed buffer, which the caller wipes.
//
// Threads: one session belongs to one thread at a time.

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LdapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "ldap://host:port" or "ldaps://host:port" built by the library from its
// parts. The host must already be checked (a host name or an address).
std::string LdapUrl(bool secure, const std::string& host, uint16_t port);

struct TLdapAttribute {
  std::string name;
  std::vector<std::string> values;
};

struct TLdapEntry {
  std::string dn;
  std::vector<TLdapAttribute> attributes;

  // The attribute of that name (ASCII case ignored); none when absent.
  const TLdapAttribute* Find(std::string_view name) const;
};

struct TLdapSessionLimits {
  // Waiting for the connection, and for each operation's answer.
  std::chrono::seconds network_timeout{10};
  std::chrono::seconds operation_timeout{60};
  // Entries per page of a paged search.
  int32_t page_size = 10000;
  // A search that passes either bound throws LdapError.
  int64_t max_entries = 1000000;
  int64_t max_values = 1000000;
};

// Answers false to end the search early.
using TLdapEntryVisitor = std::function<bool(const TLdapEntry&)>;

class LdapSession {
 public:
  // Opens no connection yet: the first operation does.
  LdapSession(const std::string& url, const TLdapSessionLimits& limits);
  ~LdapSession();
  LdapSession(const LdapSession&) = delete;
  LdapSession& operator=(const LdapSession&) = delete;

  const TLdapSessionLimits& Limits() const { return limits_; }

  // Asks the server to encrypt the connection; throws when it does not.
  void StartTls();
  // The connection is encrypted (StartTLS done, or an ldaps URL).
  bool Encrypted() const;
  // SASL GSSAPI with the user's Kerberos credentials; false when it fails
  // (no ticket, no mechanism), after which the session is connected afresh.
  bool BindGssapi();
  // Simple bind of `dn` with the password; throws on refusal. The password
  // is read, never copied.
  void BindSimple(const std::string& dn, std::string_view password);
  // Simple bind without name and password; throws on refusal.
  void BindAnonymous();

  // The naming context of the root entry: "defaultNamingContext" when the
  // server gives one, else its first "namingContexts"; empty when none.
  std::string DefaultBase();

  // A subtree search in pages of Limits().page_size, every entry handed to
  // `visit` with the attributes asked for (and those the server sends in
  // their place, such as ranges). Throws on failure and past the bounds.
  void Search(const std::string& base, const std::string& filter,
              const std::vector<std::string>& attributes, const TLdapEntryVisitor& visit);
  // A search of the base object alone, not paged; false when the search
  // fails or finds nothing. `entry` holds what came back.
  bool SearchObject(const std::string& dn, const std::string& filter,
                    const std::vector<std::string>& attributes, TLdapEntry& entry);

 private:
  struct Handle;
  void Connect();
  Handle& Session();

  std::string url_;
  TLdapSessionLimits limits_;
  Handle* handle_ = nullptr;
  bool tls_ = false;
};

}  // namespace platform
