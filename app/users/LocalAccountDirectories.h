#pragma once

// This computer's accounts as a directory source, for when no directory
// server is named: the system's name service (password and group
// databases).
//
//   users   ordinary accounts (user ID at least UID_MIN of the login
//           definitions); Name the first field of the comment (GECOS), else
//           the account; the distinguished name is the account; no mail
//   groups  every group; its members are its listed members and the
//           accounts whose primary group it is
// Names ending in "$" (machine accounts) are passed over everywhere.
//
// TMemberIterator walks the members of a list of groups, each as
// "domain\name" when the logon domain is known and the account exists.

#include <cstdint>
#include <string>
#include <vector>

#include "app/users/DirectorySources.h"
#include "foundation/collections/AdvStringLists.h"

class TLocalAccountSource : public TDirectorySource {
 public:
  explicit TLocalAccountSource(std::string login_defs = "/etc/login.defs");

  // Reads the smallest user ID of ordinary accounts.
  void Bind() override;
  void ReadGroups(const TDirectoryVisitor& visit) override;
  void ReadUsers(const TDirectoryVisitor& visit) override;
  // The name service has no ranges: nothing is added.
  void ReadRangedMembers(const std::string& group_dn, std::vector<std::string>& members) override;

 private:
  std::string login_defs_;
  uint32_t min_uid_ = 1000;
};

// The name is a machine account's.
bool IsMachineAccountName(const std::string& name);

class TMemberIterator {
 public:
  // `domain`: the prefix's domain; empty for bare names.
  explicit TMemberIterator(std::string domain);

  // The group names to walk. Owned.
  TAdvStrings& Groups() const { return *groups_; }

  void First();
  void Next();
  bool More() const;
  // "domain\name" when the domain is known and the account exists, else
  // the bare name.
  std::string Current() const;
  // Forgets the members read and empties Groups.
  void Close();

 private:
  // Loads the members of groups from group_ on until one has any.
  void LoadFromGroup();

  std::string domain_;
  TRef<TAdvStrings> groups_;
  int32_t group_ = 0;
  std::vector<std::string> members_;
  size_t member_ = 0;
};
