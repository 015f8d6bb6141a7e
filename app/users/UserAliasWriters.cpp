/*
 * Writes directory users or groups into the target's string aliases. WriteUserAliases builds one
 * mapper for the target's base kind and runs one of two writers inside an update scope. The users
 * writer passes each member text through the mapper; the groups writer only asks it whether the
 * base kind has an alias of the user's name. Both add members through AddUserMember, which drops
 * empty texts, so a text that maps to nothing disappears there.
 */
#include "app/users/UserAliasWriters.h"

#include "app/users/DirectoryEntries.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringAliases.h"

namespace {

// Maps member texts through the base kind, when there is one.
class TUserMemberMapper {
 public:
  // Without a base kind access_ stays empty and Active is false. Map uses access_ and base_
  // unchecked, so callers must test Active first.
  TUserMemberMapper(TCatalogue& catalogue, TStringAliases& target) {
    base_ = catalogue.FindGroup(GroupRelation(&target));
    if (base_ == nullptr) return;
    access_ = MakeRef<TGroupAccess>();
    access_->SetCatalogue(&catalogue);
    access_->SetFile(base_);
    access_->Open();
  }
  ~TUserMemberMapper() {
    if (access_) access_->Close();
  }
  // A copy would close the same group access a second time in its destructor.
  TUserMemberMapper(const TUserMemberMapper&) = delete;
  TUserMemberMapper& operator=(const TUserMemberMapper&) = delete;

  bool Active() const { return static_cast<bool>(access_); }
  bool BaseHasAlias(const std::string& name) const {
    return base_ != nullptr && base_->ExistsByName(name);
  }
  // The name of the base kind's alias the text matches; empty when none.
  std::string Map(const std::string& text) {
    std::string name;
    access_->Map(text, false, name);
    // A result equal to the text counts only if the base kind really has an alias of that name;
    // otherwise it is just the text handed back unmapped.
    if (name == text && !base_->ExistsByName(text)) name.clear();
    return name;
  }

 private:
  TAliases* base_ = nullptr;
  TRef<TGroupAccess> access_;
};

TStringAlias* ForceUserAlias(TStringAliases& target, const std::string& name) {
  return static_cast<TStringAlias*>(target.ForceByName(name));
}

void AddUserMember(TStringAlias& alias, const std::string& text) {
  if (!text.empty()) alias.AddPattern(text);
}

int32_t WriteUserNameAliases(TStringAliases& target, TUserMemberMapper& mapper,
                             const TLdapUsers& users, const TUserAliasOptions& options) {
  int32_t added = 0;
  for (int32_t i = 0; i < users.Count(); ++i) {
    const TLdapUser& user = *users.GetUser(i);
    // Called before the filter below, so skipped users are reported too and the index runs through
    // the whole list.
    if (options.on_user) options.on_user(user, i);
    if (user.Name().empty() || (options.selected_only && !user.Selected)) continue;
    // Must be asked before ForceUserAlias, which creates the alias. Two users of the same name
    // share one alias and count once.
    if (!target.ExistsByName(user.Name())) ++added;
    TStringAlias& alias = *ForceUserAlias(target, user.Name());
    auto member = [&](const std::string& text) {
      AddUserMember(alias, mapper.Active() ? mapper.Map(text) : text);
    };
    member(options.domain_prefix + user.Account);
    for (int32_t m = 0; m < user.Mails().Count(); ++m) member(user.Mails().GetString(m));
  }
  return added;
}

void WriteUserGroupAliases(TStringAliases& target, TUserMemberMapper& mapper,
                           const TLdapUsers& users, const TLdapGroups& groups,
                           const TUserAliasOptions& options) {
  auto group_counts = [&](const TLdapGroup& group) {
    return !options.selected_only || group.Selected;
  };
  for (int32_t i = 0; i < users.Count(); ++i) {
    const TLdapUser& user = *users.GetUser(i);
    if (options.selected_only && !user.Selected) continue;
    // False whenever there is no base kind, so the account and mail addresses are used then.
    const bool by_name = mapper.BaseHasAlias(user.Name());
    const std::string text = by_name ? user.Name() : options.domain_prefix + user.Account;
    for (int32_t g = 0; g < groups.Count(); ++g) {
      const TLdapGroup& group = *groups.GetGroup(g);
      // Membership is decided by the user's distinguished name in the group's member list. The
      // alias is forced only after this test, so a group with no matching user and no mail address
      // gets none.
      if (!group_counts(group) || group.Members().IndexOf(user.DistinguishedName) < 0) continue;
      TStringAlias& alias = *ForceUserAlias(target, group.Name());
      AddUserMember(alias, text);
      // The base kind's alias already stands for the user, so the mail addresses are left out.
      if (by_name) continue;
      for (int32_t m = 0; m < user.Mails().Count(); ++m) AddUserMember(alias, user.Mails().GetString(m));
    }
  }
  // A separate pass, because a group's own addresses must be added once per group and even when
  // none of its members was among the users.
  for (int32_t g = 0; g < groups.Count(); ++g) {
    const TLdapGroup& group = *groups.GetGroup(g);
    if (!group_counts(group) || group.Mails().Count() == 0) continue;
    TStringAlias& alias = *ForceUserAlias(target, group.Name());
    for (int32_t m = 0; m < group.Mails().Count(); ++m) AddUserMember(alias, group.Mails().GetString(m));
  }
}

}  // namespace

int32_t WriteUserAliases(TCatalogue& catalogue, TStringAliases& target, const TLdapUsers& users,
                         const TLdapGroups& groups, const TUserAliasOptions& options) {
  TUserMemberMapper mapper(catalogue, target);
  int32_t added = 0;
  {
    // The inner block ends this scope before the function returns, with CollectPatterns and
    // Changed still inside it, so the whole import is published as one change.
    TUpdateScope publish_once(target);
    if (options.import_groups) {
      WriteUserGroupAliases(target, mapper, users, groups, options);
    } else {
      added = WriteUserNameAliases(target, mapper, users, options);
    }
    target.CollectPatterns();
    target.Changed();
  }
  return added;
}
