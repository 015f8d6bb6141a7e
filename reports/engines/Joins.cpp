/*
 * Presents several tables as one: current_ names the table being read, and cell reads go to it.
 * First and Next move current_ past exhausted tables, and current_ equal to the table count marks
 * the end. First must run before rows are read.
 */
#include "reports/engines/Joins.h"

#include "foundation/objects/AdvExceptions.h"

namespace {

constexpr const char* kRowEven = "RowEven";
constexpr const char* kRowOdd = "RowOdd";

}  // namespace

TJoins::TJoins() : tables_(MakeRef<TAdvTables>()) {}

void TJoins::First() {
  rows_ = 0;
  SetRowClass(kRowEven);
  SkipEmptyFrom(0);
}

void TJoins::SkipEmptyFrom(int32_t index) {
  current_ = index;
  while (current_ < tables_->Count()) {
    TAdvTable& table = *tables_->GetTable(current_);
    table.First();
    if (table.More()) return;
    ++current_;
  }
}

void TJoins::Next() {
  if (!More()) return;
  TAdvTable& table = CurrentSource();
  table.Next();
  if (!table.More()) SkipEmptyFrom(current_ + 1);
  // rows_ still holds the old count here: on leaving the first row it is 0, which gives RowOdd.
  SetRowClass(rows_ % 2 == 0 ? kRowOdd : kRowEven);
  ++rows_;
}

bool TJoins::More() { return current_ < tables_->Count(); }

TAdvTable& TJoins::CurrentSource() {
  if (!More()) Error("GetValue", "No current row");
  return *tables_->GetTable(current_);
}

double TJoins::GetNumber(int32_t column) { return CurrentSource().GetNumber(column); }

std::string TJoins::GetText(int32_t column) { return CurrentSource().GetText(column); }
