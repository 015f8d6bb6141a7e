#pragma once

// The views of dictionary-indexed collections and of times: TTimeView adds
// the browsing time (7) and its cost (9) to the columns of totals.
//
// A threshold on either column is held in the threshold item's DownloadTime
// (for the cost, the time that amount buys) and compared through code 11:
// an item's browsing time against that field.

#include <cstdint>
#include <string>

#include "model/summaries/Times.h"
#include "model/summaries/TotalViews.h"

// The view of a dictionary-indexed collection.
class TFiniteSummaryView : public TTotalView {
  ADV_CLASS(TFiniteSummaryView, TTotalView)

  TFiniteSummaryView() = default;

 protected:
  ~TFiniteSummaryView() override = default;
};

class TTimeView : public TFiniteSummaryView {
  ADV_CLASS(TTimeView, TFiniteSummaryView)

  TTimeView() = default;

  std::string FormatNumber(int32_t column, double value) override;
  // The columns of totals, then 7 and 9, then the percentage column again.
  void SetupColumns() override;
  void GetCellText(TSummary& row, int32_t column, std::string& text) override;
  double GetValue(TSummary& row, int32_t column) override;
  TSummaryComparer GetComparer(int32_t column) const override;
  void SetValue(int32_t column, TSummary& item, double value) override;

  // Ascending by browsing time, ties by CompareKey.
  int32_t CompareBrowsingTime(const TSummary& a, const TSummary& b) const;
  // Code 11: a's browsing time against b's DownloadTime, ties by CompareKey.
  int32_t CompareBrowsingThreshold(const TSummary& a, const TSummary& b) const;

 protected:
  ~TTimeView() override = default;

  // The item's browsing time; 0 for an item that is not a time.
  static int64_t BrowsingTimeOf(const TSummary& item);
};
