/*
 * Holds directory entries in memory and works on their check marks. The list methods walk by index
 * and read or change Selected on the entry itself, so the mark stays with the entry when the list
 * is sorted.
 */
#include "app/users/DirectoryEntries.h"

TLdap::TLdap() : mails_(new TAdvStrings()) {}

TLdap::~TLdap() = default;

TLdapGroup::TLdapGroup() : members_(new TAdvStrings()) {}

TLdapGroup::~TLdapGroup() = default;

bool TLdaps::AnySelected() const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetLdap(i)->Selected) return true;
  }
  return false;
}

void TLdaps::SetAllSelected(bool selected) {
  for (int32_t i = 0; i < Count(); ++i) GetLdap(i)->Selected = selected;
}

void TLdaps::InvertSelection() {
  for (int32_t i = 0; i < Count(); ++i) GetLdap(i)->Selected = !GetLdap(i)->Selected;
}

void TLdaps::ToggleSelected(int32_t index) { GetLdap(index)->Selected = !GetLdap(index)->Selected; }

int32_t TLdaps::CountSelected() const {
  int32_t count = 0;
  for (int32_t i = 0; i < Count(); ++i) count += GetLdap(i)->Selected ? 1 : 0;
  return count;
}

std::string TLdaps::SelectedNames() const {
  std::string names;
  for (int32_t i = 0; i < Count(); ++i) {
    if (!GetLdap(i)->Selected) continue;
    if (!names.empty()) names += ", ";
    names += GetLdap(i)->Name();
  }
  return names;
}

void TLdaps::RemoveUnselected() {
  // Runs from the end because a removal moves later entries down: going up, removing entry 1 would
  // bring entry 2 to index 1 and the loop would pass over it.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (!GetLdap(i)->Selected) Remove(GetLdap(i));
  }
}

TLdapGroup* TLdapGroups::FindGroup(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetGroup(i)->Name() == name) return GetGroup(i);
  }
  return nullptr;
}

TLdapGroup* TLdapGroups::ForceGroup(std::string_view name) {
  if (TLdapGroup* found = FindGroup(name)) return found;
  auto group = MakeRef<TLdapGroup>();
  group->SetName(name);
  // The plain pointer is taken before release() hands the reference to the list, which owns the
  // group from then on.
  TLdapGroup* added = group.get();
  Add(group.release());
  return added;
}
