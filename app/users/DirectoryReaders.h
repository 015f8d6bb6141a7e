#pragma once

// Reading a directory source into the user and group lists, as the users
// import and the wizard do:
//   groups  rows without a name are passed over; a row whose name the
//           `keep` test refuses too; same-named rows join one group
//           (ForceGroup); members read range by range when the row says so;
//           the list sorted by name at the end
//   users   rows without a name are passed over, and rows the `keep` test
//           refuses; the list sorted by name at the end
// `each` is told after every entry taken, with the count so far; it answers
// false to stop the reading (what was read stays). Raises what the source
// raises.

#include <cstdint>
#include <functional>
#include <string>

class TDirectorySource;
class TLdap;
class TLdapGroups;
class TLdapUser;
class TLdapUsers;

using TDirectoryProgress = std::function<bool(const TLdap& entry, int32_t count)>;

void ReadDirectoryGroups(TDirectorySource& source, TLdapGroups& groups,
                         const std::function<bool(const std::string& name)>& keep,
                         const TDirectoryProgress& each = {});
void ReadDirectoryUsers(TDirectorySource& source, TLdapUsers& users,
                        const std::function<bool(const TLdapUser& user)>& keep,
                        const TDirectoryProgress& each = {});

// Some group of the list that `counts` accepts has `dn` among its members.
bool IsMemberOfAnyGroup(const TLdapGroups& groups, const std::string& dn,
                        const std::function<bool(const TLdap& group)>& counts);
