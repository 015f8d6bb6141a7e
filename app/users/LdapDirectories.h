#pragma once

// The LDAP directory as a directory source.
//
// The server is "host" or "host:port" (a host name or an IPv4 address); the
// URL is made from those parts, "ldaps" for port 636, "ldap" otherwise.
//
// Binding, in this order:
//   1. SASL GSSAPI with the user's Kerberos ticket (for unattended runs a
//      keytab named by KRB5_CLIENT_KTNAME);
//   2. else, when the bind file exists, a simple bind with its first line as
//      the bind name and its second as the password, only when the file is
//      readable by its owner alone (mode 0600) and only over an encrypted
//      connection (ldaps, or StartTLS, which is asked for); either refusal
//      ends the reading;
//   3. else an anonymous bind.
// The password is never copied out of the file's buffer, which is wiped
// after the bind; it appears in no message.
//
// Searches start at the server's default naming context and come in pages;
// the reading is bounded (entries, values per attribute, range rounds).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/users/DirectorySources.h"
#include "platform/LdapSessions.h"

// Host and port of a server text; false for any other text. `port` is 389
// when the text names none.
bool ParseDirectoryServer(std::string_view text, std::string& host, uint16_t& port);
// The URL of a server text; raises EDirectory for a text that is no server.
std::string DirectoryServerUrl(std::string_view server);

// The bind file's name in the settings folder.
inline constexpr char kDirectoryBindFileName[] = "DirectoryBind";

class TLdapDirectorySource : public TDirectorySource {
 public:
  // `bind_file`: the path of the bind file; empty for none.
  TLdapDirectorySource(std::string server, std::string bind_file,
                       platform::TLdapSessionLimits limits = {}, TRangeLimits ranges = {});
  ~TLdapDirectorySource() override;

  // When set, groups are asked for by these names only (an optimisation:
  // the readers still check every name).
  void SetGroupNames(std::vector<std::string> names) { group_names_ = std::move(names); }
  // The bind that Bind made: "GSSAPI", "simple" or "anonymous".
  const std::string& BindKind() const { return bind_kind_; }

  void Bind() override;
  void ReadGroups(const TDirectoryVisitor& visit) override;
  void ReadUsers(const TDirectoryVisitor& visit) override;
  void ReadRangedMembers(const std::string& group_dn, std::vector<std::string>& members) override;

  // The group filter for these names: "(objectClass=group)" when there are
  // none or too many, else one "(name=...)" term per name, each escaped.
  static std::string GroupFilter(const std::vector<std::string>& names);

 private:
  void BindWithFile(platform::LdapSession& session);
  void Search(const std::string& filter, const std::vector<std::string>& attributes,
              bool groups, const TDirectoryVisitor& visit);
  [[noreturn]] void Fail(const std::string& reason) const;

  std::string server_;
  std::string bind_file_;
  platform::TLdapSessionLimits limits_;
  TRangeLimits ranges_;
  std::unique_ptr<platform::LdapSession> session_;
  std::string base_;
  std::string bind_kind_;
  std::vector<std::string> group_names_;
};
