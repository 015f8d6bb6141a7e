/*
 * Checks tables, which supply cell texts row by row, and their column lists, which hold titles,
 * footers, widths and visibility. TableWritten walks a table as a writer does: header, then rows
 * through First, More and Next, then footer. TTestSource overrides that walk with two computed
 * rows, while the plain base table has none. Title sets up the columns both kinds need before they
 * are written.
 */
#include "foundation/collections/AdvTables.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/Locales.h"

namespace {

// The walk every document writer makes, written as "|cell|cell|" lines.
std::string TableWritten(TAdvTable& table) {
  const TAdvColumns& columns = *table.Columns();
  // Header, rows and footer all pass through this lambda, so a hidden column is left out of each
  // alike. The cell function gets the column's index in the full list, not its position among the
  // visible ones.
  auto row = [&](auto&& cell) {
    std::string line = "|";
    for (int32_t i = 0; i < columns.Count(); ++i) {
      if (columns.GetColumn(i)->Visible()) line += cell(i) + "|";
    }
    return line + "\n";
  };
  std::string text;
  if (columns.ShowHeader()) text += row([&](int32_t i) { return columns.GetColumn(i)->Title(); });
  // First has to come before More: the source keeps its position between walks, and a finished one
  // would otherwise yield no rows.
  for (table.First(); table.More(); table.Next()) {
    text += row([&](int32_t i) { return table.GetText(i); });
  }
  if (columns.ShowFooter()) text += row([&](int32_t i) { return columns.GetColumn(i)->Footer(); });
  return text;
}

// A source with two rows of numbers, the second column as text.
class TTestSource : public TAdvTable {
  ADV_CLASS(TTestSource, TAdvTable)
  void First() override { row_ = 0; }
  void Next() override { ++row_; }
  bool More() override { return row_ < 2; }
  // Row and column can both be read off the number: row 1, column 0 gives 10.5.
  double GetNumber(int32_t column) override { return row_ * 10 + column + 0.5; }
  std::string GetText(int32_t column) override {
    return column == 1 ? "r" + std::to_string(row_) : TAdvTable::GetText(column);
  }

 private:
  int32_t row_ = 0;
};

void Title(TAdvTable& table, std::vector<const char*> titles) {
  // The columns must exist before GetColumn can reach them to set a title.
  table.SetColumnCount(static_cast<int32_t>(titles.size()));
  for (std::size_t i = 0; i < titles.size(); ++i) {
    table.Columns()->GetColumn(static_cast<int32_t>(i))->SetTitle(titles[i]);
  }
}

TEST(AdvTables, BaseTableHasOnlyHeaderAndFooter) {
  auto table = MakeRef<TAdvTable>();
  Title(*table, {"Name", "Hits"});
  table->Columns()->GetColumn(1)->SetFooter("total");
  table->First();
  EXPECT_FALSE(table->More());
  // The first column has no footer text, which leaves nothing between the first two bars.
  EXPECT_EQ(TableWritten(*table), "|Name|Hits|\n||total|\n");
  EXPECT_EQ(table->GetText(0), "0");
  EXPECT_EQ(table->RowClass(), "");
}

TEST(AdvTables, SourceRowsSkipInvisibleColumns) {
  // The numbers become text through the base GetText, so the locale is set for this test to keep
  // the decimal point in "0.5" predictable.
  TLocaleScope locale(TLocale{});
  auto table = MakeRef<TTestSource>();
  Title(*table, {"A", "B", "C"});
  table->Columns()->GetColumn(2)->SetVisible(false);
  table->Columns()->SetShowFooter(false);
  EXPECT_EQ(TableWritten(*table), "|A|B|\n|0.5|r0|\n|10.5|r1|\n");
}

TEST(AdvTables, SetsTheColumnCount) {
  auto table = MakeRef<TAdvTable>();
  Title(*table, {"1", "2", "3", "4", "5"});
  table->SetColumnCount(3);
  EXPECT_EQ(table->GetColumnCount(), 3);
  EXPECT_EQ(table->Columns()->GetColumn(2)->Title(), "3");
  // Shrinking cuts from the end and growing again adds fresh columns: the old title "2" does not
  // come back, and the new columns are visible.
  table->SetColumnCount(1);
  table->SetColumnCount(3);
  EXPECT_EQ(table->Columns()->VisibleCount(), 3);
  EXPECT_EQ(table->Columns()->GetColumn(1)->Title(), "");
}

TEST(AdvTables, ForcesFindsAndSizesColumns) {
  auto columns = MakeRef<TAdvColumns>();
  EXPECT_EQ(columns->Width(), "100%");
  // Forcing index 4 in an empty list creates columns 0 to 4. They start invisible, unlike those
  // made by SetColumnCount.
  TAdvColumn* fifth = columns->ForceColumn(4);
  EXPECT_EQ(columns->Count(), 5);
  EXPECT_EQ(columns->GetColumn(4), fifth);
  EXPECT_EQ(columns->VisibleCount(), 0);
  EXPECT_EQ(columns->ForceColumn(2), columns->GetColumn(2));
  EXPECT_EQ(columns->Count(), 5);

  columns->GetColumn(1)->SetTitle("Size");
  columns->GetColumn(3)->SetTitle("SIZE");
  // Both titles match without regard to case, and the later one, at 3, wins over the one at 1.
  EXPECT_EQ(columns->IndexByTitle("size"), 3);
  EXPECT_EQ(columns->IndexByTitle("Date"), -1);

  auto three = MakeRef<TAdvColumns>();
  three->EqualWidths();  // nothing to do
  for (int i = 0; i < 3; ++i) three->AddColumn();
  three->EqualWidths();
  // 100 / 3 is cut to 33, and the last column does not receive the percent left over.
  EXPECT_EQ(three->GetColumn(2)->Width(), "33%");
  // A width in percent counts as 0 characters; only a plain number such as "12" gives a character
  // count.
  EXPECT_EQ(three->GetColumn(0)->WidthCharacters(), 0);
  three->GetColumn(0)->SetWidth("12");
  EXPECT_EQ(three->GetColumn(0)->WidthCharacters(), 12);
}

TEST(AdvTables, AssignCopiesColumnsAndLayout) {
  auto columns = MakeRef<TAdvColumns>();
  TAdvColumn* column = columns->AddColumn();
  column->SetAlignment(TAdvAlignment::Center);
  column->SetTitle("T");
  column->SetFooter("F");
  column->SetVisible(false);
  column->SetWidth("25%");
  columns->SetWidth("80%");
  columns->SetShowHeader(false);
  TRef<TAdvColumns> copy(AdvClone(columns.get()));
  const TAdvColumn* copied = copy->GetColumn(0);
  EXPECT_EQ(AlignmentName(copied->Alignment()), std::string("center"));
  EXPECT_EQ(copied->Title() + copied->Footer() + copied->Width(), "TF25%");
  EXPECT_FALSE(copied->Visible());
  EXPECT_EQ(copy->Width(), "80%");
  EXPECT_FALSE(copy->ShowHeader());
  // The footer flag was never changed, so it shows that hiding the header does not affect it.
  EXPECT_TRUE(copy->ShowFooter());
}

}  // namespace
