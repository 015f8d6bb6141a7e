/*
 * Presents the system's password and group databases as a directory source, and walks the members
 * of chosen groups. Bind reads the lowest ordinary user ID, which ReadUsers then uses to leave out
 * system accounts. Both the source and TMemberIterator build member lists through
 * LocalGroupMembers, so they agree on who belongs to a group. For the iterator, fill Groups, call
 * First, then loop on More, Current and Next.
 */
#include "app/users/LocalAccountDirectories.h"

#include <utility>

#include "platform/AccountDatabases.h"

namespace {

// Without a comma, find returns npos and substr yields the whole text.
std::string FirstGecosField(const std::string& gecos) { return gecos.substr(0, gecos.find(',')); }

// The members of the group: its listed members, then the accounts whose
// primary group it is; machine accounts left out, each name once.
std::vector<std::string> LocalGroupMembers(const platform::TGroupEntry& group,
                                           const std::vector<platform::TAccountEntry>& accounts) {
  std::vector<std::string> members;
  auto add = [&members](const std::string& name) {
    if (name.empty() || IsMachineAccountName(name)) return;
    // A linear search keeps the order of first appearance. An account that is both listed in the
    // group and has it as primary group is added once.
    for (const std::string& present : members) {
      if (present == name) return;
    }
    members.push_back(name);
  };
  for (const std::string& name : group.members) add(name);
  for (const platform::TAccountEntry& account : accounts) {
    if (account.gid == group.gid) add(account.name);
  }
  return members;
}

}  // namespace

bool IsMachineAccountName(const std::string& name) { return !name.empty() && name.back() == '$'; }

TLocalAccountSource::TLocalAccountSource(std::string login_defs) : login_defs_(std::move(login_defs)) {}

void TLocalAccountSource::Bind() { min_uid_ = platform::MinimumUserId(login_defs_); }

void TLocalAccountSource::ReadGroups(const TDirectoryVisitor& visit) {
  const std::vector<platform::TAccountEntry> accounts = platform::ReadAccounts();
  for (const platform::TGroupEntry& group : platform::ReadGroups()) {
    if (group.name.empty() || IsMachineAccountName(group.name)) continue;
    TDirectoryEntry row;
    row.name = group.name;
    // Groups have no DN here, so the name stands in. Members are account names, the same text
    // ReadUsers puts in distinguished_name, so users and members can be matched.
    row.distinguished_name = group.name;
    row.members = LocalGroupMembers(group, accounts);
    // A false answer from the visitor ends the reading at once.
    if (!visit(row)) return;
  }
}

void TLocalAccountSource::ReadUsers(const TDirectoryVisitor& visit) {
  for (const platform::TAccountEntry& account : platform::ReadAccounts()) {
    if (account.uid < min_uid_ || account.name.empty() || IsMachineAccountName(account.name)) continue;
    TDirectoryEntry row;
    row.name = FirstGecosField(account.gecos);
    if (row.name.empty()) row.name = account.name;
    row.distinguished_name = account.name;
    row.account = account.name;
    if (!visit(row)) return;
  }
}

void TLocalAccountSource::ReadRangedMembers(const std::string&, std::vector<std::string>&) {}

TMemberIterator::TMemberIterator(std::string domain)
    : domain_(std::move(domain)), groups_(new TAdvStrings()) {}

void TMemberIterator::First() {
  group_ = 0;
  members_.clear();
  member_ = 0;
  LoadFromGroup();
}

void TMemberIterator::LoadFromGroup() {
  const std::vector<platform::TAccountEntry> accounts = platform::ReadAccounts();
  // Moves past groups that are unknown or have no members, so afterwards either a member is
  // current or the groups are used up. Names are unique within one group only: an account in two
  // groups comes up twice.
  while (member_ >= members_.size() && group_ < groups_->Count()) {
    platform::TGroupEntry group;
    members_.clear();
    member_ = 0;
    // The index advances even when the group is not found; otherwise the loop would never get past
    // an unknown name.
    if (platform::FindGroup(groups_->GetString(group_++), group)) {
      members_ = LocalGroupMembers(group, accounts);
    }
  }
}

void TMemberIterator::Next() {
  if (member_ < members_.size()) ++member_;
  // Loads the next group as soon as the last member is passed, so More needs to look only at the
  // loaded list.
  if (member_ >= members_.size()) LoadFromGroup();
}

bool TMemberIterator::More() const { return member_ < members_.size(); }

std::string TMemberIterator::Current() const {
  if (!More()) return {};
  const std::string& name = members_[member_];
  platform::TAccountEntry account;
  // The account is looked up only when a domain is set. With domain "CORP", an existing "anna"
  // becomes "CORP\anna", while a listed name without an account stays bare.
  if (!domain_.empty() && platform::FindAccount(name, account)) return domain_ + "\\" + name;
  return name;
}

void TMemberIterator::Close() {
  members_.clear();
  member_ = 0;
  group_ = 0;
  groups_->Clear();
}
