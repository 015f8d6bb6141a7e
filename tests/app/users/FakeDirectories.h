/*
 * Serves directory rows from memory through the TDirectorySource interface. A test fills the
 * public fields, mostly with rows built by User and Group, and the code under test then calls Bind
 * and the read methods. Both builders form distinguished names in the same way, which is what ties
 * a group's members to the user rows.
 */
#pragma once

// A directory source of the tests' own: fixed rows, with a failure or a
// count of reads to check.

#include <string>
#include <vector>

#include "app/users/DirectorySources.h"

class TFakeDirectory : public TDirectorySource {
 public:
  std::vector<TDirectoryEntry> groups;
  std::vector<TDirectoryEntry> users;
  // Members handed out for groups marked as ranged, by distinguished name.
  std::vector<std::pair<std::string, std::vector<std::string>>> ranged;
  // Raised by Bind when not empty.
  std::string bind_failure;
  int binds = 0;

  void Bind() override {
    // Counted before the failure is raised, so a refused bind counts as well.
    ++binds;
    if (!bind_failure.empty()) throw EDirectory(nullptr, "Bind", bind_failure);
  }
  void ReadGroups(const TDirectoryVisitor& visit) override { Visit(groups, visit); }
  void ReadUsers(const TDirectoryVisitor& visit) override { Visit(users, visit); }
  void ReadRangedMembers(const std::string& dn, std::vector<std::string>& members) override {
    for (const auto& [group, values] : ranged) {
      // Values are appended to what the caller already holds, and a name without an entry adds
      // nothing.
      if (group == dn) members.insert(members.end(), values.begin(), values.end());
    }
  }

  static TDirectoryEntry User(const std::string& name, const std::string& account,
                              std::vector<std::string> mails = {}) {
    TDirectoryEntry row;
    row.name = name;
    row.account = account;
    row.distinguished_name = "cn=" + name + ",dc=example,dc=test";
    row.mails = std::move(mails);
    return row;
  }
  static TDirectoryEntry Group(const std::string& name, std::vector<std::string> member_names,
                               std::vector<std::string> mails = {}) {
    TDirectoryEntry row;
    row.name = name;
    row.distinguished_name = "cn=" + name + ",dc=example,dc=test";
    for (const std::string& member : member_names) {
      row.members.push_back("cn=" + member + ",dc=example,dc=test");
    }
    row.mails = std::move(mails);
    return row;
  }

 private:
  // The rows are taken by value because the visitor gets them as non-const references and may
  // change or empty them; the stored rows stay intact for the next read. A visitor that returns
  // false ends the pass.
  static void Visit(std::vector<TDirectoryEntry> rows, const TDirectoryVisitor& visit) {
    for (TDirectoryEntry& row : rows) {
      if (!visit(row)) return;
    }
  }
};
