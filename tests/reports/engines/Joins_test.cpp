/*
 * Checks that a chain of tables reads as one: rows come out in table order, a table without rows
 * is passed over, and the row styles alternate across the borders between tables.
 */
#include "reports/engines/Joins.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A table of `rows` rows whose cell 0 holds the table's tag times 10 plus
// the row.
class TCountedTable : public TAdvTable {
 public:
  TCountedTable(int tag, int rows) : tag_(tag), rows_(rows) {}
  void First() override { at_ = 0; }
  void Next() override { ++at_; }
  bool More() override { return at_ < rows_; }
  double GetNumber(int32_t) override { return tag_ * 10 + at_; }

 private:
  int tag_;
  int rows_;
  int at_ = 0;
};

}  // namespace

TEST(Joins, ChainsTheRowsOfEveryTableWithAlternatingStyles) {
  TRef<TJoins> joins = MakeRef<TJoins>();
  joins->Tables().Add(new TCountedTable(1, 2));
  joins->Tables().Add(new TCountedTable(2, 0));
  joins->Tables().Add(new TCountedTable(3, 3));
  std::vector<std::string> rows;
  for (joins->First(); joins->More(); joins->Next()) {
    rows.push_back(std::to_string(static_cast<int>(joins->GetNumber(0))) + " " +
                   joins->RowClass());
  }
  // Table 2 has no rows, so 30 follows 11 directly. It is the third row of the chain and so even:
  // the style follows the position in the chain, not the table's own row.
  EXPECT_EQ(rows, (std::vector<std::string>{"10 RowEven", "11 RowOdd", "30 RowEven", "31 RowOdd",
                                            "32 RowEven"}));
  EXPECT_EQ(joins->RowCount(), 5);

  TRef<TJoins> empty = MakeRef<TJoins>();
  empty->Tables().Add(new TCountedTable(1, 0));
  empty->First();
  EXPECT_FALSE(empty->More());
  // Without a current row there is no table to ask, so reading a cell throws.
  EXPECT_THROW(empty->GetNumber(0), EAdvanced);
}
