/*
 * Exercises combo boxes whose item list can hold invisible items, so that an item's index and its
 * row in the box differ. Items are added first and UpdateItems then builds the rows from the
 * visible ones; the tests follow the selection across that mapping. The last test clicks on parts
 * of a path shown in the edit field, each of which leads to an item.
 */
#include "controls/ComboBoxes.h"

#include <string>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "foundation/widgets/QtStrings.h"

namespace {

TEST(ComboItems, VisibleItemsAndPaths) {
  TRef<TQelComboItems> items(new TQelComboItems());
  for (bool visible : {true, false, true}) {
    auto* item = new TQelComboItem();
    item->Visible = visible;
    items->Add(item);
  }
  EXPECT_EQ(items->VisibleCount(), 2);
  EXPECT_EQ(items->ItemOfVisible(0), 0);
  EXPECT_EQ(items->ItemOfVisible(1), 2);
  EXPECT_EQ(items->ItemOfVisible(2), -1);
  EXPECT_EQ(ComboPathSegments("a | b | c"), (std::vector<std::string_view>{"a", "b", "c"}));
  EXPECT_EQ(ComboPathSegments("one"), (std::vector<std::string_view>{"one"}));
  // The remark needs at least four pixels beyond the text's width: 104 fits for 100, 103 does not.
  EXPECT_TRUE(ComboRemarkFits(100, 104));
  EXPECT_FALSE(ComboRemarkFits(100, 103));
}

TEST(ComboBoxes, UpdateItemsSelectsTheVisibleRowBeforeAnInvisibleSelection) {
  TQelComboBox combo;
  for (const char* name : {"zero", "one", "two", "three"}) combo.AddItem(name);
  combo.Items()->Item(2)->Visible = false;
  // Item 2 is hidden and has no row, so the row of item 1 before it becomes current.
  combo.SetSelected(2);
  combo.UpdateItems();
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), QStringLiteral("one"));
  EXPECT_EQ(combo.Items()->Item(3)->ListIndex, 3);
  combo.SetSelected(3);
  combo.UpdateItems();
  // With "two" hidden, item 3 sits in row 2; the row's data keeps the item index 3.
  EXPECT_EQ(combo.currentIndex(), 2);
  EXPECT_EQ(combo.itemData(2).toInt(), 3);
  combo.ClearItems();
  EXPECT_EQ(combo.Selected(), -1);
  EXPECT_EQ(combo.Items()->Count(), 0);
}

TEST(ComboBoxes, GivenAParentTheCurrentRowBecomesSelected) {
  TQelComboBox combo;
  for (const char* name : {"zero", "one", "two"}) combo.AddItem(name);
  combo.Items()->Item(0)->Visible = false;
  combo.UpdateItems();
  // Row 1 is item 2, as item 0 is hidden. Changing the row from code leaves Selected at -1 until
  // the box gets a parent.
  combo.setCurrentIndex(1);
  EXPECT_EQ(combo.Selected(), -1);
  QWidget parent;
  combo.setParent(&parent);
  EXPECT_EQ(combo.Selected(), 2);
  // The parent is declared later and so destroyed first; it would delete the combo, which lives on
  // the stack, if it were still its child.
  combo.setParent(nullptr);
}

TEST(ComboBoxes, LinkedPathSegmentsButTheLastSelectTheirItems) {
  TVorLinkedComboBox combo;
  combo.resize(400, 24);
  for (const char* name : {"a", "b", "c", "d", "e"}) combo.AddItem(name);
  combo.UpdateItems();
  combo.EditItem()->SetName("Alpha | Beta | Gamma");
  // Segments count up from this item: Alpha leads to item 2, Beta to item 3, and the last, Gamma,
  // to none (-1).
  combo.StartPathIndex = 2;
  int changes = 0;
  combo.OnChange = [&](QObject*) { ++changes; };

  QFont bold = combo.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int y = combo.height() / 2;
  // Offsets from the start of the text, measured in bold; the 3 moves the point inside the
  // segment.
  const int second = metrics.horizontalAdvance(QStringLiteral("Alpha | ")) + 3;
  const int third = metrics.horizontalAdvance(QStringLiteral("Alpha | Beta | ")) + 3;
  // The edit field starts a few pixels in; find where the first link begins.
  int first = -1;
  for (int x = 0; x < 20 && first < 0; ++x) {
    if (combo.HotItemAt(QPoint(x, y)) == 2) first = x;
  }
  ASSERT_GE(first, 0);
  EXPECT_EQ(combo.HotItemAt(QPoint(first + second, y)), 3);
  EXPECT_EQ(combo.HotItemAt(QPoint(first + third, y)), -1);

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(first + second, y),
                    combo.mapToGlobal(QPointF(first + second, y)), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(&combo, &press);
  EXPECT_EQ(combo.Selected(), 3);
  EXPECT_EQ(changes, 1);
}

}  // namespace
