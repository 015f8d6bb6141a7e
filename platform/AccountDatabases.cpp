/*
 * Copies entries of the system's password and group databases into plain structs that own their
 * strings. The two readers walk a whole database under one shared lock, while the two finders ask
 * for a single name with reentrant calls and need no lock. All four start with a 16384-byte buffer
 * and double it while the system reports it too small.
 */
#include "platform/AccountDatabases.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

std::mutex& AccountEnumerationLock() {
  // One mutex for accounts and groups alike, built on first use.
  static std::mutex lock;
  return lock;
}

// Six doublings lead from 16384 to this size, 1048576 bytes. An entry that does not fit even then
// ends a walk, or counts as not found in a search.
constexpr size_t kAccountBufferLimit = 1u << 20;

TAccountEntry AccountEntryOf(const passwd& entry) {
  TAccountEntry account;
  // The fields point into the caller's buffer, which the next call overwrites, hence the copies. A
  // null pointer becomes empty text because std::string cannot be built from null.
  account.name = entry.pw_name != nullptr ? entry.pw_name : "";
  account.gecos = entry.pw_gecos != nullptr ? entry.pw_gecos : "";
  account.uid = entry.pw_uid;
  account.gid = entry.pw_gid;
  return account;
}

TGroupEntry GroupEntryOf(const group& entry) {
  TGroupEntry result;
  result.name = entry.gr_name != nullptr ? entry.gr_name : "";
  result.gid = entry.gr_gid;
  // The member list ends with a null pointer; a null list gives no members.
  for (char** member = entry.gr_mem; member != nullptr && *member != nullptr; ++member) {
    result.members.emplace_back(*member);
  }
  return result;
}

}  // namespace

std::vector<TAccountEntry> ReadAccounts() {
  std::lock_guard<std::mutex> hold(AccountEnumerationLock());
  std::vector<TAccountEntry> accounts;
  std::vector<char> buffer(16384);
  ::setpwent();
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int rc = ::getpwent_r(&entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < kAccountBufferLimit) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // The end of the database and an error both stop the walk, and the entries read so far are
    // returned.
    if (rc != 0 || found == nullptr) break;
    accounts.push_back(AccountEntryOf(entry));
  }
  ::endpwent();
  return accounts;
}

std::vector<TGroupEntry> ReadGroups() {
  std::lock_guard<std::mutex> hold(AccountEnumerationLock());
  std::vector<TGroupEntry> groups;
  std::vector<char> buffer(16384);
  ::setgrent();
  for (;;) {
    group entry{};
    group* found = nullptr;
    const int rc = ::getgrent_r(&entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < kAccountBufferLimit) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr) break;
    groups.push_back(GroupEntryOf(entry));
  }
  ::endgrent();
  return groups;
}

bool FindAccount(const std::string& name, TAccountEntry& account) {
  std::vector<char> buffer(16384);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int rc = ::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < kAccountBufferLimit) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // An unknown name comes back as rc 0 with a null entry. On false, the caller's account is left
    // untouched.
    if (rc != 0 || found == nullptr) return false;
    account = AccountEntryOf(entry);
    return true;
  }
}

bool FindGroup(const std::string& name, TGroupEntry& result) {
  std::vector<char> buffer(16384);
  for (;;) {
    group entry{};
    group* found = nullptr;
    const int rc = ::getgrnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (rc == ERANGE && buffer.size() < kAccountBufferLimit) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (rc != 0 || found == nullptr) return false;
    result = GroupEntryOf(entry);
    return true;
  }
}

uint32_t MinimumUserId(const std::string& login_defs) {
  std::ifstream file(login_defs);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string key;
    unsigned long value = 0;
    // The first valid line wins. A commented line such as "#UID_MIN 500" has another first word
    // and is passed over, as is a value beyond 32 bits.
    if (words >> key && key == "UID_MIN" && words >> value && value <= 0xFFFFFFFFul) {
      return static_cast<uint32_t>(value);
    }
  }
  // Also reached when the file cannot be opened, as the loop then reads no line.
  return 1000;
}

}  // namespace platform
