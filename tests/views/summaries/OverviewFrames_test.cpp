// The overview, drilldown, summary and page frames on the offscreen
// platform: what their lists show, their clicks, names and Tab order, and
// their pictures.

#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringAliases.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/OverviewRows.h"
#include "model/summaries/PageSummaries.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/summaries/OverviewTesting.h"
#include "views/drilldowns/DrilldownFrames.h"
#include "views/drilldowns/SummaryChoiceFrames.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/PageFrames.h"
#include "views/summaries/SummariesDockStates.h"

namespace {

// A collection the analysis left empty.
class TOverviewEmpty : public TTestSites {
  SUMMARIES_CLASS(TOverviewEmpty, TTestSites)
};

// Gives each test the same small world: three filled collections and an empty one in a level, a
// drilldown for each filled one, and two alias groups that serve Users. Row and drop-down indexes
// in the tests rest on the order used here: users 0, departments 1, sites 2.
class OverviewFramesTest : public ::testing::Test {
 protected:
  OverviewFramesTest() {
    RegisterAllClasses();
    auto* usernames = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Usernames"));
    usernames->Drilldowns().Include("Users");
    static_cast<TStringAlias*>(usernames->ForceByName("Ann Smith"))->AddPattern("ann");
    // The name holds an ampersand and angle brackets so that the tests can follow it through
    // escaping in a cell and back to plain text after a click.
    static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Teams & <Staff>"))
        ->Drilldowns()
        .Include("Users");
    int32_t image = 1;
    for (TSummariesClass summaries : {&TOverviewUsers::SummariesClass(),
                                      &TOverviewDepartments::SummariesClass(),
                                      &TTestSites::SummariesClass()}) {
      auto drilldown = MakeRef<TDrilldown>();
      drilldown->SetSummaryClass(summaries);
      drilldown->SetImageIndex(image);
      // The increment comes after both uses, so picture and order get the same number: 1 for
      // users, 2 for departments, 3 for sites.
      drilldown->SetOrder(image++);
      drilldowns_->Add(drilldown.release());
    }
    // Users are counted by the first field, giving ann 2 and bob 1, so ann's alias is the one
    // named as most active.
    FeedHits(*users_, {{"ann", "news.example", 0, 10, 1, 1, 1},
                       {"ann", "shop.example", 0, 10, 1, 1, 1},
                       {"bob", "<b>bold</b>.example", 0, 10, 1, 1, 1}});
    FeedHits(*sites_, {{"ann", "news.example", 0, 10, 1, 1, 1},
                       {"ann", "news.example", 0, 10, 1, 1, 1},
                       {"bob", "<b>bold</b>.example", 0, 10, 1, 1, 1}});
    // A single "Unassigned" item is what brings up the link for specifying departments.
    FeedHits(*departments_, {{"Unassigned", "news.example", 0, 10, 1, 1, 1}});
    level_->AddSummaries(*users_);
    level_->AddSummaries(*departments_);
    level_->AddSummaries(*sites_);
    // The temporary reference ends with this statement, so the level must hold the collection
    // itself.
    level_->AddSummaries(*MakeRef<TOverviewEmpty>());
  }

  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
  TRef<TOverviewUsers> users_ = MakeRef<TOverviewUsers>();
  TRef<TOverviewDepartments> departments_ = MakeRef<TOverviewDepartments>();
  TRef<TTestSites> sites_ = MakeRef<TTestSites>();
  TRef<TLevel> level_ = MakeRef<TLevel>();
};

TEST_F(OverviewFramesTest, OverviewListsTheCollectionsAndOpensARow) {
  auto frame = CreateInitialised<TfmeOverview>();
  // The frame gets plain pointers to objects that the fixture keeps alive. The setters come first,
  // since UpdateControls builds the rows from what they stored.
  frame->SetLevel(level_.get());
  frame->SetDrilldowns(drilldowns_.get());
  frame->SetCatalogue(catalogue_.get());
  frame->resize(900, 400);
  frame->UpdateControls();
  TQelView& list = *frame->vewOverview;
  ASSERT_EQ(list.ItemCount(), 3);  // the empty collection has no row
  EXPECT_EQ(list.Columns()->GetColumn(0)->Header, "Name");
  EXPECT_EQ(list.Columns()->GetColumn(1)->Header, "Description");
  EXPECT_EQ(list.RowHeightMin(), 40);
  TQelItem& users = list.GetItem(0);
  EXPECT_EQ(users.Image, 1);
  EXPECT_EQ(users.Captions()->GetString(0), "<b><a>Users</a></b>");
  EXPECT_NE(users.Captions()->GetString(1).find("<a drma:Ann Smith>Ann Smith</a>"), std::string::npos);
  EXPECT_NE(users.Captions()->GetString(1).find("<a Teams &amp; &lt;Staff&gt;>"), std::string::npos);
  EXPECT_NE(list.GetItem(1).Captions()->GetString(1).find("<a SpecifyDepartments>"),
            std::string::npos);
  EXPECT_EQ(list.GetItem(1).Color, static_cast<TColor>(0xFFF0F0));
  EXPECT_TRUE(frame->HasSelection());  // the first row is focused

  std::vector<int32_t> opened;
  std::vector<std::string> links;
  frame->OnOpenRow = [&opened](int32_t row) { opened.push_back(row); };
  frame->OnLink = [&links](int32_t, const std::string& link) { links.push_back(link); };
  // A double click carries no row number, so the focused row decides what opens; hence 2 is set
  // first. A picture click names its row itself, and row 7 is ignored because the list has three.
  list.SetItemIndex(2);
  list.OnDblClick(&list);
  list.OnImageClick(&list, 1);
  list.OnImageClick(&list, 7);  // no such row
  // The view reports the whole tag text. The frame takes off the leading "a " and passes the rest
  // on still escaped, as the expected links show.
  list.OnLink(&list, 0, "a drma:Ann Smith");
  list.OnLink(&list, 0, "a Teams &amp; &lt;Staff&gt;");
  EXPECT_EQ(opened, (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(links, (std::vector<std::string>{"drma:Ann Smith", "Teams &amp; &lt;Staff&gt;"}));
  // The dock reads them back: the item to drill into, the alias to view by.
  const TOverviewLink item = OverviewLinkAction(links[0], "Users");
  EXPECT_EQ(item.kind, TOverviewLink::TKind::DrillItem);
  EXPECT_EQ(item.item, "Ann Smith");
  // Without the "drma:" prefix the link names a group. The entities are decoded at this point, so
  // "Teams &amp; &lt;Staff&gt;" matches the group's real name again.
  const TOverviewLink view_by = OverviewLinkAction(links[1], "Users");
  EXPECT_EQ(view_by.kind, TOverviewLink::TKind::ViewBy);
  EXPECT_EQ(view_by.alias, "Teams & <Staff>");

  // Comparing with an empty vector instead of a count makes a failure print the offending entries.
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
  view_testing::SaveScreenshot(*frame, "summaries", "overview", QSize(900, 400));

  // A null level is valid and empties the list at the next UpdateControls.
  frame->SetLevel(nullptr);
  frame->UpdateControls();
  EXPECT_EQ(list.ItemCount(), 0);
}

TEST_F(OverviewFramesTest, DrilldownCheckListChoosesAndUnchooses) {
  auto frame = CreateInitialised<TfmeDrilldowns>();
  frame->SetDrilldowns(drilldowns_.get());
  int changes = 0;
  frame->OnChange = [&changes] { ++changes; };
  frame->resize(420, 200);
  frame->UpdateControls();
  TQelView& list = *frame->vewDrilldowns;
  ASSERT_EQ(list.ItemCount(), 3);
  EXPECT_EQ(list.GetItem(0).State, 0);
  // Column 1 shows the collection class's DefaultDescription, not its name.
  EXPECT_EQ(list.GetItem(0).Captions()->GetString(1), "Activity by user");
  list.OnStateClick(&list, 0);
  list.OnStateClick(&list, 2);
  EXPECT_EQ(list.GetItem(0).State, 1);
  EXPECT_TRUE(frame->AnyChosenAvailable());
  view_testing::SaveScreenshot(*frame, "summaries", "drilldowns", QSize(420, 200));
  // Row 2 stays chosen; this second click takes back row 0 alone.
  list.OnStateClick(&list, 0);
  EXPECT_EQ(list.GetItem(0).State, 0);  // toggled twice: unchosen
  EXPECT_FALSE(frame->Chosen().Exists("Users"));
  // A row outside the list is turned down with false and raises no OnChange, which the count below
  // depends on.
  EXPECT_FALSE(frame->Toggle(5));
  EXPECT_EQ(changes, 4);  // the first fill and the three clicks
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
}

TEST_F(OverviewFramesTest, SummaryDropDownsFallBackAndEnableTheAliases) {
  auto frame = CreateInitialised<TfmeSummaries>();
  frame->SetDrilldowns(drilldowns_.get());
  frame->SetCatalogue(catalogue_.get());
  int changes = 0;
  frame->OnChange = [&changes] { ++changes; };
  // No drilldown has this name, as can happen with a stored choice, so the frame must settle on a
  // valid one.
  frame->SetSummaryName("Retired");
  frame->UpdateControls();
  EXPECT_EQ(frame->GetSummaryName(), "Users");  // not a drilldown: the first
  // The check box is enabled because groups serve Users, but the group list stays disabled, and
  // the alias name empty, until the box is ticked.
  EXPECT_TRUE(frame->chkAliases->isEnabled());
  EXPECT_FALSE(frame->cboAliases->isEnabled());
  EXPECT_EQ(frame->GetAliasName(), "");
  // Setting a name takes effect at UpdateControls, which ticks the box as well as selecting the
  // group.
  frame->SetAliasName("Teams & <Staff>");
  frame->UpdateControls();
  EXPECT_TRUE(frame->chkAliases->isChecked());
  EXPECT_TRUE(frame->cboAliases->isEnabled());
  EXPECT_EQ(frame->GetAliasName(), "Teams & <Staff>");
  EXPECT_EQ(frame->cboAliases->count(), 2);
  frame->resize(360, 70);
  view_testing::SaveScreenshot(*frame, "summaries", "summary-choice", QSize(360, 70));
  frame->show();
  frame->cboSummaries->showPopup();
  // A combo box popup is a top-level window of its own, so the picture is taken from the view's
  // window and not from the frame.
  view_testing::SaveScreenshot(*frame->cboSummaries->view()->window(), "summaries",
                               "summary-choice-summaries", QSize());
  frame->cboSummaries->hidePopup();
  frame->cboAliases->showPopup();
  view_testing::SaveScreenshot(*frame->cboAliases->view()->window(), "summaries",
                               "summary-choice-aliases", QSize());
  frame->cboAliases->hidePopup();

  // Sites: no group applies; "Aliases" is disabled and answers nothing.
  frame->cboSummaries->setCurrentIndex(2);
  emit frame->cboSummaries->activated(2);
  EXPECT_EQ(frame->GetSummaryName(), "TestSites");
  EXPECT_FALSE(frame->chkAliases->isEnabled());
  // The group picked earlier does not leak through: it does not serve sites, so the answer is
  // empty.
  EXPECT_EQ(frame->GetAliasName(), "");
  // Both UpdateControls calls and the setters stay silent; the one change is the activated signal.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
}

TEST_F(OverviewFramesTest, PageViewsShowEscapedCellsWithTotals) {
  auto page_views = MakeRef<TPageViews>();
  const char* const addresses[] = {"http://news.example/index.html", "http://shop.example/<cart>",
                                   "http://news.example/sport.html"};
  for (int i = 0; i < 3; ++i) {
    auto view = MakeRef<TPageView>();
    // TDateTime counts in days, so i / 1440.0 puts the views one minute apart.
    view->Start = 45000.4 + i / 1440.0;
    view->User = i == 1 ? "bob" : "ann";
    view->Address = addresses[i];
    view->Hits = 3 + i;
    view->Urls = std::string(addresses[i]) + "; ";
    page_views->Add(view.release());
  }
  auto frame = CreateInitialised<TfmePages>();
  // The page views are declared before the frame and so outlive it.
  frame->SetPageViews(page_views.get());
  frame->resize(900, 300);
  frame->UpdateControls();
  TQelView& list = *frame->vewPages;
  ASSERT_EQ(list.ItemCount(), 3);
  EXPECT_EQ(list.Columns()->GetColumn(2)->Header, "Address");
  // The footer is the sum of the hits: 3 + 4 + 5 = 12.
  EXPECT_EQ(list.Columns()->GetColumn(3)->Footer, "12");
  EXPECT_EQ(list.GetItem(1).Captions()->GetString(2), "http://shop.example/&lt;cart&gt;");
  EXPECT_EQ(list.GetItem(2).Captions()->GetString(1), "ann");
  EXPECT_EQ(list.GetItem(0).Captions()->GetString(3), "3");
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
  view_testing::SaveScreenshot(*frame, "summaries", "page-views", QSize(900, 300));
}

}  // namespace
