/*
 * Checks how a report turns summaries into a selected, sorted and possibly grouped view. The
 * fixture feeds a few hits into test summaries, registers which view class belongs to them, and
 * gives the report its drilldowns, catalogue and summaries; after that each Process call builds
 * the view anew from the current settings. A replacement model context supplies the caption by
 * which the default sort column is found. Several tests call Process repeatedly on one report,
 * because what it keeps from the previous run matters.
 */
#include "reports/templates/Reports.h"

#include <string>

#include <gtest/gtest.h>

#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringAliases.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Selections.h"
#include "model/summaries/TotalViews.h"
#include "tests/model/summaries/SummaryTesting.h"
#include "tests/model/summaries/SummaryViewsTesting.h"
#include "tests/reports/ReportTesting.h"

namespace {

// A total view with a second column whose title begins like the fourth's.
class TTwinView : public TTotalView {
  ADV_CLASS(TTwinView, TTotalView)

  static constexpr int32_t kTwinColumn = 11;
  void SetupColumns() override {
    // The inherited columns must exist first; the extra one is then added behind them, where the
    // search for the default sort meets it last.
    inherited::SetupColumns();
    Columns()->ForceColumn(kTwinColumn)->SetTitle("Outgoing peak");
  }
};

class TSortContext : public TModelContext {
 public:
  // Installs itself as the global model context and remembers the former one, which the destructor
  // puts back so that other tests are not affected.
  TSortContext() : previous_(SetModelContext(this)) {}
  ~TSortContext() override { SetModelContext(previous_); }
  std::string SummarySort(const std::string& name) override {
    // Only the test summaries have a sort caption, and it is empty until a test sets it.
    return name == "TestSites" ? caption : "";
  }
  std::string caption;

 private:
  TModelContext* previous_;
};

class ReportsTest : public ::testing::Test {
 protected:
  ReportsTest() {
    RegisterAllClasses();
    // Site b is fed twice and so has two hits, while a, c and d have one each; d has by far the
    // most incoming traffic.
    FeedHits(*sites_, {{"u", "a", 0, 100, 10, 1, 1},
                       {"u", "b", 0, 50, 5, 2, 1},
                       {"u", "b", 0, 50, 5, 2, 1},
                       {"u", "c", 0, 7, 1, 0, 1},
                       {"u", "d", 0, 9000, 0, 0, 1}});
    Register(&TTotalView::ClassInfo());
    report_->SetDrilldowns(drilldowns_.get());
    report_->SetCatalogue(catalogue_.get());
    // The report gets a reference of its own, as the tests go on using sites_.
    report_->SetSummaries(AdvLink(sites_.get()));
    report_->Selection().SelectTop(2);
    report_->Selection().SetColumn(TTotalView::kHitsColumn);
  }
  void Register(TAdvClass view_class) {
    // Clearing first leaves a single entry for the test summaries, so a later call swaps the view
    // class instead of adding a second choice.
    drilldowns_->Clear();
    auto drilldown = MakeRef<TDrilldown>();
    drilldown->SetSummaryClass(&TTestSites::SummariesClass());
    drilldown->SetViewClass(view_class);
    drilldowns_->Add(drilldown.release());
  }

  // Members are destroyed in reverse order: the report goes before the catalogue, drilldowns and
  // sites it was given, and the context goes last.
  TSortContext context_;
  TRef<TTestSites> sites_ = MakeRef<TTestSites>();
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TReport> report_ = MakeRef<TReport>();
};

TEST_F(ReportsTest, ProcessBuildsASelectedSortedView) {
  report_->SetSortColumn(TTotalView::kIncomingColumn);
  report_->Process();
  ASSERT_NE(report_->View(), nullptr);
  EXPECT_FALSE(report_->Grouped());
  // b has the most hits and d wins the tie of the rest; then by incoming, descending.
  EXPECT_EQ(RowNames(*report_->View()), "d b");
  EXPECT_TRUE(report_->HasRows());
  EXPECT_EQ(report_->GetSummaries(), sites_.get());
  std::string title;
  report_->GetTitle(title);
  EXPECT_EQ(title, "Top 2 TestSites");
  // Only the title is asked for again, without Process. A top 4 of four sites leaves nothing out,
  // so it reads as "All"; the space at the end is part of the expected text.
  report_->Selection().SelectTop(4);  // as many as there are
  report_->GetTitle(title);
  EXPECT_EQ(title, "All TestSites ");
}

TEST_F(ReportsTest, UnregisteredSummariesAndNoSummaries) {
  drilldowns_->Clear();
  try {
    report_->Process();
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), "Summaries 'TTestSites' not registered");
  }
  // Without summaries Process ends quietly with no view, even though the drilldowns are still
  // empty.
  report_->SetSummaries(nullptr);
  report_->Process();
  EXPECT_EQ(report_->View(), nullptr);
  EXPECT_FALSE(report_->HasRows());
}

TEST_F(ReportsTest, TheDefaultSortTakesTheLastMatchFromTheThirdColumnWhenTheViewClassChanges) {
  Register(&TTwinView::ClassInfo());
  // Matches the start of both "Outgoing" titles, ignoring case; the later column, 11, wins.
  context_.caption = "outgoing";
  report_->Process();
  EXPECT_EQ(report_->SortColumn(), TTwinView::kTwinColumn);
  EXPECT_EQ(report_->SortDirection(), -1);

  // The same view class again: the sort stays the caller's.
  report_->SetSortColumn(TTotalView::kHitsColumn);
  report_->SetSortDirection(1);
  report_->Process();
  EXPECT_EQ(report_->SortColumn(), TTotalView::kHitsColumn);
  EXPECT_EQ(report_->SortDirection(), 1);

  // The name column is never chosen, nor anything when DefaultSort is off.
  const std::string name_title = report_->View()->Columns()->GetColumn(1)->Title();
  context_.caption = name_title;
  // Changing the view class back starts a new search, so the unchanged sort column shows that the
  // name column was passed over.
  Register(&TTotalView::ClassInfo());
  report_->Process();
  EXPECT_EQ(report_->SortColumn(), TTotalView::kHitsColumn);
  context_.caption = "Outgoing";
  Register(&TTwinView::ClassInfo());
  // The caption matches and the view class changes, so only the switched-off DefaultSort keeps the
  // sort as it is.
  report_->SetDefaultSort(false);
  report_->Process();
  EXPECT_EQ(report_->SortColumn(), TTotalView::kHitsColumn);
}

TEST_F(ReportsTest, AnAliasGroupsTheViewAndTheDefaultAliasDoesNot) {
  auto* teams = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Teams"));
  teams->SetDescription("Sites by team");
  // Sites a and b fall under X, while c and d match no pattern.
  static_cast<TStringAlias*>(teams->ForceByName("X"))->AddPattern("a");
  static_cast<TStringAlias*>(teams->ForceByName("X"))->AddPattern("b");

  report_->SetAliases("TestSites");  // the summaries' own name: no grouping
  report_->Process();
  EXPECT_FALSE(report_->Grouped());

  report_->SetAliases("Teams");
  report_->SetExcludeUngrouped(true);
  // Lifts the fixture's top 2, which would otherwise hide rows from the count below.
  report_->Selection().SelectAll();
  report_->Process();
  EXPECT_TRUE(report_->Grouped());
  // Once grouped, the report works on its groups instead of on the sites it was given.
  EXPECT_EQ(report_->GetSummaries(), &report_->Groups());
  EXPECT_EQ(sites_->Qualifier(), "Teams");
  EXPECT_EQ(sites_->Description(), "Sites by team");
  EXPECT_EQ(report_->Groups().Description(), "Sites by team");
  EXPECT_EQ(report_->View()->GetCount(), 3);  // X, c, d
  EXPECT_EQ(sites_->GetCount(), 4);           // every site has its group

  // The summaries now carry the alias: it holds whatever Aliases says.
  report_->SetAliases("");
  // Process takes the alias back from the summaries' qualifier, so an empty Aliases does not undo
  // the grouping.
  report_->Process();
  EXPECT_TRUE(report_->Grouped());
  EXPECT_EQ(report_->Aliases(), "Teams");

  report_->Clear();
  EXPECT_EQ(report_->Summaries(), nullptr);
  EXPECT_EQ(report_->View(), nullptr);
  EXPECT_EQ(report_->Aliases(), "");
  // Clear also turns the default sort on again, so a reused report starts like a new one.
  EXPECT_TRUE(report_->DefaultSort());
}

}  // namespace
