#pragma once

// The table sources every summary, overview and chart is read through:
// TView adds the metrics (units, shown measures, costs) to the table source,
// TObjectView holds one object per row.
//
// A view belongs to one thread (the one that reads it into a document or a
// dock).

#include <cstdint>
#include <functional>

#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvTables.h"
#include "model/selection/Metrics.h"

class TView : public TAdvTable {
  ADV_CLASS(TView, TAdvTable)

  TView() = default;

  // The units and switches the view formats with; borrowed, and must outlive
  // the view's use. Without any, the defaults of a fresh TMetrics.
  const TMetrics& Metrics() const;
  void SetMetrics(const TMetrics* metrics) { metrics_ = metrics; }

  // The number under a column; 0 in the base.
  virtual double GetFooterNumber(int32_t /*column*/) { return 0; }
  // Forgets the rows; nothing in the base.
  virtual void Clear() {}
  // Empties the columns; views then add their own.
  virtual void SetupColumns();
  // Orders the rows by a column, 1 ascending or -1 descending; nothing in
  // the base.
  virtual void Sort(int32_t /*column*/, int32_t /*direction*/) {}

 private:
  const TMetrics* metrics_ = nullptr;
};

// The rows as comparison wants them: <0, 0 or >0, ascending.
using TRowCompare = std::function<int32_t(const TAdvObject* a, const TAdvObject* b)>;

// The row list of an object view: a list that can also drop one place.
class TViewRows : public TAdvList {
  ADV_CLASS(TViewRows, TAdvList)

  TViewRows() = default;

  // Releases the object at `index` and closes its place.
  void DeleteAt(int32_t index) { InternalDelete(index); }
};

class TObjectView : public TView {
  ADV_CLASS(TObjectView, TView)

  TObjectView();

  // The row objects; each row holds one reference.
  TViewRows& Rows() const { return *rows_; }
  int32_t RowIndex() const { return row_index_; }

  std::string GetText(int32_t /*column*/) override { return {}; }
  // First and Next also set RowClass: "RowEven" or "RowOdd" by RowIndex.
  void First() override;
  void Next() override;
  bool More() override { return row_index_ < rows_->Count(); }
  void Clear() override { rows_->Clear(); }

  // Borrowed.
  virtual TAdvObject* GetRow(int32_t index) const { return rows_->GetObject(index); }
  // Puts `object` at `index` with a new reference of its own (the caller
  // keeps its reference).
  virtual void InsertRow(int32_t index, TAdvObject* object);
  // Appends through InsertRow; answers the row's index, or -1 when the
  // view refused the row.
  virtual int32_t AddRow(TAdvObject* object);
  virtual void DeleteRow(int32_t index) { rows_->DeleteAt(index); }
  // Orders the rows by direction x compare.
  virtual void SortRows(int32_t direction, const TRowCompare& compare);
  virtual bool RowExists(int32_t index) const { return rows_->ExistsByIndex(index); }

  int32_t GetCount() const { return rows_->Count(); }
  void SetCount(int32_t count) { rows_->SetCount(count); }
  void SetCapacity(int32_t count) { rows_->SetCapacity(count); }

 protected:
  ~TObjectView() override = default;

 private:
  void UpdateRowClass();

  TRef<TViewRows> rows_;
  int32_t row_index_ = 0;
};
