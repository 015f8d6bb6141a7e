/*
 * Reads groups and users from an LDAP server and hands each entry to the caller's visitor as a
 * TDirectoryEntry. Bind has to come first: it turns the server text into a URL, opens the session,
 * authenticates and stores the search base. ReadGroups and ReadUsers then share Search, which
 * raises when no session is held. A group whose members arrive in ranges is only flagged in its
 * row; ReadRangedMembers fetches them through a small adapter around the same session. Errors of
 * the session leave this class as EDirectory with the server's name in the message.
 */
#include "app/users/LdapDirectories.h"

#include <utility>

#include "platform/SecretFiles.h"

namespace {

constexpr size_t kMaxNamesInGroupFilter = 100;

bool IsServerHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// Checks the text label by label: each dot closes a label of 1 to 63 characters, and the whole may
// have at most 253. A dotted IPv4 address passes as four labels of digits.
bool IsServerHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  size_t label = 0;
  for (char c : host) {
    if (c == '.') {
      // An empty label is refused, so ".dc1" and "dc1..lan" both fail here.
      if (label == 0) return false;
      label = 0;
    } else if (!IsServerHostCharacter(c) || ++label > 63) {
      return false;
    }
  }
  // The count is 0 here only after a closing dot, so the rooted form "dc1.lan." is accepted.
  return label > 0 || host.size() > 1;
}

// Compares without regard to ASCII case, so "Member" matches too. The lengths are compared first,
// which keeps the index into kMember within bounds.
bool IsLdapMemberAttribute(std::string_view name) {
  static constexpr std::string_view kMember = "member";
  if (name.size() != kMember.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (c != kMember[i]) return false;
  }
  return true;
}

// The entry's attribute values; none when absent.
const std::vector<std::string>* LdapValuesOf(const platform::TLdapEntry& entry,
                                             std::string_view name) {
  const platform::TLdapAttribute* attribute = entry.Find(name);
  return attribute != nullptr ? &attribute->values : nullptr;
}

std::string FirstLdapValue(const platform::TLdapEntry& entry, std::string_view name) {
  const std::vector<std::string>* values = LdapValuesOf(entry, name);
  return values != nullptr && !values->empty() ? values->front() : std::string();
}

TDirectoryEntry DirectoryEntryOf(const platform::TLdapEntry& entry, bool group) {
  TDirectoryEntry row;
  row.name = FirstLdapValue(entry, "name");
  row.distinguished_name = FirstLdapValue(entry, "distinguishedName");
  // Falls back to the entry's own DN when the attribute is absent or its first value is empty.
  if (row.distinguished_name.empty()) row.distinguished_name = entry.dn;
  if (const auto* mails = LdapValuesOf(entry, "mail")) row.mails = *mails;
  if (group) {
    if (const auto* members = LdapValuesOf(entry, "member")) {
      row.members = *members;
    } else {
      // Large groups come with "member;range=0-1499" in place of "member".
      for (const platform::TLdapAttribute& attribute : entry.attributes) {
        TAttributeRange range;
        // Both tests are needed: a ranged attribute of another name must not set the flag. The
        // values of the range are not taken here, so members stays empty and the flag is the only
        // sign that there are some.
        if (ParseAttributeRange(attribute.name, range) && IsLdapMemberAttribute(range.attribute)) {
          row.members_in_ranges = true;
        }
      }
    }
  } else {
    row.account = FirstLdapValue(entry, "sAMAccountName");
  }
  return row;
}

// Lets ReadMemberRanges ask for one range at a time without knowing the session. It holds a
// reference only, so the session must outlive it.
class TLdapRangeSearch : public TRangeSearch {
 public:
  explicit TLdapRangeSearch(platform::LdapSession& session) : session_(session) {}

  bool SearchObject(const std::string& dn, const std::string& attribute,
                    std::vector<std::pair<std::string, std::vector<std::string>>>& returned) override {
    platform::TLdapEntry entry;
    if (!session_.SearchObject(dn, "(CN=*)", {attribute}, entry)) return false;
    for (platform::TLdapAttribute& found : entry.attributes) {
      // The name is handed on as the server returned it, because a name such as
      // "member;range=0-1499" carries the bounds of the range.
      returned.emplace_back(std::move(found.name), std::move(found.values));
    }
    return true;
  }

 private:
  platform::LdapSession& session_;
};

}  // namespace

// The port is written before the text is checked, so after false it may already be 389 or the
// parsed number, while the host is untouched. "dc1:636" gives "dc1" and 636; "dc1:" is refused.
bool ParseDirectoryServer(std::string_view text, std::string& host, uint16_t& port) {
  std::string_view host_part = text;
  port = 389;
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    host_part = text.substr(0, colon);
    const std::string_view digits = text.substr(colon + 1);
    // Five digits at most keep the value at 99999 or less, so the sum below cannot overflow before
    // the range check. A second colon fails the digit test, which rules out IPv6 addresses.
    if (digits.empty() || digits.size() > 5) return false;
    uint32_t value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
  }
  if (!IsServerHostName(host_part)) return false;
  host.assign(host_part);
  return true;
}

std::string DirectoryServerUrl(std::string_view server) {
  std::string host;
  uint16_t port = 0;
  if (!ParseDirectoryServer(server, host, port)) {
    throw EDirectory(nullptr, "DirectoryServerUrl",
                     "\"" + std::string(server) + "\" is not a directory server name.");
  }
  // Callers thus get EDirectory both for a malformed text and for a URL the platform refuses.
  try {
    return platform::LdapUrl(port == 636, host, port);
  } catch (const platform::LdapError& error) {
    throw EDirectory(nullptr, "DirectoryServerUrl", error.what());
  }
}

TLdapDirectorySource::TLdapDirectorySource(std::string server, std::string bind_file,
                                           platform::TLdapSessionLimits limits, TRangeLimits ranges)
    : server_(std::move(server)), bind_file_(std::move(bind_file)), limits_(limits), ranges_(ranges) {}

TLdapDirectorySource::~TLdapDirectorySource() = default;

void TLdapDirectorySource::Fail(const std::string& reason) const {
  throw EDirectory(nullptr, "Bind", "The directory server " + server_ + ": " + reason);
}

std::string TLdapDirectorySource::GroupFilter(const std::vector<std::string>& names) {
  // Past the limit the filter widens to all groups instead of being cut short, so no wanted group
  // is lost; the caller must still pick by name.
  if (names.empty() || names.size() > kMaxNamesInGroupFilter) return "(objectClass=group)";
  std::string filter = "(&(objectClass=group)(|";
  // Names "A" and "B" give "(&(objectClass=group)(|(name=A)(name=B)))". Escaping keeps a
  // parenthesis or asterisk in a name from being read as filter syntax.
  for (const std::string& name : names) filter += "(name=" + EscapeFilterValue(name) + ")";
  return filter + "))";
}

void TLdapDirectorySource::Bind() {
  // Made before the old session is replaced, so a malformed server text raises and leaves that
  // session in place.
  const std::string url = DirectoryServerUrl(server_);
  try {
    session_ = std::make_unique<platform::LdapSession>(url, limits_);
    // A false result means no GSSAPI bind was made, and the bind file gets its turn; an LdapError
    // ends the whole attempt instead.
    if (session_->BindGssapi()) {
      bind_kind_ = "GSSAPI";
    } else {
      BindWithFile(*session_);
    }
    base_ = session_->DefaultBase();
  } catch (const platform::LdapError& error) {
    // Dropping the session makes a later Search raise "is not bound" rather than run on a
    // half-made connection.
    session_.reset();
    Fail(error.what());
  }
  // Searches start at this base, so a server that names none is treated as a failed bind even
  // though authentication succeeded.
  if (base_.empty()) {
    session_.reset();
    Fail("it names no naming context to search.");
  }
}

void TLdapDirectorySource::BindWithFile(platform::LdapSession& session) {
  platform::SecretText secret;
  // An empty path counts as a missing file and leads to the anonymous bind; nothing is read.
  const platform::SecretFileState state =
      bind_file_.empty() ? platform::SecretFileState::Missing
                         : platform::ReadSecretFile(bind_file_, secret);
  switch (state) {
    case platform::SecretFileState::Missing:
      session.BindAnonymous();
      bind_kind_ = "anonymous";
      return;
    case platform::SecretFileState::Exposed:
      // Fail does not return, so neither this case nor the next runs on into the one below it.
      Fail("the bind file " + bind_file_ +
           " may be read or changed by others; it is used only when its owner alone may read it "
           "(chmod 600).");
    case platform::SecretFileState::Unreadable:
      Fail("the bind file " + bind_file_ + " cannot be read.");
    case platform::SecretFileState::Read:
      break;
  }
  try {
    // This has to precede BindSimple, since a simple bind sends the password as it is. A failure
    // ends the bind; it does not fall back to an anonymous one.
    session.StartTls();
  } catch (const platform::LdapError& error) {
    Fail(std::string("the connection cannot be encrypted, so the bind file's password is not sent (") +
         error.what() + ").");
  }
  const std::string dn(secret.Line(0));
  if (dn.empty()) Fail("the bind file " + bind_file_ + " holds no bind name on its first line.");
  session.BindSimple(dn, secret.Line(1));
  // The buffer can be wiped only now, because BindSimple takes the password from it.
  secret.Clear();
  bind_kind_ = "simple";
}

void TLdapDirectorySource::Search(const std::string& filter,
                                  const std::vector<std::string>& attributes, bool groups,
                                  const TDirectoryVisitor& visit) {
  if (!session_) throw EDirectory(nullptr, "Search", "The directory server " + server_ + " is not bound.");
  try {
    // The visitor's answer is passed back to the session's search for each entry, and the row
    // lives only for that one call.
    session_->Search(base_, filter, attributes, [&](const platform::TLdapEntry& entry) {
      TDirectoryEntry row = DirectoryEntryOf(entry, groups);
      return visit(row);
    });
  } catch (const platform::LdapError& error) {
    throw EDirectory(nullptr, "Search", "The directory server " + server_ + ": " + error.what());
  }
}

void TLdapDirectorySource::ReadGroups(const TDirectoryVisitor& visit) {
  Search(GroupFilter(group_names_), {"name", "member", "mail", "distinguishedName"}, true, visit);
}

void TLdapDirectorySource::ReadUsers(const TDirectoryVisitor& visit) {
  Search("(&(objectCategory=person)(objectClass=user))",
         {"name", "samAccountName", "distinguishedName", "mail"}, false, visit);
}

void TLdapDirectorySource::ReadRangedMembers(const std::string& group_dn,
                                             std::vector<std::string>& members) {
  // Without a session the members are left as they are; unlike Search, this does not raise.
  if (!session_) return;
  TLdapRangeSearch search(*session_);
  try {
    ReadMemberRanges(search, group_dn, members, ranges_);
  } catch (const platform::LdapError& error) {
    throw EDirectory(nullptr, "ReadRangedMembers",
                     "The directory server " + server_ + ": " + error.what());
  }
}
