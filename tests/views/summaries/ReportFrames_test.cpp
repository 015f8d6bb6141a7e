/*
 * Works a reports frame through its buttons, fields and event handlers over a table of 30 test
 * sites, and checks the table, the settings, the catalogue and the profiles afterwards. The
 * fixture builds the model objects, hands them to the frame and then updates it, so each test
 * starts from a filled table. Dialogs block the call that opens them, so a test queues a script
 * first, which works the dialog and closes it. Message boxes land in a recorder, where the tests
 * read them.
 */
#include "views/summaries/ReportFrames.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/modules/BrowseModules.h"
#include "controls/LifeCycles.h"
#include "controls/QelCharts.h"
#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/TotalViews.h"
#include "reports/charts/ChartSettings.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/summaries/SummaryTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/summaries/RecordingBrowses.h"
#include "views/summaries/ChartFrames.h"
#include "views/summaries/FindFrames.h"
#include "views/summaries/QuickAliasDialogs.h"
#include "views/summaries/QuickProfileDialogs.h"
#include "views/summaries/ViewFrames.h"

namespace {

// 30 sites, with names that are markup and a web address among them.
std::vector<TTestHit> SummaryTableHits() {
  static const char* const kNames[] = {
      "alpha.example", "beta.example",  "<b>tag</b>.example", "gamma.example",
      "delta.example", "http://www.example.com/", "epsilon.example", "zeta.example"};
  // Static storage keeps the characters behind each c_str() alive after the function returns.
  // Calling it again rewrites the strings, so hits of an earlier call should be used up by then.
  static std::vector<std::string> names;
  names.assign(std::begin(kNames), std::end(kNames));
  for (int i = 0; names.size() < 30; ++i) names.push_back("site-" + std::to_string(i) + ".example");
  std::vector<TTestHit> hits;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Site i gets i % 7 + 1 hits: alpha.example (0) gets 1, epsilon.example (6) gets 7 and
    // zeta.example (7) gets 1 again. The counts repeat, so several sites tie for the most hits.
    for (std::size_t n = 0; n <= i % 7; ++n) {
      hits.push_back({"u", names[i].c_str(), 0, static_cast<uint32_t>(1000 * (i + 1)), 10, 1, 1});
    }
  }
  return hits;
}

// Holds the model objects and the frame that shows them. Members are destroyed in reverse order,
// so frame_ goes first, while the settings, catalogue, profiles and drilldowns it was given as
// plain pointers are still there; keep it declared last.
class ReportFramesTest : public ::testing::Test {
 protected:
  ReportFramesTest() {
    RegisterAllClasses();
    FeedHits(*sites_, SummaryTableHits());
    auto drilldown = MakeRef<TDrilldown>();
    drilldown->SetSummaryClass(&TTestSites::SummariesClass());
    drilldown->SetViewClass(&TTotalView::ClassInfo());
    drilldowns_->Add(drilldown.release());
    profiles_->AddInclude("News", "news");
    frame_ = CreateInitialised<TfmeReports>();
    frame_->SetSettings(settings_.get());
    frame_->SetCatalogue(catalogue_.get());
    frame_->SetProfiles(profiles_.get());
    frame_->SetDrilldowns(drilldowns_.get());
    frame_->SetSummaries(AdvLink(sites_.get()));
    frame_->resize(900, 640);
    frame_->UpdateControls();
    frame_->UpdateLayout();
  }
  // Drops scripts that a failing test left queued, so they cannot run against a dialog of the next
  // test.
  ~ReportFramesTest() override { ClearModalScripts(); }

  TQelView& Table() const { return *frame_->fmeViews->vewViews; }
  std::string Caption(int32_t row, int32_t column) const {
    return Table().GetItem(row).Captions()->GetString(column);
  }
  std::string NameAt(int32_t row) const {
    return std::string(frame_->GetView()->GetSummaryRow(row)->GetName());
  }
  void Find(const char* text) {
    frame_->fmeFind->cboFind->setEditText(QString::fromUtf8(text));
    QTest::keyClick(frame_->fmeFind->cboFind->lineEdit(), Qt::Key_Return);
  }
  void ClickHeader(int32_t column) {
    Table().OnColumnClick(&Table(), Table().Columns()->GetColumn(column));
  }
  // Looks the name up in the view's present order, so the row is good only until the next sort or
  // find.
  int32_t RowOf(std::string_view name) const { return frame_->GetView()->IndexOfName(name); }

  support_testing::TRecordingUiServices ui_;
  TRef<TTestSites> sites_ = MakeRef<TTestSites>();
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
  TRef<TSettings> settings_ = MakeRef<TSettings>();
  TLifePtr<TfmeReports> frame_;
};

TEST_F(ReportFramesTest, FindSelectsMatchingRowsUntilCleared) {
  const int32_t all = Table().ItemCount();
  ASSERT_EQ(all, 30);
  EXPECT_EQ(frame_->lblFind->text().toStdString(), "Find");
  EXPECT_FALSE(frame_->btnClear->isEnabled());
  EXPECT_FALSE(frame_->btnFind->isEnabled());

  settings_->FindMRU().Add("older");
  frame_->UpdateControls();
  // Both OR and the comma separate alternatives, so this finds alpha.example, beta.example and
  // zeta.example.
  Find("alpha OR beta, zeta");
  EXPECT_EQ(Table().ItemCount(), 3);
  const std::string noun = QString::fromStdString(sites_->GetNoun()).toLower().toStdString();
  EXPECT_EQ(frame_->lblFind->text().toStdString(),
            "Find 'alpha OR beta, zeta' matched 3 of 30 " + noun + ".");
  EXPECT_TRUE(frame_->btnClear->isEnabled());
  EXPECT_EQ(settings_->FindMRU().GetString(0), "alpha OR beta, zeta");
  view_testing::SaveScreenshot(*frame_, "summaries", "table-find", QSize(900, 640));

  // The pattern fits each of the 30 names, the web address included, and the label then says "all"
  // instead of giving two counts.
  Find("*.example*");
  EXPECT_EQ(frame_->lblFind->text().toStdString(), "Find '*.example*' matched all " + noun + ".");
  Find("alpha OR beta, zeta");  // moved to the top, not added again
  EXPECT_EQ(settings_->FindMRU().GetString(0), "alpha OR beta, zeta");
  EXPECT_EQ(settings_->FindMRU().Count(), 3);

  frame_->btnClear->click();
  EXPECT_EQ(Table().ItemCount(), all);
  EXPECT_EQ(frame_->lblFind->text().toStdString(), "Find");
  EXPECT_FALSE(frame_->btnClear->isEnabled());
  EXPECT_EQ(Table().ItemIndex(), 0);

  // Hiding the find bar drops the find from the table.
  Find("alpha");
  frame_->btnToggleFind->click();
  EXPECT_FALSE(settings_->ShowFind);
  EXPECT_EQ(Table().ItemCount(), all);
  // The field kept its text while the bar was hidden, so showing it again applies "alpha" once
  // more and leaves one row.
  frame_->btnToggleFind->click();
  EXPECT_EQ(Table().ItemCount(), 1);
}

TEST_F(ReportFramesTest, HeaderClicksSortAndCellsAreEncoded) {
  const int32_t name = TSummaryView::kNameColumn;
  // The first click on the name column sorts upwards, and the angle bracket comes before the
  // letters in ASCII, so the tagged name leads. The second click turns the order round.
  ClickHeader(name);
  EXPECT_EQ(NameAt(0), "<b>tag</b>.example");
  EXPECT_EQ(Table().Columns()->GetColumn(name)->Order, TQelSortOrder::Ascending);
  ClickHeader(name);
  EXPECT_EQ(NameAt(0), "zeta.example");
  EXPECT_EQ(Table().Columns()->GetColumn(name)->Order, TQelSortOrder::Descending);
  const int32_t hits = TTotalView::kHitsColumn;
  // A column of counts starts the other way, with the largest first, and the name column loses its
  // sort mark.
  ClickHeader(hits);
  EXPECT_EQ(Table().Columns()->GetColumn(hits)->Order, TQelSortOrder::Descending);
  EXPECT_EQ(Table().Columns()->GetColumn(name)->Order, TQelSortOrder::None);
  const int32_t most = RowOf(NameAt(0));
  EXPECT_EQ(most, 0);

  const int32_t tagged = RowOf("<b>tag</b>.example");
  ASSERT_GE(tagged, 0);
  // The outer tags are the table's own markup, while the angle brackets inside the name arrive as
  // entities and so are drawn as text.
  EXPECT_EQ(Caption(tagged, name), "<b><a>&lt;b&gt;tag&lt;/b&gt;.example</a></b>");
  EXPECT_EQ(Caption(0, 0), "1");
  EXPECT_FALSE(Table().Columns()->GetColumn(0)->Visible);
  // A fraction of 0 or more goes with an embedded bar; the chart test sees -1 once the bars are
  // switched off.
  EXPECT_GE(Table().GetItem(0).Fraction, 0);
  EXPECT_EQ(Table().GetItem(1).Color, static_cast<TColor>(0xFFF0F0));

  // Type-ahead from the focused row.
  Table().setFocus();
  Table().SetItemIndex(0);
  QTest::keyClicks(&Table(), QStringLiteral("ZE"));
  EXPECT_EQ(NameAt(Table().ItemIndex()), "zeta.example");
}

TEST_F(ReportFramesTest, ChartStylesTogglesAndHoverAreKept) {
  // isVisibleTo tells whether the panel would show if the frame did, so the frame itself need not
  // be on the screen.
  ASSERT_TRUE(frame_->pnlChart->isVisibleTo(frame_.get()));
  const struct {
    QToolButton* button;
    uint8_t style;
    TQelChartType type;
    const char* picture;
  } styles[] = {{frame_->btnColumnChart, 0, TQelChartType::qctVBar, "table-column-chart"},
                {frame_->btnPieChart, 2, TQelChartType::qctPie, "table-pie-chart"},
                {frame_->btnBarChart, 1, TQelChartType::qctHBar, "table-bar-chart"}};
  // The stored style numbers do not follow the order of this list: columns are 0, bars 1 and the
  // pie 2. Each click must reach both the settings and the chart.
  for (const auto& style : styles) {
    SCOPED_TRACE(style.picture);
    style.button->click();
    EXPECT_EQ(settings_->Charts().Style, style.style);
    EXPECT_EQ(frame_->fmeChart->chView->ChartType(), style.type);
    view_testing::SaveScreenshot(*frame_, "summaries", style.picture, QSize(900, 640));
  }

  // The handler gets the pair {0, 4}, and its second number is the table row that takes the focus.
  frame_->fmeChart->chView->OnMouseOver(*frame_->fmeChart->chView, {0, 4});
  EXPECT_EQ(Table().ItemIndex(), 4);

  frame_->btnEmbedBarChart->click();
  EXPECT_FALSE(settings_->ShowEmbeddedBarCharts);
  EXPECT_EQ(Table().GetItem(0).Fraction, -1);
  frame_->btnToggleChart->click();
  EXPECT_FALSE(settings_->ShowChart);
  EXPECT_FALSE(frame_->fmeChart->isVisibleTo(frame_.get()));
  EXPECT_FALSE(frame_->btnBarChart->isEnabled());
  view_testing::SaveScreenshot(*frame_, "summaries", "table-without-bars", QSize(900, 640));

  // With Keep at 0 the whole panel goes, not just the chart inside it.
  settings_->Charts().Keep = 0;
  frame_->UpdateChart();
  EXPECT_FALSE(frame_->pnlChart->isVisibleTo(frame_.get()));
}

TEST_F(ReportFramesTest, ControlsAreNamedAndReachedByTab) {
  EXPECT_EQ(view_testing::UnnamedControls(*frame_), std::vector<std::string>{});
  // btnFind is disabled while the field is empty, and Tab passes over disabled widgets, so some
  // text has to be there before the order is read.
  frame_->fmeFind->cboFind->setEditText(QStringLiteral("a"));
  const std::vector<std::string> order = view_testing::TabOrder(*frame_->fmeFind->cboFind);
  // The three chart styles are one stop of the Tab key; arrows move among them.
  for (const char* name : {"cboFind", "btnFind", "btnToggleFind", "vewViews", "btnEmbedBarChart",
                           "btnColumnChart", "btnToggleChart", "sbChart"}) {
    std::string all;
    for (const std::string& reached : order) all += reached + " ";
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << " in " << all;
  }
}

TEST_F(ReportFramesTest, QuickAliasAddsTheFocusedOrSelectedItems) {
  auto* group = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Sitenames"));
  // Adding the sites' name to the drilldowns makes the group apply to this table. Alphas starts
  // without patterns, so the count checked later comes from the dialog alone.
  group->Drilldowns().Include(sites_->Name());
  group->ForceByName("Alphas");
  frame_->FocusRow(RowOf("alpha.example"));
  // Queued before AddToAlias, because that call opens the dialog and returns only when the script
  // has closed it.
  PushModalScript([&](QDialog& shown) {
    auto& dialog = static_cast<TdlgQuickAlias&>(shown);
    EXPECT_EQ(dialog.lblItem->text().toStdString(), "alpha.example");
    EXPECT_EQ(dialog.cbAliases->currentText().toStdString(), "Sitenames");
    EXPECT_EQ(dialog.cboTo->count(), 1);
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    view_testing::SaveScreenshot(shown, "summaries", "quick-alias", QSize(380, 170));
    dialog.btnOk->click();  // nothing typed: refused, kept open
    EXPECT_TRUE(shown.isVisible());
    // A field has the keyboard focus only in the active window; where the platform does not
    // activate the dialog, the check passes without it.
    EXPECT_TRUE(dialog.cboTo->hasFocus() || !shown.isActiveWindow());
    dialog.cboTo->setEditText(QStringLiteral("Alphas"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(frame_->AddToAlias());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "You must specify what to add the item as.");
  auto* alphas = static_cast<TStringAlias*>(group->FindByName("Alphas"));
  EXPECT_EQ(alphas->GetPatternCount(), 1);

  // Several rows: "Multiple ...", and every selected item joins.
  Table().SetItemIndex(RowOf("beta.example"));
  Table().Select(RowOf("gamma.example"));
  PushModalScript([&](QDialog& shown) {
    auto& dialog = static_cast<TdlgQuickAlias&>(shown);
    EXPECT_EQ(dialog.lblItem->text().toStdString(), "Multiple " + std::string(sites_->Name()));
    EXPECT_EQ(dialog.cboTo->currentText().toStdString(), "");
    view_testing::SaveScreenshot(shown, "summaries", "quick-alias-several", QSize(380, 170));
    dialog.cboTo->setEditText(QStringLiteral("Greeks"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(frame_->AddToAlias());
  // No alias called Greeks existed before, so Ok had to create it, with one pattern for each of
  // the two selected rows.
  auto* greeks = static_cast<TStringAlias*>(group->FindByName("Greeks"));
  ASSERT_NE(greeks, nullptr);
  EXPECT_EQ(greeks->GetPatternCount(), 2);
  EXPECT_FALSE(frame_->HasMultipleSelection());

  // Cancel changes nothing.
  PushModalScript([](QDialog& shown) { static_cast<TdlgQuickAlias&>(shown).btnCancel->click(); });
  EXPECT_FALSE(frame_->AddToAlias());
  EXPECT_EQ(group->GetCount(), 2);
}

TEST_F(ReportFramesTest, OnlyAWebAddressIsBrowsed) {
  TRef<TRecordingBrowse> browse(new TRecordingBrowse());
  frame_->SetBrowse(browse.get());
  frame_->FocusRow(RowOf("http://www.example.com/"));
  EXPECT_EQ(frame_->GetFocusedURL(), "http://www.example.com/");
  EXPECT_TRUE(frame_->BrowseToFocused());
  frame_->FocusRow(RowOf("alpha.example"));
  EXPECT_EQ(frame_->GetFocusedURL(), "");
  EXPECT_FALSE(frame_->BrowseToFocused());
  EXPECT_EQ(browse->opened, std::vector<std::string>{"http://www.example.com/"});
}

TEST_F(ReportFramesTest, QuickAliasWithoutAGroupOnlyTells) {
  frame_->FocusRow(0);
  // The result is true although no alias was made, so it must not be read as proof of one. No
  // script is queued, since only a message box appears.
  EXPECT_TRUE(frame_->AddToAlias());
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].message.find("You cannot alias any "), std::string::npos);
  EXPECT_EQ(catalogue_->Count(), 0);
}

TEST_F(ReportFramesTest, QuickProfileIncludesAndExcludes) {
  profiles_->AddInclude("Shopping", "shop");
  frame_->FocusRow(RowOf("beta.example"));
  PushModalScript([&](QDialog& shown) {
    auto& dialog = static_cast<TdlgQuickProfile&>(shown);
    EXPECT_EQ(shown.windowTitle().toStdString(), "Quick Profile Inclusion");
    EXPECT_EQ(dialog.cboKeywords->currentText().toStdString(), "beta.example");
    EXPECT_EQ(dialog.cboProfiles->count(), 2);
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    view_testing::SaveScreenshot(shown, "summaries", "quick-profile-include", QSize(380, 150));
    dialog.btnOk->click();  // no profile: refused
    dialog.cboKeywords->setEditText(QStringLiteral("news"));
    dialog.cboProfiles->setEditText(QStringLiteral("Shopping"));
    dialog.btnOk->click();  // included by News: refused, naming it
    EXPECT_TRUE(shown.isVisible());
    dialog.cboKeywords->setEditText(QStringLiteral("beta"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(frame_->AddToProfile(true));
  // Two refusals, in the order of the clicks; the third Ok passes and puts up no box.
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0].message, "You must specify a profile.");
  EXPECT_EQ(ui_.boxes[1].message, "This keyword already exists in profile News.");
  EXPECT_TRUE(profiles_->FindProfile("Shopping")->Includes().Exists("beta"));

  Table().SetItemIndex(RowOf("alpha.example"));
  Table().Select(RowOf("zeta.example"));
  PushModalScript([&](QDialog& shown) {
    auto& dialog = static_cast<TdlgQuickProfile&>(shown);
    EXPECT_EQ(shown.windowTitle().toStdString(), "Quick Profile Exclusion");
    // With several rows the keyword field only shows a summary text and cannot be edited. Each
    // selected name becomes a keyword of its own, as the two checks at the end show.
    EXPECT_FALSE(dialog.cboKeywords->isEnabled());
    EXPECT_EQ(dialog.cboKeywords->currentText().toStdString(), "Multiple " + std::string(sites_->Name()));
    view_testing::SaveScreenshot(shown, "summaries", "quick-profile-exclude", QSize(380, 150));
    dialog.cboProfiles->setEditText(QStringLiteral("News"));
    dialog.btnOk->click();
  });
  EXPECT_TRUE(frame_->AddToProfile(false));
  EXPECT_TRUE(profiles_->FindProfile("News")->Excludes().Exists("alpha.example"));
  EXPECT_TRUE(profiles_->FindProfile("News")->Excludes().Exists("zeta.example"));
}

}  // namespace
