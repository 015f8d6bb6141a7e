/*
 * Supplies default metrics to a view that was given none, and the row cursor of object views.
 * First and Next move the index and set the row class from its parity, so rows 0, 2 and 4 are
 * "RowEven".
 */
#include "model/summaries/SummaryViewsBase.h"

#include <utility>

// ---- TView

const TMetrics& TView::Metrics() const {
  if (metrics_) return *metrics_;
  static const TRef<TMetrics> defaults = MakeRef<TMetrics>();
  return *defaults;
}

void TView::SetupColumns() { Columns()->Clear(); }

// ---- TObjectView

TObjectView::TObjectView() : rows_(MakeRef<TViewRows>()) {}

void TObjectView::UpdateRowClass() { SetRowClass(row_index_ % 2 == 0 ? "RowEven" : "RowOdd"); }

void TObjectView::First() {
  row_index_ = 0;
  UpdateRowClass();
}

void TObjectView::Next() {
  ++row_index_;
  UpdateRowClass();
}

void TObjectView::InsertRow(int32_t index, TAdvObject* object) {
  rows_->Insert(index, AdvLink(object));
}

int32_t TObjectView::AddRow(TAdvObject* object) {
  const int32_t count = rows_->Count();
  InsertRow(count, object);
  // InsertRow is virtual and may leave the list unchanged, so the count before and after tells
  // whether the row went in.
  return rows_->Count() > count ? count : -1;
}

void TObjectView::SortRows(int32_t direction, const TRowCompare& compare) {
  rows_->SortedBy([&](const TAdvObject* a, const TAdvObject* b) { return direction * compare(a, b); });
}
