#pragma once

// Turning users and groups read from a directory into aliases of a kind of
// the catalogue (the target). The base kind is the kind the target's
// Relation names, when the catalogue has it.
//
// Users (one alias per user, named after the user's full name): for each
// user with a name the alias is found or added; its members are the account
// (after the domain prefix when one is given) and every e-mail address,
// each replaced by the name of the base kind's alias it maps to when there
// is a base kind. A member that maps to nothing is not added.
//
// Groups (one alias per group): for each user the member text is the
// user's name when the base kind has an alias of that name, else the
// account (after the prefix); every group holding the user's distinguished
// name gets the alias of the group's name with that text, and with the
// user's e-mail addresses when the text is the account. Then each group's
// own e-mail addresses join its alias.
//
// Members already present are not added again. The target is published
// once, at the end. Main thread (the catalogue's thread).

#include <cstdint>
#include <functional>
#include <string>

class TCatalogue;
class TLdapGroups;
class TLdapUser;
class TLdapUsers;
class TStringAliases;

struct TUserAliasOptions {
  bool import_groups = false;
  // The prefix, such as "MYDOMAIN\", put before accounts; empty for none.
  std::string domain_prefix;
  // Only the selected users and groups (the wizard's choice); else all.
  bool selected_only = false;
  // Told of each user before the user's aliases are written (users mode),
  // with its place in the list; unset: nothing.
  std::function<void(const TLdapUser& user, int32_t index)> on_user;
};

// The number of users whose alias did not exist before (users mode; 0 in
// groups mode).
int32_t WriteUserAliases(TCatalogue& catalogue, TStringAliases& target, const TLdapUsers& users,
                         const TLdapGroups& groups, const TUserAliasOptions& options);
