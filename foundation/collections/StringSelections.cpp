/*
 * Bulk changes, queries and exports of the flags, built on GetSelectedAt and SetSelectedAt, so any
 * nonzero value reads as selected. Counts are not cached: each query scans the list again.
 */
#include "foundation/collections/StringSelections.h"

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvStrings.h"

TStringSelection::TStringSelection() {
  SetSorted(true);
  SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

void TStringSelection::SortSelectedFirst() {
  // A name order that puts the selected part first is no longer the order
  // the binary search of a sorted list relies on.
  if (AnySelected() && SelectedCount() < Count()) SetSorted(false);
  // With all or no entries selected the flag test never decides, so this yields plain name order
  // and the sorted mark may stay.
  SortedBy([](const TStringIntegerMatchItem& a, const TStringIntegerMatchItem& b) {
    if ((a.Value != 0) != (b.Value != 0)) return a.Value != 0 ? -1 : 1;
    const int order = StringCompareInsensitive(a.Key, b.Key);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  });
}

bool TStringSelection::AnySelected() const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetSelectedAt(i)) return true;
  }
  return false;
}

int32_t TStringSelection::SelectedCount() const {
  int32_t count = 0;
  for (int32_t i = 0; i < Count(); ++i) count += GetSelectedAt(i) ? 1 : 0;
  return count;
}

void TStringSelection::SelectAll(bool flag) {
  for (int32_t i = 0; i < Count(); ++i) SetSelectedAt(i, flag);
}

// Goes through the virtual Toggle, so a descendant's override of it also governs Invert.
void TStringSelection::Invert() {
  for (int32_t i = 0; i < Count(); ++i) Toggle(i);
}

void TStringSelection::Toggle(int32_t index) { SetSelectedAt(index, !GetSelectedAt(index)); }

void TStringSelection::SelectedInto(TAdvStrings& list) const {
  list.Clear();
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetSelectedAt(i)) list.Add(GetName(i));
  }
}

std::string TStringSelection::SelectedText() const {
  std::string text;
  for (int32_t i = 0; i < Count(); ++i) {
    if (!GetSelectedAt(i)) continue;
    // The separator precedes later names only: b and d selected give "b, d", and no selection
    // gives an empty text.
    if (!text.empty()) text += ", ";
    text += GetName(i);
  }
  return text;
}
