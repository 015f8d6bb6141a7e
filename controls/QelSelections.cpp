/*
 * Keeps the selected rows as ranges in a set and changes them by the rules for clicks and keys.
 * SelectAt and MoveFocus are built on Select, Deselect and the range methods, move the focused row
 * and the anchor along, and tell the host what to repaint or scroll to. Select, Deselect and the
 * range methods repaint nothing themselves, so whoever calls them directly has to see to that.
 */
#include "controls/QelSelections.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

TQelSelection::TQelSelection(TQelSelectionHost& host) : host_(host), set_(MakeRef<TAdvSet>()) {}

void TQelSelection::SetItemCount(int32_t count) {
  count = std::max(0, count);
  if (count == count_) return;
  // Must run while count_ is still the old count: going from 10 rows to 6 removes rows 6 to 9.
  if (count < count_ && set_->Count() > 0) set_->RemoveRange(count, count_ - 1);
  count_ = count;
  // A count of 0 gives -1 here, so an emptied list has no focused row.
  item_index_ = std::max(-1, std::min(item_index_, count - 1));
}

void TQelSelection::SetItemIndex(int32_t row) {
  if (!ValidRow(row)) return;
  // Just the old focused row is deselected; other selected rows stay.
  Deselect(item_index_);
  item_index_ = row;
  Select(row);
  host_.MakeVisible(row);
}

void TQelSelection::Select(int32_t row) {
  if (IsSelected(row)) return;
  if (ValidRow(row)) set_->Add(row);
  // An invalid row is never in the set, so it reaches this line on every call. SelectAt uses that
  // to report with OnSelect(-1) that no row is focused.
  if (!Quiet(OnSelect)) OnSelect(row);
}

void TQelSelection::Deselect(int32_t row) {
  if (!IsSelected(row)) return;
  // The set changes before the event, so a handler that asks IsSelected sees the new state.
  set_->Remove(row);
  if (!Quiet(OnDeselect)) OnDeselect(row);
}

void TQelSelection::ToggleSelection(int32_t row) {
  if (IsSelected(row))
    Deselect(row);
  else
    Select(row);
}

int32_t TQelSelection::NextSelected(int32_t from) const {
  // The first range that ends at or after `from`.
  int32_t lo = 0;
  // A binary search that relies on the ranges being in ascending order. With ranges 2..4 and 8..9,
  // a start of 3 gives 3, 5 gives 8 and 10 gives -1.
  int32_t hi = set_->Count();
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (set_->GetRange(mid).Finish < from)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == set_->Count()) return -1;
  return std::max(from, set_->GetRange(lo).Start);
}

void TQelSelection::ClearSelection(bool invalidate) {
  if (set_->Count() == 0) return;
  if (Quiet(OnDeselect)) {
    // The bounds are read before the set is emptied. The single repaint also covers unselected
    // rows between them.
    const int32_t first = set_->Minimum();
    const int32_t last = set_->Maximum();
    set_->Clear();
    if (invalidate) host_.InvalidateRows(first, last);
    return;
  }
  // Row by row, each reported; a handler may change the selection, so the
  // walk goes on from the row after the last one handled.
  for (int32_t row = NextSelected(INT32_MIN); row >= 0;) {
    Deselect(row);
    if (invalidate) host_.InvalidateRows(row, row);
    // Row + 1 would overflow here.
    if (row == INT32_MAX) break;
    row = NextSelected(row + 1);
  }
}

bool TQelSelection::ClipRows(int32_t& first, int32_t& last) const {
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  // With no rows, last becomes -1 and the answer is false.
  last = std::min(last, count_ - 1);
  return first <= last;
}

void TQelSelection::SelectRange(int32_t first, int32_t last) {
  if (!ClipRows(first, last)) return;
  if (Quiet(OnSelect)) {
    set_->AddRange(first, last);
    return;
  }
  for (int32_t row = first; row <= last; ++row) Select(row);
}

void TQelSelection::DeselectRange(int32_t first, int32_t last) {
  if (!ClipRows(first, last)) return;
  if (Quiet(OnDeselect)) {
    set_->RemoveRange(first, last);
    return;
  }
  for (int32_t row = NextSelected(first); row >= 0 && row <= last;) {
    Deselect(row);
    if (row == last) break;
    row = NextSelected(row + 1);
  }
}

void TQelSelection::EndSelect() {
  --updates_;
  if (updates_ > 0) return;
  // Keeps an unmatched EndSelect from leaving a negative count, which would stop the next
  // BeginSelect from silencing events.
  updates_ = 0;
  if (OnSelect) OnSelect(item_index_);
}

void TQelSelection::SelectShiftRange(int32_t old, int32_t row, bool ctrl) {
  // The anchor is set once and then stays, so further Shift clicks turn about the same row.
  if (anchor_ < 0) anchor_ = old;
  InUpdate([&] {
    if (ctrl) {
      if (IsSelected(old))
        SelectRange(anchor_, row);
      else
        DeselectRange(anchor_, row);
    } else {
      // With anchor 3 and focused row 6, a Shift click on row 5 removes 5 to 6 and then selects 3
      // to 5. In the other order row 5 would be lost.
      DeselectRange(old, row);
      SelectRange(anchor_, row);
    }
  });
  host_.InvalidateRows(std::min({anchor_, old, row}), std::max({anchor_, old, row}));
  Select(row);
  host_.InvalidateRows(row, row);
}

// Without modifiers, a press acts on a row that is not selected and a release on one that is.
// Pressing a row of a multiple selection thus leaves the selection whole until the release.
void TQelSelection::SelectAt(int32_t row, bool shift, bool ctrl, bool from_press) {
  const int32_t old = item_index_;
  if (!ValidRow(row)) {
    if (old == -1) return;
    item_index_ = -1;
    Deselect(old);
    host_.InvalidateRows(old, old);
    Select(-1);
    return;
  }
  if (MultiSelect && shift) {
    SelectShiftRange(old, row, ctrl);
  } else if (!from_press && ctrl) {
    // After this the row is unselected, so the toggle below selects it even if it was selected
    // before.
    if (!MultiSelect) ClearSelection(true);
    anchor_ = row;
    ToggleSelection(row);
  } else if (from_press != IsSelected(row)) {
    if (!ctrl) ClearSelection(true);
    item_index_ = row;
    Select(row);
  }
  item_index_ = row;
  host_.InvalidateRows(old, old);
  host_.InvalidateRows(row, row);
}

void TQelSelection::MoveFocus(int32_t from, int32_t to, bool shift, bool step) {
  if (MultiSelect && shift) {
    if (anchor_ < 0) anchor_ = from;
    // With anchor 5, going from row 8 to 7 drops row 8, while going from 8 to 9 drops nothing.
    if (step) {
      // One row: toward the anchor the row left goes out of the range.
      if (std::abs(to - anchor_) < std::abs(from - anchor_)) Deselect(from);
    } else {
      // Both ranges hold the anchor; what the old one holds beyond the new
      // one leaves the selection.
      const int32_t old_lo = std::min(anchor_, from), old_hi = std::max(anchor_, from);
      // With anchor 5, a move from 8 to 3 turns the range 5..8 into 3..5: rows 6 to 8 are
      // deselected, then 3 to 5 selected.
      const int32_t new_lo = std::min(anchor_, to), new_hi = std::max(anchor_, to);
      if (old_lo < new_lo) DeselectRange(old_lo, new_lo - 1);
      if (old_hi > new_hi) DeselectRange(new_hi + 1, old_hi);
      SelectRange(new_lo, new_hi);
    }
    Select(to);
    item_index_ = to;
    if (host_.IsRowVisible(to))
      host_.InvalidateRows(std::min({anchor_, from, to}), std::max({anchor_, from, to}));
    else
      host_.MakeVisible(to);
    return;
  }
  // Without a Shift range the anchor is forgotten, so the next one starts at the row focused by
  // then.
  anchor_ = -1;
  ClearSelection(true);
  item_index_ = to;
  Select(to);
  if (host_.IsRowVisible(to)) {
    host_.InvalidateRows(from, from);
    host_.InvalidateRows(to, to);
  } else {
    host_.MakeVisible(to);
  }
}
