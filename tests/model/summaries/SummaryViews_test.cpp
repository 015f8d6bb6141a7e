/*
 * Exercises the summary views: which items of a collection a selection turns into rows, what it
 * folds into the others, and how columns, footers, chart column and number formats come out. Most
 * tests follow one path: a collection is built from a small table of values, a view is bound to it
 * and cleared, a Show call picks the rows, and then SetupColumns and Sort run before titles,
 * shares or printed text are compared. Hashed collections have no order worth asserting, so a test
 * sorts the view, records the collection's own order, or compares with a slower reference
 * selection. The view works on the live collection, and one test lets it delete items there.
 */
#include "model/summaries/SummaryViews.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/collections/AdvStringLists.h"
#include "model/ModelContext.h"
#include "model/selection/AdvMasks.h"
#include "model/summaries/TotalViews.h"
#include "tests/model/summaries/SummaryViewsTesting.h"

namespace {

// 25 sites, hits in steps of 10 with ties (every value but 0 three times or
// more), bytes rising with the name.
std::vector<TTestTotal> TwentyFiveSites() {
  // TTestTotal holds a bare character pointer, so the strings must outlive the returned table. A
  // further call clears them, which ends the use of an earlier result; MakeSites has to consume
  // the table before that.
  static std::vector<std::string> names;
  std::vector<TTestTotal> totals;
  names.clear();
  for (int i = 1; i <= 25; ++i) names.push_back((i < 10 ? "s0" : "s") + std::to_string(i));
  // Pointers are taken only once the vector has stopped growing, because a reallocation would move
  // the strings and leave the pointers dangling. As 7 % 6 is 1, the hits equal (i % 6) * 10: i =
  // 5, 11, 17 and 23 give 50 to s06, s12, s18 and s24.
  for (int i = 0; i < 25; ++i) {
    totals.push_back({names[static_cast<std::size_t>(i)].c_str(),
                      static_cast<uint64_t>((i * 7 % 6) * 10), 100 * i, 10 * i, 0});
  }
  return totals;
}

TRef<TTotalView> BoundView(TSummaries& collection, const TMetrics* metrics = nullptr) {
  auto view = MakeRef<TTotalView>();
  view->SetMetrics(metrics);
  view->Bind(&collection);
  view->Clear();
  return view;
}

// ShowTop's placement as a linear scan from the last row: the rows of the
// binary search must be these.
std::vector<std::string> TopByScan(TTotalView& view, TSummaries& collection, int32_t column,
                                   int32_t direction, int32_t keep) {
  std::vector<TSummary*> rows;
  const TSummaryComparer comparer = view.GetComparer(column);
  collection.First();
  while (collection.More()) {
    TSummary* item = collection.Next();
    int32_t place = static_cast<int32_t>(rows.size());
    // The comparison is strict, so an item the comparer calls equal stays below the rows that came
    // earlier. Multiplying by the direction reverses the tie-break along with the value.
    while (place > 0 && comparer(*item, *rows[static_cast<std::size_t>(place - 1)]) * direction < 0) {
      --place;
    }
    // An item that ranks below the kept rows is skipped before the insertion. With keep 0 the
    // place is at least 0, so nothing is ever inserted.
    if (place >= keep) continue;
    rows.insert(rows.begin() + place, item);
    if (static_cast<int32_t>(rows.size()) > keep) rows.pop_back();
  }
  std::vector<std::string> names;
  for (TSummary* row : rows) names.emplace_back(row->GetName());
  return names;
}

std::vector<std::string> RowList(const TSummaryView& view) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < view.GetCount(); ++i) names.emplace_back(view.GetSummaryRow(i)->GetName());
  return names;
}

// Supplies a sort setting for the test collection alone, so that a test can tell the configured
// chart column from the default one.
class TSortContext : public TModelContext {
 public:
  std::string SummarySort(const std::string& name) override {
    return name == "TestSites" ? "Outgoing" : "";
  }
};

}  // namespace

TEST(SummaryViews, ShowTopKeepsTheFirstRowsAndFoldsTheRest) {
  auto sites = MakeSites(TwentyFiveSites());
  auto view = BoundView(*sites);
  // The ten rows are four sites with 50 hits, four with 40 and two of the four with 30, which
  // makes 420 shown hits out of a grand total of 600. Direction -1 reverses the name order within
  // ties too, so s24 leads s18.
  view->ShowTop(TTotalView::kHitsColumn, -1, 10);

  // Descending by hits, ties in reverse name order.
  EXPECT_EQ(RowNames(*view), "s24 s18 s12 s06 s23 s17 s11 s05 s22 s16");
  EXPECT_EQ(view->OthersCount(), 15);
  EXPECT_EQ(view->GrandTotal()->Hits(), sites->TotalHits());
  uint64_t shown = 0;
  for (int32_t i = 0; i < view->GetCount(); ++i) shown += view->GetSummaryRow(i)->Hits();
  EXPECT_EQ(view->ShownTotal()->Hits(), shown);
  EXPECT_EQ(static_cast<TTotal*>(view->GrandTotal())->Incoming(), sites->TotalIncoming());
  // Sorting offers every item to Primary; the view's comparers break ties,
  // so the greatest of the four sites with 50 hits is the one.
  view->SetupColumns();
  view->Sort(TTotalView::kHitsColumn, -1);
  // Fatal on failure, since the next line reads member 0.
  ASSERT_EQ(view->Primary().Count(), 1);
  EXPECT_EQ(view->Primary().Member(0)->GetName(), "s24");
  EXPECT_EQ(RowNames(*view), "s24 s18 s12 s06 s23 s17 s11 s05 s22 s16");
}

TEST(SummaryViews, ShowTopPlacesAsTheScanFromTheLastRowDoes) {
  std::mt19937 random(7);
  std::vector<std::string> names;
  // The fixed seed repeats the same data on every run. Names may be drawn twice, so the expected
  // others are computed from GetCount() and not from 300.
  for (int i = 0; i < 300; ++i) names.push_back("n" + std::to_string(random() % 1000));
  auto sites = MakeRef<TTestSites>();
  for (const std::string& name : names) {
    auto* total = static_cast<TTotal*>(sites->Force(name));
    // Narrow value ranges force many ties, which is where a binary search and a linear scan could
    // place a row differently.
    total->SetHits(random() % 5);
    total->SetIncoming(static_cast<int64_t>(random() % 3) * 1000);
    total->SetDownloadTime(static_cast<int64_t>(random() % 4));
  }
  auto view = BoundView(*sites);
  struct Case {
    int32_t column;
    int32_t direction;
    int32_t keep;
  };
  // The cases cover both directions, a single row, no rows at all and nearly the whole collection.
  // The last one needs at least 250 distinct names; 300 draws from 1000 give about 259 on average,
  // so another seed or fewer draws can break the others count.
  for (const Case& c : std::vector<Case>{{2, -1, 10}, {2, 1, 10}, {3, -1, 1}, {3, 1, 0},
                                         {6, -1, 50}, {1, 1, 20}, {5, -1, 250}}) {
    SCOPED_TRACE(testing::Message() << c.column << " " << c.direction << " " << c.keep);
    view->Clear();
    view->ShowTop(c.column, c.direction, c.keep);
    EXPECT_EQ(RowList(*view), TopByScan(*view, *sites, c.column, c.direction, c.keep));
    EXPECT_EQ(view->OthersCount(), sites->GetCount() - c.keep);
    EXPECT_EQ(view->GrandTotal()->Hits(), sites->TotalHits());
  }
}

TEST(SummaryViews, ShowTopOfAllOrWithoutComparerKeepsTheCollectionOrder) {
  auto sites = MakeSites(TwentyFiveSites());
  // The order is recorded from the collection itself, because the hash decides it and no fixed
  // list could be expected.
  std::vector<std::string> order;
  sites->First();
  while (sites->More()) order.emplace_back(sites->Next()->GetName());
  auto view = BoundView(*sites);

  // Asking for 30 of 25 items leaves nothing to fold, and the rows stay unsorted although a column
  // and a direction are given.
  view->ShowTop(TTotalView::kHitsColumn, -1, 30);
  EXPECT_EQ(RowList(*view), order);
  EXPECT_EQ(view->OthersCount(), 0);

  view->Clear();
  view->ShowTop(7, -1, 3);  // no comparer for the browsing time in a total view
  EXPECT_EQ(RowList(*view), std::vector<std::string>(order.begin(), order.begin() + 3));
  EXPECT_EQ(view->OthersCount(), 22);
  EXPECT_EQ(view->ShownTotal()->Hits(),
            sites->Get(order[0])->Hits() + sites->Get(order[1])->Hits() +
                sites->Get(order[2])->Hits());
}

TEST(SummaryViews, SelectionsPickRowsAndFoldTheOthers) {
  // The values sit on the thresholds to show that they are inclusive: alpha has exactly 100 hits
  // and beta 99, while alpha's 900 + 100 bytes reach 1000 and gamma's 999 do not.
  auto sites = MakeSites({{"alpha", 100, 900, 100, 0},
                          {"beta", 99, 1000, 0, 0},
                          {"gamma", 250, 0, 999, 0},
                          {"Apex", 5, 0, 0, 0}});
  auto names = MakeRef<TAdvStrings>();
  names->Add("BETA");
  names->Add("apex");
  // A name without an item in the collection adds no row and does not count among the others.
  names->Add("missing");
  auto masks = MakeRef<TAdvMasks>();
  masks->AddMask("a*");
  struct Case {
    const char* what;
    std::function<void(TTotalView&)> select;
    const char* rows;  // sorted by name
    int32_t others;
  };
  const std::vector<Case> cases = {
      {"at least 100 hits", [](TTotalView& v) { v.ShowAtLeast(2, 100); }, "alpha gamma", 2},
      {"at least 1000 bytes transferred", [](TTotalView& v) { v.ShowAtLeast(5, 1000); },
       "alpha beta", 2},
      {"at least 900 incoming", [](TTotalView& v) { v.ShowAtLeast(3, 900); }, "alpha beta", 2},
      // No comparer can test these: every item stays.
      {"threshold on the rank", [](TTotalView& v) { v.ShowAtLeast(0, 3); },
       "alpha Apex beta gamma", 0},
      {"threshold on the time cost", [](TTotalView& v) { v.ShowAtLeast(9, 1); },
       "alpha Apex beta gamma", 0},
      {"names, ignoring case", [&](TTotalView& v) { v.ShowNames(*names); }, "Apex beta", 2},
      {"masks", [&](TTotalView& v) { v.ShowMatching(*masks); }, "alpha Apex", 2},
      {"all", [](TTotalView& v) { v.ShowAll(); }, "alpha Apex beta gamma", 0},
  };
  auto view = BoundView(*sites);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view->Clear();
    c.select(*view);
    // Sorting by name, ignoring case, makes the expected rows independent of the hash order.
    view->Sort(1, 1);
    EXPECT_EQ(RowNames(*view), c.rows);
    EXPECT_EQ(view->OthersCount(), c.others);
    // The grand total covers rows and folded items alike, so each selection gives 100 + 99 + 250 +
    // 5.
    EXPECT_EQ(view->GrandTotal()->Hits(), 454u);
  }
}

TEST(SummaryViews, DeleteOthersRemovesFoldedItemsFromTheCollection) {
  auto sites = MakeSites(TwentyFiveSites());
  auto view = BoundView(*sites);
  // The switch must be on before the selection, which is what removes the other 21 items from the
  // collection. Clear() turns it off again, so a later selection has to ask anew.
  view->SetDeleteOthers(true);
  view->ShowTop(TTotalView::kHitsColumn, -1, 4);
  EXPECT_EQ(sites->GetCount(), 4);
  EXPECT_EQ(RowNames(*view), "s24 s18 s12 s06");
  view->Clear();
  EXPECT_FALSE(view->DeleteOthers());
}

TEST(SummaryViews, TotalViewPrintsTitlesRowsAndFooters) {
  auto metrics = MakeRef<TMetrics>();
  metrics->SizeUnit = 0;
  metrics->TimeUnit = 0;
  auto sites = MakeSites({{"b.example", 300, 3000, 30, 0},
                          {"a.example", 100, 1000, 10, 0},
                          {"c.example", 100, 0, 0, 0}});
  sites->SetQualifier("sites");
  auto view = BoundView(*sites, metrics.get());
  view->ShowAll();
  view->SetupColumns();
  // b and a would be in name order under direction 1; descending, the tie at 100 hits puts
  // c.example above a.example.
  view->Sort(TTotalView::kHitsColumn, -1);
  EXPECT_EQ(PrintTable(*view),
            "# | TestSites (sites) | Hits | Incoming (B) | Outgoing (B) | % of Hits\n"
            "1 | b.example | 300 | 3,000 | 30 | 60.0%\n"
            "2 | c.example | 100 | 0 | 0 | 20.0%\n"
            "3 | a.example | 100 | 1,000 | 10 | 20.0%\n"
            " | Total: 3 | 500 | 4,000 B | 40 B | 100.0%\n");
  // Zero download time hides column 6; the total switch, off, hides 5.
  EXPECT_FALSE(view->Columns()->GetColumn(5)->Visible());
  EXPECT_FALSE(view->Columns()->GetColumn(6)->Visible());
  EXPECT_FALSE(view->Columns()->GetColumn(7)->Visible());
  EXPECT_EQ(view->PercentColumnIndex(), TTotalView::kPercentColumn);
  // The bar is measured against the largest value, 100 of 300, whereas the percentage column
  // divides by the total, 100 of 500.
  EXPECT_DOUBLE_EQ(view->GetBarRatio(*sites->Get("a.example")), 1.0 / 3.0);

  // The view is bound to this same metrics object, so the changes show once SetupColumns() has run
  // again.
  metrics->ShowPercent = false;
  metrics->ShowTotal = true;
  view->SetupColumns();
  EXPECT_TRUE(view->Columns()->GetColumn(5)->Visible());
  EXPECT_EQ(view->Columns()->GetColumn(5)->Title(), "Total (B)");
  EXPECT_FALSE(view->PercentColumn()->Visible());
  EXPECT_EQ(view->PercentColumn()->Title(), "% of Sorted");
}

TEST(SummaryViews, ChartColumnFollowsTheSortOrTheSummarySortSetting) {
  auto sites = MakeSites({{"a", 1, 10, 5, 1}, {"b", 3, 20, 50, 2}});
  auto view = BoundView(*sites);
  view->ShowAll();
  view->SetupColumns();
  view->Sort(TTotalView::kIncomingColumn, -1);
  EXPECT_EQ(view->GetChartColumn(), TTotalView::kIncomingColumn);
  view->Sort(1, 1);
  EXPECT_EQ(view->GetChartColumn(), TTotalView::kHitsColumn);  // the default value column

  TSortContext context;
  // The context lives on this test's stack, so the former one must be put back before the test
  // ends. The checks in between are EXPECTs, which carry on after a failure and so reach the
  // restore.
  TModelContext* before = SetModelContext(&context);
  EXPECT_EQ(view->GetChartColumn(), TTotalView::kOutgoingColumn);
  view->Sort(TTotalView::kPercentColumn, -1);  // a "%" title is no chart column
  EXPECT_EQ(view->GetChartColumn(), TTotalView::kOutgoingColumn);
  EXPECT_EQ(view->PercentColumn()->Title(), "% of Outgoing (MB)");  // the shares' column
  SetModelContext(before);
  // With the former context back, the shares are of hits again: 3 of 4 is 75, where outgoing bytes
  // would give 50 of 55, about 90.9.
  EXPECT_DOUBLE_EQ(view->GetPercent(*sites->Get("b")), 75.0);

  // Sorted by the percentage column, then set up anew: the new percentage
  // column is no chart column either.
  view->Clear();
  view->ShowTop(TTotalView::kPercentColumn, -1, 1);
  view->SetupColumns();
  EXPECT_EQ(view->GetChartColumn(), TTotalView::kHitsColumn);
  EXPECT_EQ(view->PercentColumn()->Title(), "% of Hits");
  // The footer is the share of the shown rows: only b is kept, with 3 of the 4 hits.
  EXPECT_EQ(view->PercentColumn()->Footer(), "75.0%");
}

// Without a collection the selections and AddEmptyRow leave the view empty, yet SetupColumns()
// still builds columns with a footer. Once bound, the view accepts an empty row, which HasName
// finds ignoring case.
TEST(SummaryViews, UnboundViewHasNoCaptionAndMakesNoItems) {
  auto view = MakeRef<TTotalView>();
  EXPECT_EQ(view->GetCaption(), "");
  EXPECT_EQ(view->NewItem(), nullptr);
  view->AddEmptyRow("x");
  view->ShowAll();
  view->ShowAtLeast(2, 1);
  view->SetupColumns();
  EXPECT_EQ(view->GetCount(), 0);
  EXPECT_EQ(view->Columns()->GetColumn(1)->Footer(), "Total: 0");

  auto sites = MakeSites({{"a", 1, 0, 0, 0}});
  view->Bind(sites.get());
  view->AddEmptyRow("Others");
  EXPECT_TRUE(view->HasName("OTHERS"));
  EXPECT_EQ(view->GetSummaryRow(0)->Hits(), 0u);
}

TEST(SummaryViews, ObjectViewRowsCarryEvenAndOddClasses) {
  auto view = MakeRef<TOveralls>();
  view->AddText("one", "1");
  view->AddText("two", "2");
  // The view's cursor stands on a row: Next() steps on, RowClass() reads the current row, and
  // More() turns false only after the last row has been passed.
  view->First();
  EXPECT_EQ(view->RowClass(), "RowEven");
  view->Next();
  EXPECT_EQ(view->RowClass(), "RowOdd");
  EXPECT_TRUE(view->More());
  view->Next();
  EXPECT_FALSE(view->More());
}

TEST(SummaryViews, SizeCostColumnFollowsTheCostsMeasure) {
  auto metrics = MakeRef<TMetrics>();
  metrics->CostSize().Enabled = true;
  metrics->CostSize().Measure = 1;
  metrics->CostSize().Metric = 0;
  metrics->CostSize().Multiplier = 2;
  auto sites = MakeSites({{"a", 1, 500, 40, 0}, {"b", 1, 0, 60, 0}, {"c", 1, 900, 0, 0}});
  auto view = BoundView(*sites, metrics.get());
  // The threshold is compared with outgoing bytes, not with the cost. Site a would cost 40 * 2 =
  // 80 but has only 40 bytes, so it is folded; c's 900 incoming bytes do not count. That leaves b,
  // whose cost is 60 * 2 = 120.
  view->ShowAtLeast(TTotalView::kSizeCostColumn, 50);  // a byte count of the measure
  view->SetupColumns();
  view->Sort(TTotalView::kSizeCostColumn, -1);
  EXPECT_EQ(RowNames(*view), "b");
  EXPECT_EQ(view->Columns()->GetColumn(8)->Title(), "Cost by Outgoing (B)");
  EXPECT_TRUE(view->Columns()->GetColumn(8)->Visible());
  view->First();
  EXPECT_DOUBLE_EQ(view->GetNumber(TTotalView::kSizeCostColumn), 120.0);

  struct Case {
    int32_t column;
    double value;
    const char* text;
  };
  // The column picks the format: hits are grouped by thousands without decimals, a percentage
  // column gets one decimal and a sign, and the name column prints the plain number.
  for (const Case& c : {Case{2, 1234.4, "1,234"}, Case{10, 12.345, "12.3%"}, Case{1, 2.5, "2.5"}}) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(view->FormatNumber(c.column, c.value), c.text);
  }
}
