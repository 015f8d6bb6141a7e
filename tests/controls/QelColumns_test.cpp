/*
 * Checks the column list: marking the sort column, comparing, storing and cloning. The sort state
 * is not kept apart but read from the Order of the columns, so tests can set it through
 * SortByColumn or directly. Storing goes through the binary and the XML filers, and SameAs decides
 * whether the loaded list equals the stored one.
 */
#include "controls/QelColumns.h"

#include <gtest/gtest.h>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// Headers "c0", "c1" and so on; two lists of the same count compare as equal.
TRef<TQelColumns> Columns(int count) {
  auto columns = MakeRef<TQelColumns>();
  for (int i = 0; i < count; ++i) columns->AddColumn()->Header = "c" + std::to_string(i);
  return columns;
}

TEST(QelColumns, SortByColumnClearsOthersThenFlips) {
  auto columns = Columns(3);
  columns->GetColumn(0)->Order = TQelSortOrder::Ascending;
  columns->SortByColumn(1, TQelSortOrder::Descending);
  EXPECT_EQ(columns->GetColumn(0)->Order, TQelSortOrder::None);
  EXPECT_EQ(columns->GetColumn(1)->Order, TQelSortOrder::Descending);
  EXPECT_EQ(columns->SortDirection(), -1);
  // The column is sorted already, so the order passed in is ignored and the present one is turned
  // round.
  columns->SortByColumn(1, TQelSortOrder::Descending);
  EXPECT_EQ(columns->GetColumn(1)->Order, TQelSortOrder::Ascending);
  EXPECT_EQ(columns->SortDirection(), 1);
  columns->SortByColumn(1, TQelSortOrder::Descending);
  EXPECT_EQ(columns->GetColumn(1)->Order, TQelSortOrder::Descending);
}

TEST(QelColumns, SortColumnIsTheLastMarked) {
  auto columns = Columns(3);
  EXPECT_EQ(columns->SortColumn(), -1);
  // With no column marked the direction counts as ascending.
  EXPECT_EQ(columns->SortDirection(), 1);
  // Set directly, so two columns are marked at once, which SortByColumn would not leave.
  columns->GetColumn(0)->Order = TQelSortOrder::Descending;
  columns->GetColumn(2)->Order = TQelSortOrder::Ascending;
  EXPECT_EQ(columns->SortColumn(), 2);
  EXPECT_EQ(columns->SortDirection(), 1);
  columns->GetColumn(2)->Order = TQelSortOrder::Descending;
  EXPECT_EQ(columns->SortDirection(), -1);
}

TEST(QelColumns, SameAsComparesEveryField) {
  auto a = Columns(2);
  auto b = Columns(2);
  EXPECT_TRUE(a->SameAs(*b));
  b->AddColumn();
  EXPECT_FALSE(a->SameAs(*b));  // longer, though the common columns agree
  auto c = Columns(2);
  // Differs from "c1" in case only, and that is enough.
  c->GetColumn(1)->Header = "C1";
  EXPECT_FALSE(a->SameAs(*c));
  auto d = Columns(2);
  d->GetColumn(0)->Hint = false;
  EXPECT_FALSE(a->SameAs(*d));
}

TEST(QelColumns, StoredAndLoadedByBothFilers) {
  auto columns = Columns(2);
  TQelColumn* column = columns->GetColumn(1);
  column->Footer = "<b>Sum</b>";
  column->Width = 120;
  column->Visible = false;
  column->Horizontal = TQelHAlign::Right;
  column->Vertical = TQelVAlign::Bottom;
  column->Image = 7;
  column->Order = TQelSortOrder::Descending;
  column->Hint = false;
  columns->Footer = false;
  // A writer goes with the reader of its own format; the pairs must not be mixed.
  const std::pair<TAdvClass, TAdvClass> filers[] = {
      {&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
      {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};
  for (const auto& [writer, reader] : filers) {
    SCOPED_TRACE(writer->name);
    auto loaded = RoundTrip(*columns, writer, reader);
    EXPECT_TRUE(loaded->SameAs(*columns));
    // The flags of the list are checked on their own, one left true and one set to false, beside
    // the comparison of the lists.
    EXPECT_TRUE(loaded->Header);
    EXPECT_FALSE(loaded->Footer);
  }
}

TEST(QelColumns, AssignCopiesColumnsAndFlags) {
  auto columns = Columns(2);
  columns->Header = false;
  TRef<TQelColumns> copy(AdvClone(columns.get()));
  EXPECT_TRUE(copy->SameAs(*columns));
  EXPECT_FALSE(copy->Header);
  // The clone has columns of its own, so changing one list leaves the other alone.
  EXPECT_NE(copy->GetColumn(0), columns->GetColumn(0));
}

}  // namespace
