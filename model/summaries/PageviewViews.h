#pragma once

// The page views table: one row per page view of a TPageViews list that its
// owner hands it (borrowed; it must outlive the view's use).
//
// Columns: 0 "Initiated" (the start in the locale's short date and long
// time; footer "Total: " and the number of page views), 1 "User",
// 2 "Address", 3 "Hits" (a count in the metrics' hits unit; footer the sum
// of the hits), 4 "Urls".

#include <cstdint>
#include <string>

#include "model/summaries/PageSummaries.h"
#include "model/summaries/SummaryViewsBase.h"

class TPageviewView : public TView {
  ADV_CLASS(TPageviewView, TView)

  static constexpr int32_t kHitsColumn = 3;

  TPageviewView() = default;

  TPageViews* PageViews() const { return page_views_; }
  void SetPageViews(TPageViews* page_views) { page_views_ = page_views; }

  void SetupColumns() override;
  std::string GetText(int32_t column) override;
  double GetNumber(int32_t column) override;
  double GetFooterNumber(int32_t column) override;
  void First() override;
  void Next() override { ++row_; }
  // Sets the row class by the row's parity.
  bool More() override;
  void Clear() override { row_ = 0; }
  // Makes `row` the current row: a list that asks for the rows on screen
  // reads them out of order.
  void SetRow(int32_t row) { row_ = row; }
  int32_t RowCount() const { return Count(); }

 protected:
  ~TPageviewView() override = default;

 private:
  int32_t Count() const { return page_views_ ? page_views_->Count() : 0; }
  int64_t TotalHits() const;

  TPageViews* page_views_ = nullptr;
  int32_t row_ = 0;
};
