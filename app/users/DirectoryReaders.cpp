/*
 * Copies rows from a directory source into the user and group lists through visitors that the
 * source calls for its rows. Groups are matched by name and users by distinguished name, so
 * entries already in a list are refreshed in place and keep their selection. In both visitors,
 * answering true for a passed-over row means "go on". Sorting comes after the reading, so a raised
 * failure leaves the list unsorted.
 */
#include "app/users/DirectoryReaders.h"

#include <map>
#include <set>
#include <string>

#include "app/users/DirectoryEntries.h"
#include "app/users/DirectorySources.h"

namespace {

void AddDirectoryValues(TAdvStrings& list, const std::vector<std::string>& values) {
  for (const std::string& value : values) list.Add(value);
}

}  // namespace

void ReadDirectoryGroups(TDirectorySource& source, TLdapGroups& groups,
                         const std::function<bool(const std::string& name)>& keep,
                         const TDirectoryProgress& each) {
  int32_t count = 0;
  // A group kept from an earlier reading (a selected one) is read afresh.
  std::set<const TLdapGroup*> read_now;
  source.ReadGroups([&](TDirectoryEntry& row) {
    if (row.name.empty() || (keep && !keep(row.name))) return true;
    TLdapGroup* group = groups.ForceGroup(row.name);
    // Only the first row of a name in this reading clears the old values. With rows Staff {A, B}
    // and Staff {C}, the group ends with A, B, C and nothing from before.
    if (read_now.insert(group).second) {
      group->Members().Clear();
      group->Mails().Clear();
    }
    group->DistinguishedName = row.distinguished_name;
    AddDirectoryValues(group->Members(), row.members);
    if (row.members_in_ranges) {
      // This search starts while ReadGroups is still visiting, so a source must allow the two to
      // overlap. Collecting apart keeps a partly read range out of the group if it raises.
      std::vector<std::string> ranged;
      source.ReadRangedMembers(row.distinguished_name, ranged);
      AddDirectoryValues(group->Members(), ranged);
    }
    AddDirectoryValues(group->Mails(), row.mails);
    return !each || each(*group, ++count);
  });
  groups.SortedBy();
}

void ReadDirectoryUsers(TDirectorySource& source, TLdapUsers& users,
                        const std::function<bool(const TLdapUser& user)>& keep,
                        const TDirectoryProgress& each) {
  // A user kept from an earlier reading (a selected one) is read afresh in
  // its place, with its selection.
  std::map<std::string, TLdapUser*> kept;
  for (int32_t i = 0; i < users.Count(); ++i) kept.emplace(users.GetUser(i)->DistinguishedName, users.GetUser(i));
  int32_t count = 0;
  source.ReadUsers([&](TDirectoryEntry& row) {
    if (row.name.empty()) return true;
    auto fresh = MakeRef<TLdapUser>();
    fresh->SetName(row.name);
    fresh->DistinguishedName = row.distinguished_name;
    // The test sees only the name and distinguished name; the account and mails are filled in
    // later.
    if (keep && !keep(*fresh)) return true;
    const auto found = kept.find(row.distinguished_name);
    TLdapUser* user = found != kept.end() ? found->second : fresh.get();
    if (user != fresh.get()) {
      // Each kept user is matched once; a second row with the same distinguished name is added as
      // a new user.
      kept.erase(found);
      user->SetName(row.name);
      user->Mails().Clear();
    } else {
      users.Add(fresh.release());
    }
    user->Account = row.account;
    AddDirectoryValues(user->Mails(), row.mails);
    return !each || each(*user, ++count);
  });
  users.SortedBy();
}

bool IsMemberOfAnyGroup(const TLdapGroups& groups, const std::string& dn,
                        const std::function<bool(const TLdap& group)>& counts) {
  for (int32_t i = 0; i < groups.Count(); ++i) {
    const TLdapGroup* group = groups.GetGroup(i);
    if ((!counts || counts(*group)) && group->Members().IndexOf(dn) >= 0) return true;
  }
  return false;
}
