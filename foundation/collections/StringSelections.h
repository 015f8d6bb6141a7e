#pragma once

// Names with a tick: the values a list offers for choosing, each with a
// selected flag (0 or 1) kept as the match's integer. Sorted by name, ASCII
// case ignored; adding a name already present keeps the present entry and its
// flag. Whether a missing name reads as unselected follows Forced and Default
// of the match (a chooser sets Forced with Default 0). One thread at a time.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvMatches.h"

class TAdvStrings;

class TStringSelection : public TAdvStringIntegerMatch {
  ADV_CLASS(TStringSelection, TAdvStringIntegerMatch)

  // Sorted, duplicates ignored.
  TStringSelection();

  bool GetSelected(std::string_view name) const { return GetMatch(name) != 0; }
  void SetSelected(std::string_view name, bool flag) { SetMatch(name, flag ? 1 : 0); }
  const std::string& GetName(int32_t index) const { return GetKey(index); }
  bool GetSelectedAt(int32_t index) const { return GetValue(index) != 0; }
  void SetSelectedAt(int32_t index, bool flag) { SetValue(index, flag ? 1 : 0); }
  // Answers the entry's place; a present name keeps its flag.
  int32_t Add(std::string_view name, bool flag) {
    return TAdvStringIntegerMatch::Add(name, flag ? 1 : 0);
  }
  // Removes the entry at the place.
  void Delete(int32_t index) { InternalDelete(index); }

  // Selected entries first, each part in name order. The list stays marked
  // sorted by name only when nothing moved.
  virtual void SortSelectedFirst();
  virtual bool AnySelected() const;
  virtual int32_t SelectedCount() const;
  virtual void SelectAll(bool flag);
  virtual void Invert();
  virtual void Toggle(int32_t index);
  // `list` emptied, then every selected name added in list order.
  virtual void SelectedInto(TAdvStrings& list) const;
  // The selected names in list order, joined by ", ".
  virtual std::string SelectedText() const;
};
