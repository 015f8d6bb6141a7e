#pragma once

// Where the users import reads users and groups: one interface that the LDAP
// directory, the local name service and the tests' fakes all serve.
//
// The searches are those of the directory's schema: groups by
// "(objectClass=group)" with "name", "member", "mail" and
// "distinguishedName"; users by "(&(objectCategory=person)(objectClass=user))"
// with "name", "samAccountName", "distinguishedName" and "mail". A group
// whose members come only in ranges (large groups) is marked so, and its
// members are read range by range (ReadRangedMembers).
//
// Failures (no connection, a refused bind, a failed search, past the
// bounds) raise EDirectory with a reason fit to show; no password is ever
// part of it.
//
// Threads: a source belongs to one thread at a time.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/objects/AdvExceptions.h"

ADV_EXCEPTION(EDirectory, EAdvanced);

// One row of a search.
struct TDirectoryEntry {
  std::string name;  // empty when the row has no "name"
  std::string distinguished_name;
  std::string account;
  std::vector<std::string> mails;
  std::vector<std::string> members;
  // The row's "member" holds no value: the members come in ranges.
  bool members_in_ranges = false;
};

// Answers false to end the reading early.
using TDirectoryVisitor = std::function<bool(TDirectoryEntry&)>;

class TDirectorySource {
 public:
  virtual ~TDirectorySource() = default;

  // Connects and binds; raises EDirectory when it cannot.
  virtual void Bind() = 0;
  virtual void ReadGroups(const TDirectoryVisitor& visit) = 0;
  virtual void ReadUsers(const TDirectoryVisitor& visit) = 0;
  // Appends the members of the group read range by range.
  virtual void ReadRangedMembers(const std::string& group_dn, std::vector<std::string>& members) = 0;
};

// `value` fit to stand inside a search filter: "\", "*", "(", ")" and NUL
// each written as "\" and two hex digits.
std::string EscapeFilterValue(std::string_view value);

// Reads "member;range=<low>-<high>" and "member;range=<low>-*" (ASCII case
// ignored, "member" any attribute name); false for any other text.
struct TAttributeRange {
  std::string attribute;
  uint32_t low = 0;
  uint32_t high = 0;
  bool to_end = false;
};
bool ParseAttributeRange(std::string_view text, TAttributeRange& range);

// A search of one object for one attribute, as the ranged reads make: false
// when the search fails or brings no row; otherwise `returned` holds the
// attributes of the row by the names the server gave.
class TRangeSearch {
 public:
  virtual ~TRangeSearch() = default;
  virtual bool SearchObject(const std::string& dn, const std::string& attribute,
                            std::vector<std::pair<std::string, std::vector<std::string>>>& returned) = 0;
};

struct TRangeLimits {
  uint32_t range_size = 1000;
  // A read of more rounds raises EDirectory.
  int32_t max_rounds = 10000;
};

// The members of the group read range by range: "member;range=0-999",
// "member;range=1000-1999", ...; when a range comes back under another
// name (the last one, "member;range=<low>-*"), that last range is read from
// the current low index. Ends after the last range, when a search fails or
// brings no row, or when a range brings no value.
void ReadMemberRanges(TRangeSearch& search, const std::string& group_dn,
                      std::vector<std::string>& members, const TRangeLimits& limits = {});
