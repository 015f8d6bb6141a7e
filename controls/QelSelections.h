#pragma once

// The selection, focused row and Shift anchor of a TQelView, with the rules
// by which clicks and keys change them. Qt-free: the view supplies repainting
// and scrolling through TQelSelectionHost.
//
// The selected rows are a TAdvSet of ranges, so selecting or clearing a
// range of rows is one range operation whenever no per-row event is due:
// while a selection update is open (BeginSelect/EndSelect) or when the
// handler of that event is not assigned. With a handler and no update open,
// every row that enters or leaves the selection is reported on its own.
//
// Main (GUI) thread only.

#include <cstdint>
#include <functional>

#include "foundation/collections/AdvSets.h"
#include "foundation/objects/AdvObjects.h"

// What the selection asks of its view. Rows passed may lie outside the
// visible rows or the count; the view clips.
class TQelSelectionHost {
 public:
  virtual ~TQelSelectionHost() = default;
  // Repaints the rows first..last (either order).
  virtual void InvalidateRows(int32_t first, int32_t last) = 0;
  // TopRow <= row < TopRow + PageRows - 1.
  virtual bool IsRowVisible(int32_t row) const = 0;
  // Scrolls the row into view and repaints the body.
  virtual void MakeVisible(int32_t row) = 0;
};

class TQelSelection {
 public:
  // A row entered (or, for an invalid row, was asked to enter) the selection.
  using TRowEvent = std::function<void(int32_t row)>;

  // The host must outlive the selection.
  explicit TQelSelection(TQelSelectionHost& host);
  TQelSelection(const TQelSelection&) = delete;
  TQelSelection& operator=(const TQelSelection&) = delete;

  TRowEvent OnSelect;
  TRowEvent OnDeselect;

  bool MultiSelect = false;

  int32_t ItemCount() const { return count_; }
  // Rows at or beyond a smaller count leave the selection without events;
  // the focused row stays below the count (-1 at the least).
  void SetItemCount(int32_t count);
  bool ValidRow(int32_t row) const { return row >= 0 && row < count_; }

  // The focused row, -1 for none. Setting it raises no event.
  int32_t ItemIndex() const { return item_index_; }
  void SetFocused(int32_t row) { item_index_ = row; }
  // A valid row: the old focused row is deselected, the row focused, selected
  // and scrolled into view.
  void SetItemIndex(int32_t row);

  // The row a Shift range extends from, -1 for none.
  int32_t Anchor() const { return anchor_; }
  void SetAnchor(int32_t row) { anchor_ = row; }

  const TAdvSet& Selected() const { return *set_; }
  bool IsSelected(int32_t row) const { return set_->Contains(row); }
  // Adds a valid row that is not selected and raises OnSelect (also for an
  // invalid row, which is not added) unless an update is open.
  void Select(int32_t row);
  // Removes a selected row and raises OnDeselect unless an update is open.
  void Deselect(int32_t row);
  void ToggleSelection(int32_t row);
  // Deselects every row; repaints them when asked.
  void ClearSelection(bool invalidate);
  // Selects or deselects the valid rows between first and last (either
  // order): one range operation unless per-row events are due.
  void SelectRange(int32_t first, int32_t last);
  void DeselectRange(int32_t first, int32_t last);
  // The lowest selected row at or after `from`, or -1.
  int32_t NextSelected(int32_t from) const;

  // Suppresses OnSelect and OnDeselect until the matching EndSelect, which
  // raises OnSelect(ItemIndex) once when the last update closes.
  void BeginSelect() { ++updates_; }
  void EndSelect();
  bool Updating() const { return updates_ > 0; }
  // Runs `body` inside one update. When it raises, the update closes without
  // the event and the exception passes on.
  template <class F>
  void InUpdate(F&& body) {
    BeginSelect();
    try {
      body();
    } catch (...) {
      updates_ = updates_ > 0 ? updates_ - 1 : 0;
      throw;
    }
    EndSelect();
  }

  // The selection rule of a click (from_press: on the button's press, else
  // on its release) with the Shift and Ctrl keys as given.
  void SelectAt(int32_t row, bool shift, bool ctrl, bool from_press);
  // The selection rule of a key that moved the focus from `from` to `to`;
  // `step` is true for Up and Down (one row at a time).
  void MoveFocus(int32_t from, int32_t to, bool shift, bool step);

 private:
  void SelectShiftRange(int32_t old, int32_t row, bool ctrl);
  // first..last clipped to the rows; false when nothing is left.
  bool ClipRows(int32_t& first, int32_t& last) const;
  bool Quiet(const TRowEvent& event) const { return updates_ > 0 || !event; }

  TQelSelectionHost& host_;
  TRef<TAdvSet> set_;
  int32_t count_ = 0;
  int32_t item_index_ = -1;
  int32_t anchor_ = -1;
  int32_t updates_ = 0;
};
