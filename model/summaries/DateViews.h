#pragma once

// The table views of the date and time dimensions. Dates order their name
// column by day number, months, weeks and days of the week by code; hours
// and years keep the order of their names (which sort in hour and year
// order).

#include "model/summaries/TimeViews.h"
#include "model/summaries/TotalViews.h"

class TDateView : public TTimeView {
  ADV_CLASS(TDateView, TTimeView)

  TDateView() = default;

  // By day number when both are dates; by name otherwise.
  int32_t CompareKey(const TSummary& a, const TSummary& b) const override;

 protected:
  ~TDateView() override = default;
};

// The view of a fixed collection of date parts.
class TDatePartView : public TTotalView {
  ADV_CLASS(TDatePartView, TTotalView)

  TDatePartView() = default;

  // By code when both are items of a fixed collection; by name otherwise.
  int32_t CompareKey(const TSummary& a, const TSummary& b) const override;

 protected:
  ~TDatePartView() override = default;
};

class TMonthView : public TDatePartView {
  ADV_CLASS(TMonthView, TDatePartView)
 protected:
  ~TMonthView() override = default;
};

class TWeekView : public TDatePartView {
  ADV_CLASS(TWeekView, TDatePartView)
 protected:
  ~TWeekView() override = default;
};

class TDayView : public TDatePartView {
  ADV_CLASS(TDayView, TDatePartView)
 protected:
  ~TDayView() override = default;
};

class THourView : public TTotalView {
  ADV_CLASS(THourView, TTotalView)
 protected:
  ~THourView() override = default;
};

class TYearView : public TFiniteSummaryView {
  ADV_CLASS(TYearView, TFiniteSummaryView)
 protected:
  ~TYearView() override = default;
};
