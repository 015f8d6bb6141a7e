/*
 * Checks the items of a list: their defaults, what Clear and cloning carry over, and the search
 * for links in their captions. Fraction stands apart from the other fields, as Clear leaves it
 * alone and a clone does not take it over. The last tests cover the names and numbers of the enum
 * values and the making of objects by class name.
 */
#include "controls/QelItems.h"

#include <gtest/gtest.h>

#include "foundation/persistence/AdvFactories.h"

namespace {

TEST(QelItems, DefaultsAndClearKeepFraction) {
  auto item = MakeRef<TQelItem>();
  EXPECT_EQ(item->Fraction, -1);
  EXPECT_EQ(item->Image, -1);
  EXPECT_TRUE(item->Enabled);
  EXPECT_EQ(item->State, 0);
  EXPECT_EQ(item->Color, clWindow);
  EXPECT_EQ(item->FontColor, clWindowText);
  EXPECT_EQ(item->LinkColor, 0xFF0000);

  item->Captions()->Add("one");
  item->Fraction = 0.5;
  item->Image = 3;
  item->State = -1;
  item->Enabled = false;
  item->Selected = true;
  item->Indent = 2;
  item->Color = clRed;
  item->Clear();
  // The one field set above that Clear does not put back to its default.
  EXPECT_EQ(item->Fraction, 0.5);
  EXPECT_EQ(item->Captions()->Count(), 0);
  EXPECT_EQ(item->Image, -1);
  EXPECT_EQ(item->State, 0);
  EXPECT_TRUE(item->Enabled);
  EXPECT_FALSE(item->Selected);
  EXPECT_EQ(item->Indent, 0);
  EXPECT_EQ(item->Color, clWindow);
}

TEST(QelItems, AssignCopiesAllButFraction) {
  auto source = MakeRef<TQelItem>();
  source->Captions()->Add("a");
  source->Captions()->Add("a");  // duplicates are columns, not an error
  source->Image = 4;
  source->State = 2;
  source->LinkColor = clGreen;
  source->Fraction = 0.25;
  TRef<TQelItem> copy(AdvClone(source.get()));
  // Captions are joined with a line break between them and none at the end.
  EXPECT_EQ(copy->Captions()->GetAsText(), "a\r\na");
  EXPECT_EQ(copy->Image, 4);
  EXPECT_EQ(copy->State, 2);
  EXPECT_EQ(copy->LinkColor, clGreen);
  // The source has 0.25; the clone keeps the default of a new item.
  EXPECT_EQ(copy->Fraction, -1);
}

TEST(QelItems, HasLinksIsCaseSensitive) {
  auto item = MakeRef<TQelItem>();
  item->Captions()->Add("plain");
  // An upper-case tag does not count as a link; the lower-case one added below does, even inside
  // another tag.
  item->Captions()->Add("<A Big>x</A>");
  EXPECT_FALSE(item->HasLinks());
  item->Captions()->Add("<b><a Import>Import</a></b>");
  EXPECT_TRUE(item->HasLinks());
}

TEST(QelItems, TreeItemClearsItsNumbers) {
  auto item = MakeRef<TQelTreeItem>();
  item->Level = 1;
  item->Parent = 2;
  item->Flags = 3;
  item->Fraction = 0.75;
  item->Clear();
  EXPECT_EQ(item->Level + item->Parent + item->Flags, 0);
  // The tree item resets its own numbers, and Fraction survives here as in the plain item.
  EXPECT_EQ(item->Fraction, 0.75);
}

TEST(QelItems, ValueNamesAndModes) {
  EXPECT_EQ(QelHAlignName(TQelHAlign::Center), "Center");
  EXPECT_EQ(QelVAlignName(TQelVAlign::Bottom), "Bottom");
  EXPECT_EQ(QelSortOrderName(TQelSortOrder::Descending), "Descending");
  EXPECT_EQ(QelScrollStyleName(TQelScrollStyle::Encarta), "Encarta");
  // The modes do not follow a simple order of the styles, so each is checked: Flat is 2 and
  // Encarta 1.
  EXPECT_EQ(QelScrollStyleMode(TQelScrollStyle::Normal), 0);
  EXPECT_EQ(QelScrollStyleMode(TQelScrollStyle::Flat), 2);
  EXPECT_EQ(QelScrollStyleMode(TQelScrollStyle::Encarta), 1);
  // An unsorted column counts as ascending, so the direction is never 0.
  EXPECT_EQ(QelSortDirection(TQelSortOrder::None), 1);
  EXPECT_EQ(QelSortDirection(TQelSortOrder::Ascending), 1);
  EXPECT_EQ(QelSortDirection(TQelSortOrder::Descending), -1);
}

TEST(QelItems, RegisteredByName) {
  for (const char* name : {"TQelCaptions", "TQelItem", "TQelTreeItem", "TQelColumn", "TQelColumns"}) {
    SCOPED_TRACE(name);
    TRef<TAdvObject> made = Factory().Make(name);
    // Stops the test before a null object is used for an unknown name.
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->ClassName(), name);
  }
}

}  // namespace
