/*
 * Drives the template element dialogs as a user would and checks what the edited elements hold
 * afterwards. A test hands a script to the fixture's Edit, which queues it and calls EditElement;
 * the script runs on the dialog that appears, changes its controls, and OK or Cancel is clicked
 * when it ends. Expectations inside a script see the controls, those after Edit see the saved or
 * untouched element. The fixture's tree, drilldowns and alias catalogue last for the whole test,
 * so a second Edit starts from what the first one saved.
 */
#include "views/templates/ElementDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/PageControls.h"
#include "controls/QelView.h"
#include "foundation/collections/AdvBooleans.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Metrics.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Selections.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/drilldowns/SummaryChoiceFrames.h"
#include "views/templates/BranchElementDialogs.h"
#include "views/templates/ColumnChoosers.h"
#include "views/templates/DisplayElementDialogs.h"
#include "views/templates/ElementEditing.h"
#include "views/templates/SelectOverviewsFrames.h"
#include "views/templates/SelectionFrames.h"
#include "views/templates/SummaryAliasDialogs.h"

namespace {

// A template whose root holds a drilldown of users and, below it, a detail
// of sites; "Departments" is an alias group of users.
class ElementDialogsTest : public ::testing::Test {
 protected:
  // The alias group is tied to Users before any dialog opens, because the alias choice and the
  // offered summaries depend on that tie. The two elements made with new are attached to the tree
  // under root_, and the tests go on reaching them through the plain pointers users_ and detail_.
  ElementDialogsTest() {
    view_testing::UseScreenshotFont();
    RegisterAllClasses();
    FillDrilldowns(*drilldowns_);
    catalogue_->AddGroup("Departments");
    // Index 0 is the group added on the line above, as groups are numbered in the order they are
    // added.
    AdvCast<TGroupAliases>(catalogue_->GetAliases(0))->Drilldowns().Include("Users");
    sources_ = {drilldowns_.get(), metrics_.get(), catalogue_.get()};
    users_ = new TBranchElement();
    users_->SetSummaries("Users");
    users_->SetName("Users by hits");
    root_->Add(users_);
    detail_ = new TDisplayElement();
    detail_->SetSummaries("Sites");
    // 15 matches no entry of the chart's Keep drop-down (ChartKeepEntryOf(15) is -1), which lets a
    // test check that such a value survives loading and saving.
    detail_->Chart().Keep = 15;
    users_->Add(detail_);
  }
  // Scripts wait in a queue outside the fixture, so one left behind by a failed test would
  // otherwise run on the first dialog of the next test.
  ~ElementDialogsTest() override { ClearModalScripts(); }

  // Edits the element; `work` runs on the dialog shown, then OK or Cancel.
  template <class Dialog>
  bool Edit(TElement& element, bool ok, const std::function<void(Dialog&)>& work) {
    // The script has to be queued before EditElement is called, since that call returns only after
    // the dialog has closed. It may hold `work` by reference because it runs inside the call
    // below, while this frame is still alive.
    PushModalScript([&, ok](QDialog& shown) {
      // A cast to a reference throws std::bad_cast when another class of dialog is shown, so an
      // element that opens the wrong dialog cannot pass unnoticed.
      auto& dialog = dynamic_cast<Dialog&>(shown);
      work(dialog);
      (ok ? dialog.btnOk : dialog.btnCancel)->click();
    });
    const bool edited = EditElement(nullptr, element, sources_);
    // Zero means that the dialog really appeared and that scripts queued by `work` for nested
    // dialogs were used up as well. Without this check a dialog that never opened would skip the
    // expectations inside the script silently.
    EXPECT_EQ(PendingModalScripts(), 0);
    return edited;
  }

  // The shown pages' object names, each drawn as `picture`-<page>.
  static std::vector<std::string> ShownPages(TdlgElement& dialog, const std::string& picture) {
    // Makes each visible tab current in turn, so that the check for unnamed controls and the
    // picture see that page laid out. Hidden tabs are skipped, which is how a test learns which
    // pages an element gets. An empty `picture` collects the names without drawing.
    std::vector<std::string> pages;
    TQelPageControl& tabs = *dialog.pcTemplate;
    for (int i = 0; i < tabs.count(); ++i) {
      if (!tabs.isTabVisible(i)) continue;
      tabs.setCurrentIndex(i);
      const std::string page = ToStdString(tabs.widget(i)->objectName());
      pages.push_back(page);
      EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{}) << page;
      if (!picture.empty()) {
        // The two-letter prefix of the object name is cut off and the rest lowered: page tsGeneral
        // with picture "root" is saved as "root-general". A page name shorter than two characters
        // would make substr throw.
        view_testing::SaveScreenshot(dialog, "templates",
                                     picture + "-" + StringLower(page.substr(2)), QSize());
      }
    }
    // Returns to the first page, so the rest of a script does not depend on which page was visited
    // last.
    tabs.setCurrentIndex(0);
    return pages;
  }

  static bool Offers(TdlgElement& dialog, const char* summary) {
    // findText gives -1 for a text that is not in the list, and by default it compares the whole
    // text with its case, so "User" would not find "Users".
    return dialog.fmeSummaries->cboSummaries->findText(QString::fromUtf8(summary)) >= 0;
  }

  // Declared first and therefore built before the other members and destroyed after them, so the
  // default locale covers the whole life of the fixture's objects.
  TLocaleScope locale_{TLocale{}};
  // Records message boxes, which lets a test prove that no question was asked.
  support_testing::TRecordingUiServices ui_;
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TMetrics> metrics_ = MakeRef<TMetrics>();
  // Holds plain pointers to the objects of the three refs above; those refs must keep their
  // objects for as long as a dialog may be opened with these sources.
  TElementSources sources_;
  TRef<TBranchElement> root_ = MakeRef<TBranchElement>();
  TBranchElement* users_ = nullptr;
  TDisplayElement* detail_ = nullptr;
};

TEST_F(ElementDialogsTest, TheRootShowsOnlyGeneralAndItsOverview) {
  // One pair is needed in advance: it gives the overview page a row to show and makes the emptying
  // of the list on OK visible.
  root_->Overview().Summaries().Add("Sites", "");
  EXPECT_TRUE(Edit<TdlgBranchElement>(*root_, true, [&](TdlgBranchElement& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Drilldown Properties"));
    EXPECT_EQ(ShownPages(dialog, "root"), (std::vector<std::string>{"tsGeneral", "tsOverview"}));
    EXPECT_EQ(dialog.fmeSelectOverviews->vewOverviews->ItemCount(), 1);
    dialog.edtName->setText(QStringLiteral("Organization of the office"));
    // Unticking both boxes hides the overview's page.
    dialog.chkPrimaries->click();
    dialog.chkOveralls->click();
    EXPECT_FALSE(dialog.PageShown(dialog.tsOverview));
  }));
  EXPECT_EQ(root_->Name(), "Organization of the office");
  EXPECT_FALSE(root_->Overview().Visible());
  EXPECT_EQ(root_->Overview().Summaries().Count(), 0) << "the list is emptied on OK";
  EXPECT_EQ(root_->Summaries(), "") << "the root shows no summary";
}

TEST_F(ElementDialogsTest, ADrilldownEditsItsSummarySelectionOrderAndOverview) {
  EXPECT_TRUE(Edit<TdlgBranchElement>(*users_, true, [&](TdlgBranchElement& dialog) {
    EXPECT_EQ(ShownPages(dialog, "drilldown"),
              (std::vector<std::string>{"tsGeneral", "tsAnalysis", "tsSelection", "tsOrder",
                                        "tsOverview"}));
    EXPECT_EQ(ToStdString(dialog.fmeSummaries->cboSummaries->currentText()), "Users");
    EXPECT_TRUE(dialog.fmeSummaries->chkAliases->isEnabled());
    EXPECT_FALSE(dialog.fmeSummaries->chkAliases->isChecked());
    // The shared summary frame: its drop-downs on the lists' pale blue.
    for (QComboBox* box : {dialog.fmeSummaries->cboSummaries, dialog.fmeSummaries->cboAliases}) {
      // Both drop-downs are compared with the same fixed colour, so a change of the shared list
      // colour has to be made here too.
      EXPECT_EQ(box->palette().color(QPalette::Base), QColor(240, 240, 255))
          << box->objectName().toStdString();
    }
    // The chain is followed from the name box, and the loop looks only for membership: a control
    // that the Tab key cannot reach fails, a changed position does not.
    const std::vector<std::string> order = view_testing::TabOrder(*dialog.edtName);
    for (const char* name : {"edtName", "memDescription", "chkPrimaries", "btnOk"}) {
      EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
    }
    // Grouped by departments; top 10 by the third column, descending.
    dialog.fmeSummaries->chkAliases->click();
    // These changes must all come before the end of the script, because OK is clicked as soon as
    // it returns. The entry index of cboColumns is the column number itself: index 3 is saved as
    // sort column 3.
    dialog.fmeSelection->rbKeep->setChecked(true);
    dialog.fmeSelection->edtKeep->setText(QStringLiteral("10"));
    dialog.fmeSelection->rbTop->setChecked(true);
    dialog.fmeSorts->cboColumns->setCurrentIndex(3);
    dialog.rbSortDown->setChecked(true);
    // The overview below users offers what may follow them, not departments.
    TDrilldowns& offered = dialog.OverviewManager().Offered();
    // IndexOfName is negative for a name that is not offered. Departments is withdrawn below users
    // while Sessions remains, the same rule that PrepareOverviewDrilldowns applies.
    EXPECT_LT(offered.IndexOfName("Departments"), 0);
    EXPECT_GE(offered.IndexOfName("Sessions"), 0);
  }));
  // Ticking the box without touching cboAliases is enough, as Departments is the one group the
  // fixture ties to Users.
  EXPECT_EQ(users_->Aliases(), "Departments");
  EXPECT_EQ(users_->Selection().Style(), TSelectionStyle::TopOrBottom);
  EXPECT_EQ(users_->Selection().Keep(), 10);
  // Top and descending are both stored as -1; the sort direction below is a separate field with
  // the same sign rule.
  EXPECT_EQ(users_->Selection().Direction(), -1);
  EXPECT_EQ(users_->SortColumn(), 3);
  EXPECT_EQ(users_->SortDirection(), -1);

  // Cancel leaves the element as it was.
  EXPECT_FALSE(Edit<TdlgBranchElement>(*users_, false, [](TdlgBranchElement& dialog) {
    dialog.edtName->setText(QStringLiteral("changed"));
    // The element holds an alias by now, so a change of this box that got past Cancel would show
    // in the Aliases check below.
    dialog.fmeSummaries->chkAliases->click();
  }));
  EXPECT_EQ(users_->Name(), "Users by hits");
  EXPECT_EQ(users_->Aliases(), "Departments");
}

TEST_F(ElementDialogsTest, ADetailBelowUsersIsNotOfferedUsersUnlessTheyAreGrouped) {
  // Cancel keeps detail_ as it was for the second dialog, and the result of Edit does not matter
  // here; the expectations lie inside the script.
  Edit<TdlgDisplayElement>(*detail_, false, [&](TdlgDisplayElement& dialog) {
    EXPECT_FALSE(Offers(dialog, "Users"));
    EXPECT_TRUE(Offers(dialog, "Sites"));
  });
  // The alias is set on the parent, not on the detail. The next dialog must work out its offer
  // from the ancestors afresh to include Users.
  users_->SetAliases("Departments");
  Edit<TdlgDisplayElement>(
      *detail_, false, [&](TdlgDisplayElement& dialog) { EXPECT_TRUE(Offers(dialog, "Users")); });
}

TEST_F(ElementDialogsTest, ADetailKeepsItsItemsAndTheColumnsTicked) {
  // Filled in by the first script, because the column behind a list row is known only to the open
  // dialog, and then used after the dialog has closed and in the second edit.
  int32_t column = -1;
  EXPECT_TRUE(Edit<TdlgDisplayElement>(*detail_, true, [&](TdlgDisplayElement& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Detail Properties"));
    EXPECT_EQ(ShownPages(dialog, "detail"),
              (std::vector<std::string>{"tsGeneral", "tsAnalysis", "tsSelection", "tsOrder",
                                        "tsTable", "tsChart"}));
    dialog.pcTemplate->setCurrentWidget(dialog.tsChart);
    const std::vector<std::string> order = view_testing::TabOrder(*dialog.cboStyles);
    for (const char* name : {"cboStyles", "cboColumns", "chkView3D", "btnOk"}) {
      EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
    }
    // The box shows the bare number, without the "Show" of its entries, because 15 is not one of
    // them.
    EXPECT_EQ(ToStdString(dialog.cboKeep->currentText()), "15");
    EXPECT_EQ(dialog.fmeVersus->CurrentEntry(), 2);
    EXPECT_FALSE(dialog.fmeVersus->EntryEnabled(1));
    // Untick the second column row by the keyboard, then untick and tick
    // the chart: the choice stays.
    ASSERT_GT(dialog.vewTable->ItemCount(), 2);
    // List rows count captioned columns only, while Columns() has a flag for uncaptioned ones too,
    // so row 1 has to be translated before it can serve as an index.
    column = dialog.Ticks().ColumnOfRow(1);
    dialog.pcTemplate->setCurrentWidget(dialog.tsTable);
    dialog.vewTable->setFocus();
    dialog.vewTable->SetItemIndex(1);
    // Calls the list's handler directly with the row, which avoids depending on where the tick is
    // drawn.
    dialog.vewTable->OnStateClick(dialog.vewTable, 1);
    EXPECT_FALSE(dialog.Ticks().Columns()[column]);
    // Hiding and showing the chart page must not rebuild the ticks; a rebuild would tick the
    // column again and lose the user's choice.
    dialog.chkChart->click();
    EXPECT_FALSE(dialog.PageShown(dialog.tsChart));
    dialog.chkChart->click();
    EXPECT_TRUE(dialog.PageShown(dialog.tsChart));
    EXPECT_FALSE(dialog.Ticks().Columns()[column]) << "ticking a box keeps the user's ticks";
  }));
  EXPECT_EQ(detail_->Chart().Keep, 15) << "a Keep that is no entry stays";
  // Stops the test before the indexed reads below if fewer than three flags were saved.
  ASSERT_GT(detail_->Table().Columns().Count(), 2);
  EXPECT_TRUE(detail_->Table().Columns().GetBoolean(0));
  EXPECT_FALSE(detail_->Table().Columns().GetBoolean(column));

  EXPECT_TRUE(Edit<TdlgDisplayElement>(*detail_, true, [&](TdlgDisplayElement& dialog) {
    EXPECT_FALSE(dialog.Ticks().Columns()[column]) << "the table's ticks are loaded";
    // The number is read out of the typed text, so "Show 30" is saved as a Keep of 30.
    dialog.cboKeep->setEditText(QStringLiteral("Show 30"));
    dialog.cboStyles->setCurrentIndex(2);
    // Another summary starts from every captioned column again.
    dialog.fmeSummaries->cboSummaries->setCurrentIndex(
        dialog.fmeSummaries->cboSummaries->findText(QStringLiteral("Dates")));
    EXPECT_EQ(dialog.fmeSummaries->GetSummaryName(), "Dates");
    // The column unticked in the first edit has to be back as well. Going by rows leaves out
    // columns without a caption, which have no row and stay unticked.
    for (int32_t row = 0; row < dialog.Ticks().RowCount(); ++row) {
      EXPECT_TRUE(dialog.Ticks().Ticked(row)) << row;
    }
  }));
  EXPECT_EQ(detail_->Chart().Keep, 30);
  EXPECT_EQ(detail_->Chart().Style, 2);
  EXPECT_EQ(detail_->Summaries(), "Dates");
}

TEST_F(ElementDialogsTest, TheOverviewListAddsEditsAndDeletesByKey) {
  users_->Overview().Summaries().Add("Sites", "");
  EXPECT_TRUE(Edit<TdlgBranchElement>(*users_, true, [&](TdlgBranchElement& dialog) {
    TfmeSelectOverviews& frame = *dialog.fmeSelectOverviews;
    dialog.pcTemplate->setCurrentWidget(dialog.tsOverview);
    // The keys go to the list of the active window (a dialog shown by a
    // script stays active after it closes).
    const auto key = [&](Qt::Key pressed) {
      // The list must have the focus of an active window before the key is sent. The click is
      // handled before keyClick returns, so a script for a dialog that the key opens has to be
      // queued beforehand.
      dialog.activateWindow();
      QApplication::setActiveWindow(&dialog);
      frame.vewOverviews->setFocus();
      QTest::keyClick(frame.vewOverviews, pressed);
    };
    // Insert: "Summaries & Aliases" opens on the first summary offered.
    std::string preset;
    // The outer script is still running at this point; this one waits for the next dialog, which
    // the Insert key opens on top of the current one.
    PushModalScript([&](QDialog& shown) {
      auto& summaries = dynamic_cast<TdlgSummaries&>(shown);
      preset = summaries.GetSummaryName();
      EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
      view_testing::SaveScreenshot(shown, "templates", "summaries-aliases", QSize());
      summaries.fmeSummaries->cboSummaries->setCurrentIndex(
          summaries.fmeSummaries->cboSummaries->findText(QStringLiteral("Sessions")));
      shown.accept();
    });
    key(Qt::Key_Insert);
    // The preset is compared out here because the nested dialog has closed by now, while the
    // manager of the outer one is still at hand.
    EXPECT_EQ(preset, dialog.OverviewManager().Offered().GetDrilldown(0)->GetName());
    ASSERT_EQ(frame.Overviews().Count(), 2);
    // The new pair goes behind the existing Sites, and a pair without an alias has the bare
    // summary name as its caption.
    EXPECT_EQ(frame.Overviews().GetCaption(1), "Sessions");
    EXPECT_EQ(frame.vewOverviews->ItemCount(), 2);
    view_testing::SaveScreenshot(dialog, "templates", "drilldown-overview-list", QSize());
    // F2 edits the focused pair.
    frame.vewOverviews->SetItemIndex(0);
    PushModalScript([&](QDialog& shown) {
      auto& summaries = dynamic_cast<TdlgSummaries&>(shown);
      // F2 has to open the dialog on the focused pair, not on the first summary offered as Insert
      // does.
      EXPECT_EQ(summaries.GetSummaryName(), "Sites");
      summaries.fmeSummaries->cboSummaries->setCurrentIndex(
          summaries.fmeSummaries->cboSummaries->findText(QStringLiteral("Dates")));
      shown.accept();
    });
    key(Qt::Key_F2);
    EXPECT_EQ(frame.Overviews().GetKey(0), "Dates");
    // Del deletes the selected pairs without a question.
    frame.vewOverviews->SetItemIndex(1);
    // Row 1 is the Sessions pair added above, so the pair at 0, changed from Sites to Dates, is
    // what remains.
    key(Qt::Key_Delete);
    EXPECT_EQ(frame.Overviews().Count(), 1);
    EXPECT_TRUE(ui_.boxes.empty());
  }));
  ASSERT_EQ(users_->Overview().Summaries().Count(), 1);
  EXPECT_EQ(users_->Overview().Summaries().GetKey(0), "Dates");
}

}  // namespace
