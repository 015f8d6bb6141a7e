#pragma once

// TJoins: the table source that chains the tables of a report into one row
// sequence, passing over tables without rows. Rows are styled "RowEven" and
// "RowOdd" in turn across the whole sequence, beginning with "RowEven".

#include <cstdint>
#include <string>

#include "foundation/collections/AdvTables.h"

class TJoins : public TAdvTable {
  ADV_CLASS(TJoins, TAdvTable)

  TJoins();

  // The chained tables, in order; owned.
  TAdvTables& Tables() const { return *tables_; }
  // The index of the table the current row belongs to.
  int32_t CurrentTable() const { return current_; }
  // The rows passed since First.
  int32_t RowCount() const { return rows_; }

  // To the first row of the first table that has rows.
  void First() override;
  // To the next row, in this table or the next one that has rows.
  void Next() override;
  // A current row exists.
  bool More() override;
  // The current table's cells of its current row.
  double GetNumber(int32_t column) override;
  std::string GetText(int32_t column) override;

 private:
  // From table `index` on, the first that has rows (its First called);
  // the count of tables when none has.
  void SkipEmptyFrom(int32_t index);
  TAdvTable& CurrentSource();

  TRef<TAdvTables> tables_;
  int32_t current_ = 0;
  int32_t rows_ = 0;
};
