/*
 * Checks how a time view filters, sorts, titles and totals its rows by browsing time. Both tests
 * take their rows from one small collection whose items carry a browsing time set by hand. The
 * first test binds that collection to a view and changes the shared metrics between its steps, so
 * the order of the steps matters. The second builds the overview table from the same rows.
 */
#include "model/summaries/TimeViews.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/model/summaries/SummaryViewsTesting.h"

namespace {

// A time whose browsing time the test sets; merged as a sum.
class TTestTime : public TTime {
  ADV_CLASS(TTestTime, TTime)

  TTestTime() = default;

  int64_t browsing = 0;

  int64_t GetBrowsingTime() const override { return browsing; }
  void Merge(const TSummary& other) override {
    inherited::Merge(other);
    // A summary of another class adds no browsing time; only its base sums are merged, by the call
    // above.
    if (const auto* time = AdvCast<const TTestTime>(&other)) browsing += time->browsing;
  }
  void Reset() override {
    inherited::Reset();
    browsing = 0;
  }
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    if (const auto* time = AdvCast<const TTestTime>(source)) browsing = time->browsing;
  }
};

// ItemClass decides what Force makes, so the casts to TTestTime in MakeTimes depend on it.
class TTestTimes : public TTimes {
  SUMMARIES_CLASS(TTestTimes, TTimes)

  static const TAdvClassInfo& ItemClass() { return TTestTime::ClassInfo(); }
};

// Hits and times rank the rows differently: c has the most hits (5) but no time, b the most time
// (300). The sums are 8 hits and 400 ms.
TRef<TTestTimes> MakeTimes() {
  auto times = MakeRef<TTestTimes>();
  struct Item {
    const char* name;
    uint64_t hits;
    int64_t browsing;
  };
  for (const Item& item : {Item{"a", 1, 100}, Item{"b", 2, 300}, Item{"c", 5, 0}}) {
    auto* time = static_cast<TTestTime*>(times->Force(item.name));
    time->SetHits(item.hits);
    time->browsing = item.browsing;
  }
  return times;
}

}  // namespace

TEST(TimeViews, BrowsingTimeColumnsAndThresholds) {
  auto metrics = MakeRef<TMetrics>();
  metrics->TimeUnit = 0;
  metrics->CostTime().Enabled = true;
  // With metric 0 and multiplier 1 the cost equals the browsing time in ms, so b (300) passes a
  // threshold of 200 and a (100) does not.
  metrics->CostTime().Metric = 0;
  metrics->CostTime().Multiplier = 1;
  auto times = MakeTimes();
  auto view = MakeRef<TTimeView>();
  view->SetMetrics(metrics.get());
  view->Bind(times.get());
  struct Case {
    const char* what;
    int32_t column;
    double value;
    const char* rows;
  };
  for (const Case& c : {Case{"browsing time at least 100", 7, 100, "a b"},
                        Case{"time cost at least the cost of 200 ms", 9, 200, "b"},
                        Case{"hits at least 2", 2, 2, "b c"}}) {
    SCOPED_TRACE(c.what);
    view->Clear();
    view->ShowAtLeast(c.column, c.value);
    view->Sort(1, 1);
    EXPECT_EQ(RowNames(*view), c.rows);
  }

  // At 15 a second, the stored 100 ms threshold keeps "a" (1.50) and "b" (4.50); read as
  // an amount it would stand for 6.7 s and keep none.
  metrics->CostTime().Metric = 1;
  metrics->CostTime().Multiplier = 15;
  view->Clear();
  view->ShowAtLeast(TTimeView::kTimeCostColumn, 100);
  view->Sort(1, 1);
  EXPECT_EQ(RowNames(*view), "a b");
  // Cost equals time again, which the 300.0 read from column 9 below depends on.
  metrics->CostTime().Metric = 0;
  metrics->CostTime().Multiplier = 1;

  view->Clear();
  view->ShowAll();
  view->SetupColumns();
  // Descending by time gives 300, 100, 0; after ShowAll even c, with no time, is a row.
  view->Sort(TTimeView::kBrowsingTimeColumn, -1);
  EXPECT_EQ(RowNames(*view), "b a c");
  const TAdvColumn& time = *view->Columns()->GetColumn(7);
  EXPECT_TRUE(time.Visible());
  EXPECT_EQ(time.Title(), "Browsing Time (ms)");
  EXPECT_EQ(view->Columns()->GetColumn(9)->Title(), "Cost by Time (ms)");
  EXPECT_TRUE(view->Columns()->GetColumn(9)->Visible());
  EXPECT_EQ(view->PercentColumn()->Title(), "% of Browsing Time (ms)");
  view->First();
  EXPECT_EQ(view->GetText(7), "300");
  EXPECT_DOUBLE_EQ(view->GetNumber(9), 300.0);
  // Row b holds 300 of the 400 ms, which is 75 percent.
  EXPECT_DOUBLE_EQ(view->GetNumber(10), 75.0);
}

TEST(TimeViews, TimesAddTheirBrowsingTimeToTheOverview) {
  auto metrics = MakeRef<TMetrics>();
  metrics->TimeUnit = 0;
  auto times = MakeTimes();
  // The qualifier becomes the noun of the count line, "Number of agents".
  times->SetQualifier("agents");
  auto overalls = MakeRef<TOveralls>();
  overalls->SetMetrics(metrics.get());
  overalls->Build(*times);
  overalls->SetupColumns();
  EXPECT_EQ(PrintTable(*overalls),
            "Type | Value\n"
            "Number of agents | 3\n"
            "Total browsing time | 400 ms\n"
            "Total hits | 8\n");
}
