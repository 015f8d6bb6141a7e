#pragma once

// The users and groups read from a directory, as lists the users import and
// the Import Windows Users wizard share. Selected is the wizard's check mark.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/collections/AdvStringLists.h"

class TLdap : public TAdvNamed {
  ADV_CLASS(TLdap, TAdvNamed)

  TLdap();

  bool Selected = false;
  std::string DistinguishedName;
  // The values of "mail". Owned.
  TAdvStrings& Mails() const { return *mails_; }

 protected:
  ~TLdap() override;

 private:
  TRef<TAdvStrings> mails_;
};

class TLdapUser : public TLdap {
  ADV_CLASS(TLdapUser, TLdap)

  TLdapUser() = default;

  std::string Account;
};

class TLdapGroup : public TLdap {
  ADV_CLASS(TLdapGroup, TLdap)

  TLdapGroup();

  // The distinguished names of the members (compared ignoring case).
  // Owned.
  TAdvStrings& Members() const { return *members_; }

 protected:
  ~TLdapGroup() override;

 private:
  TRef<TAdvStrings> members_;
};

class TLdaps : public TAdvNamedList {
  ADV_CLASS(TLdaps, TAdvNamedList)

  TLdaps() = default;

  TLdap* GetLdap(int32_t index) const { return static_cast<TLdap*>(GetObject(index)); }
  const TAdvClassInfo& ItemClass() const override { return TLdap::ClassInfo(); }

  bool AnySelected() const;
  void SetAllSelected(bool selected);
  void InvertSelection();
  void ToggleSelected(int32_t index);
  int32_t CountSelected() const;
  // The names of the selected entries joined by ", ".
  std::string SelectedNames() const;
  // Removes every entry that is not selected.
  void RemoveUnselected();
};

class TLdapUsers : public TLdaps {
  ADV_CLASS(TLdapUsers, TLdaps)

  TLdapUsers() = default;

  TLdapUser* GetUser(int32_t index) const { return static_cast<TLdapUser*>(GetObject(index)); }
  const TAdvClassInfo& ItemClass() const override { return TLdapUser::ClassInfo(); }
};

class TLdapGroups : public TLdaps {
  ADV_CLASS(TLdapGroups, TLdaps)

  TLdapGroups() = default;

  TLdapGroup* GetGroup(int32_t index) const { return static_cast<TLdapGroup*>(GetObject(index)); }
  const TAdvClassInfo& ItemClass() const override { return TLdapGroup::ClassInfo(); }

  // The first group whose name equals `name` exactly; none when absent.
  TLdapGroup* FindGroup(std::string_view name) const;
  // The found group, else a new group of that name added at the end.
  TLdapGroup* ForceGroup(std::string_view name);
};
