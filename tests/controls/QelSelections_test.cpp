/*
 * Tests the selection model on its own, with a small host in place of a view. The fixture writes
 * the model's select and deselect events to a string, "+4" for row 4 selected and "-4" for
 * deselected, so one comparison checks which events came and in what order. The cases go from
 * direct selection calls, through updates that fold many changes into one event, to the rules for
 * clicks and for key moves with Shift.
 */
#include "controls/QelSelections.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records the events and repaints of a selection over 10 rows, 5 visible.
struct Fixture : TQelSelectionHost {
  Fixture() : sel(*this) {
    sel.SetItemCount(10);
    // Both handlers capture this, so a Fixture has to stay where it was built; a copy's events
    // would go to the first one's log.
    sel.OnSelect = [this](int32_t row) { log += "+" + std::to_string(row); };
    sel.OnDeselect = [this](int32_t row) { log += "-" + std::to_string(row); };
  }
  void InvalidateRows(int32_t, int32_t) override {}
  bool IsRowVisible(int32_t row) const override { return row >= top && row < top + 5; }
  void MakeVisible(int32_t row) override { scrolled_to = row; }

  std::string Rows() const {
    std::string out;
    // NextSelected(n) gives the first selected row at or after n, and a negative number when none
    // is left. The digits are joined without a separator, which is readable only because rows 0 to
    // 9 have one digit.
    for (int32_t row = sel.NextSelected(0); row >= 0; row = sel.NextSelected(row + 1))
      out += std::to_string(row);
    return out;
  }

  TQelSelection sel;
  std::string log;
  int32_t top = 0;
  int32_t scrolled_to = -1;
};

TEST(QelSelections, ShrinkingTheCountDropsRowsAndFocusWithoutEvents) {
  Fixture f;
  f.sel.Select(3);
  f.sel.Select(7);
  f.sel.SetFocused(7);
  f.log.clear();
  f.sel.SetItemCount(5);
  EXPECT_EQ(f.Rows(), "3");
  // Focus was on row 7, now gone, so it moves to the new last row, 5 - 1 = 4; with no rows left it
  // becomes -1.
  EXPECT_EQ(f.sel.ItemIndex(), 4);
  f.sel.SetItemCount(0);
  EXPECT_EQ(f.Rows(), "");
  EXPECT_EQ(f.sel.ItemIndex(), -1);
  EXPECT_EQ(f.log, "");
}

TEST(QelSelections, EventsPerRowOutsideAnUpdateAndOneAtItsEnd) {
  Fixture f;
  f.sel.Select(2);
  f.sel.Select(2);   // already selected: nothing
  f.sel.Select(-1);  // invalid: reported, not added
  f.sel.SelectRange(5, 4);
  f.sel.Deselect(9);  // not selected: nothing
  EXPECT_EQ(f.log, "+2+-1+4+5");
  EXPECT_EQ(f.Rows(), "245");

  f.log.clear();
  f.sel.SetFocused(4);
  f.sel.BeginSelect();
  f.sel.BeginSelect();
  f.sel.SelectRange(0, 9);
  f.sel.EndSelect();
  EXPECT_EQ(f.log, "");
  // The inner EndSelect left the update open, so this clear is silent too. The outer one then
  // reports the focused row 4, although nothing is selected any more.
  f.sel.ClearSelection(true);
  f.sel.EndSelect();
  EXPECT_EQ(f.log, "+4");
  EXPECT_EQ(f.Rows(), "");

  f.log.clear();
  f.sel.SelectRange(1, 3);
  f.sel.ClearSelection(false);
  EXPECT_EQ(f.log, "+1+2+3-1-2-3");
}

TEST(QelSelections, WithoutHandlersRangesAreOneOperation) {
  Fixture f;
  f.sel.OnSelect = nullptr;
  f.sel.OnDeselect = nullptr;
  f.sel.SetItemCount(1000000);
  f.sel.SelectRange(0, 999999);
  // Count is the number of ranges, not of rows. Taking out 10..20 splits the single range into
  // 0..9 and 21..999999, hence 2.
  EXPECT_EQ(f.sel.Selected().Count(), 1);
  f.sel.DeselectRange(10, 20);
  EXPECT_EQ(f.sel.Selected().Count(), 2);
  EXPECT_EQ(f.sel.NextSelected(10), 21);
  f.sel.ClearSelection(true);
  EXPECT_EQ(f.sel.Selected().Count(), 0);
}

TEST(QelSelections, AnUpdateThatRaisesClosesWithoutItsEvent) {
  Fixture f;
  EXPECT_THROW(f.sel.InUpdate([] { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_FALSE(f.sel.Updating());
  EXPECT_EQ(f.log, "");
}

TEST(QelSelections, ClickRules) {
  struct Case {
    const char* name;
    bool multi;
    int32_t focused, anchor;
    const char* before;  // selected rows
    int32_t row;
    bool shift, ctrl, press;
    const char* after;
    int32_t focus_after, anchor_after;
    const char* events;
  };
  // Where a range changes, the update's event names the row focused before the click: Shift from 2
  // to 5 logs "+2", not "+5". In the Ctrl+Shift case the later "+4" is the clicked row being
  // selected again after the range 2..4 was removed.
  const Case cases[] = {
      {"plain press", false, 1, -1, "1", 4, false, false, true, "4", 4, -1, "-1+4"},
      {"press on selected waits for release", true, 1, -1, "14", 4, false, false, true, "14", 4, -1,
       ""},
      {"release on selected keeps only it", true, 1, -1, "14", 4, false, false, false, "4", 4, -1,
       "-1-4+4"},
      {"ctrl release toggles", true, 1, -1, "1", 4, false, true, false, "14", 4, 4, "+4"},
      {"ctrl release toggles off", true, 4, -1, "14", 4, false, true, false, "1", 4, 4, "-4"},
      {"ctrl without multiselect", false, 1, -1, "1", 4, false, true, false, "4", 4, 4, "-1+4"},
      {"shift range from focus", true, 2, -1, "2", 5, true, false, true, "2345", 5, 2, "+2"},
      {"shift range shrinks to anchor", true, 6, 2, "23456", 4, true, false, true, "234", 4, 2,
       "+6"},
      {"ctrl shift deselects from unselected", true, 6, 2, "2345", 4, true, true, true, "45", 4, 2,
       "+6+4"},
      {"shift without multiselect", false, 1, -1, "1", 4, true, false, true, "4", 4, -1, "-1+4"},
      {"below the rows", true, 3, -1, "3", -1, false, false, true, "", -1, -1, "-3+-1"},
      {"below the rows unfocused", true, -1, -1, "", 12, false, false, true, "", -1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.sel.MultiSelect = c.multi;
    f.sel.InUpdate([&] {
      for (const char* p = c.before; *p; ++p) f.sel.Select(*p - '0');
    });
    // Focus and anchor are set after the rows are selected, and the log is cleared last, so it
    // holds the click's own events only.
    f.sel.SetFocused(c.focused);
    f.sel.SetAnchor(c.anchor);
    f.log.clear();
    f.sel.SelectAt(c.row, c.shift, c.ctrl, c.press);
    EXPECT_EQ(f.Rows(), c.after);
    EXPECT_EQ(f.sel.ItemIndex(), c.focus_after);
    EXPECT_EQ(f.sel.Anchor(), c.anchor_after);
    EXPECT_EQ(f.log, c.events);
  }
}

TEST(QelSelections, KeyMovesKeepTheShiftRangeFromTheAnchor) {
  Fixture f;
  f.top = 2;  // rows 2..6 visible
  f.sel.MultiSelect = true;
  f.sel.SetFocused(4);
  f.sel.Select(4);
  // The update folds a move's deselects and selects into one event; the start is whatever row has
  // the focus when the key comes.
  auto key = [&](int32_t to, bool shift, bool step) {
    f.sel.InUpdate([&] { f.sel.MoveFocus(f.sel.ItemIndex(), to, shift, step); });
  };
  key(5, true, true);
  key(6, true, true);
  EXPECT_EQ(f.Rows(), "456");
  key(5, true, true);  // toward the anchor: the row left goes
  EXPECT_EQ(f.Rows(), "45");
  // The range is rebuilt from anchor 4 to the new focus 2, so row 5 on the far side drops out.
  key(2, true, false);  // a page up across the anchor
  EXPECT_EQ(f.Rows(), "234");
  EXPECT_EQ(f.sel.Anchor(), 4);
  EXPECT_EQ(f.scrolled_to, -1);
  key(9, true, false);  // the end: out of view
  EXPECT_EQ(f.Rows(), "456789");
  EXPECT_EQ(f.scrolled_to, 9);
  f.log.clear();
  key(0, false, false);
  EXPECT_EQ(f.Rows(), "0");
  EXPECT_EQ(f.sel.Anchor(), -1);
  EXPECT_EQ(f.log, "+0");  // one event, for the focused row, at the update's end
}

}  // namespace
