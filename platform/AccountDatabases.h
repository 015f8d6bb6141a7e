#pragma once

// The accounts and groups of the system's name service (the password and
// group databases, however the system keeps them: files, LDAP through sssd,
// ...), read whole. The enumeration state of those databases is one per
// process, so every enumeration here holds one lock from the first entry to
// the last.
//
// Threads: any.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TAccountEntry {
  std::string name;
  std::string gecos;
  uint32_t uid = 0;
  uint32_t gid = 0;
};

struct TGroupEntry {
  std::string name;
  uint32_t gid = 0;
  std::vector<std::string> members;
};

// Every account of the password database, in its order.
std::vector<TAccountEntry> ReadAccounts();
// Every group of the group database, in its order.
std::vector<TGroupEntry> ReadGroups();
// The account of that name; false when the database has none.
bool FindAccount(const std::string& name, TAccountEntry& entry);
// The group of that name; false when the database has none.
bool FindGroup(const std::string& name, TGroupEntry& entry);

// The smallest user ID of ordinary accounts: UID_MIN of the login
// definitions file (/etc/login.defs by default), 1000 when it names none.
uint32_t MinimumUserId(const std::string& login_defs = "/etc/login.defs");

}  // namespace platform
