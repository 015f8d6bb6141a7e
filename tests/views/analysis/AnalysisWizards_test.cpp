// The analysis wizard walked offscreen over fixture storages, styles and
// saved analyses: each road through its pages, what Finish writes to the
// task and the saved analyses and what Cancel leaves, deleting saved
// analyses, the storages reloaded from their files, and the filter-only
// mode. A picture of every page of both modes.

#include "views/analysis/AnalysisWizards.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Criteria.h"
#include "model/selection/CriterionKinds.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "model/summaries/Drilldowns.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/templates/Styles.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "views/analysis/StyleFrames.h"
#include "views/drilldowns/DrilldownFrames.h"
#include "views/filters/CriteriaFrames.h"
#include "views/filters/CriterionFrames.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/filters/FrameTimes.h"
#include "controls/TwinClocks.h"
#include "views/import/StorageFrames.h"
#include "views/import/StorageSelections.h"

namespace {

// Drives a real wizard over two storage files and two saved analyses, by direct calls, by mouse
// clicks and, for modal runs, by a script pushed before Execute. The fixture owns the data and
// hands the wizard pointers, so it is declared before the wizards that use it. Choices stay in the
// wizard until Finish and AfterExecute carry them to the task, which is why the task is compared
// before and after; deleting a saved analysis changes the shared list at once. This size serves
// both the window and its pictures, so they show the same layout.
constexpr QSize kWizardSize(503, 385);

// Gives an empty text when no page is current, so a comparison fails with a readable message and
// nothing is read through a null pointer.
std::string PageName(const TwizSummaries& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

std::vector<std::string> TaskStorages(const TDrilldownTask& task) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < task.StorageNames().Count(); ++i)
    names.push_back(task.StorageNames().GetName(i)->Name());
  return names;
}

// Reads the ticks from the storages page and not from the task, so it shows what is chosen before
// Finish has written anything.
std::vector<std::string> SelectedEntries(TwizSummaries& wizard) {
  std::vector<std::string> names;
  TStorageSelection& selection = wizard.fmeStorages->Selection();
  for (int32_t i = 0; i < selection.Count(); ++i)
    if (selection.Entry(i)->Selected()) names.push_back(selection.Entry(i)->Name());
  return names;
}

// A click on the tick of drilldown `row` on "Custom Analysis".
void ClickDrilldownState(TwizSummaries& wizard, int32_t row) {
  // Goes straight to the list's handler, so the row need not be scrolled into view. A second call
  // on the same row takes the tick off again.
  TQelView* list = wizard.fmeDrilldowns->vewDrilldowns;
  list->OnStateClick(list, row);
}

// The index in the style list also serves as the row on the page. The "Saved Analyses" row is no
// style and is found through SavedRow.
int32_t RowOfStyle(const TwizSummaries& wizard, const std::string& name) {
  return wizard.fmeStyles->Styles()->IndexOfName(name);
}

// BeforeExecute and AfterExecute are the wizard's own steps around its run.
class TOpenWizard : public TwizSummaries {
 public:
  using TwizSummaries::AfterExecute;
  using TwizSummaries::BeforeExecute;
};

TOpenWizard& Open(TwizSummaries& wizard) { return static_cast<TOpenWizard&>(wizard); }

// Starts the task and the saved analyses far apart: "Current" has Proxy and style 0, while
// "Weekly" and "Monthly" have Mail and style 1. Taking a saved analysis over therefore shows in
// the name, the storages and the style alike. Each test makes its own fixture, so files and
// deletions do not carry over.
struct AnalysisWizardFixture {
  AnalysisWizardFixture() {
    RegisterAllClasses();
    // The styles are read from the module by index below, so it is reset first.
    drilldowns->Reset();
    proxy = storages.Make("Proxy", 5);
    mail = storages.Make("Mail", 7);
    // Their files hold the hits too, as after an import.
    for (TStorage* storage : {proxy, mail}) {
      // Gives both storages the days 1 to 3 June 2024, so the page for choosing single days has
      // something to list.
      for (int day = 1; day <= 3; ++day)
        storage->Periods()->AddSize(static_cast<int32_t>(DateEncode(2024, 6, day)), 4096);
      // The reload tests lean on this saved copy: Proxy set to 99 hits in memory is back at 5 once
      // its file is read.
      storage->Open();
      storage->Save();
      storage->Close();
    }
    task->StorageNames().AddNew(proxy->Path(), false);
    task->Style().Assign(drilldowns->Styles().GetStyle(0));
    task->Name = "Current";
    // The order counts, as tests pick by row: "Weekly" is row 0 and "Monthly" row 1.
    for (const char* name : {"Weekly", "Monthly"}) {
      TDrilldownTask* kept = saved->Force(name);
      kept->StorageNames().AddNew(mail->Path(), false);
      kept->Style().Assign(drilldowns->Styles().GetStyle(1));
    }
  }
  // Sets the mode before the wizard initialises and the data after it. The storages come last,
  // when the task whose names decide their preselection is already in place.
  TLifePtr<TwizSummaries> Make(bool filter_only = false) {
    TLifePtr<TwizSummaries> wizard(new TwizSummaries());
    wizard->FilterOnly = filter_only;
    wizard->RunInitialise();
    wizard->Drilldowns = &drilldowns->Drilldowns();
    wizard->SetTask(task.get());
    wizard->SetStyles(&drilldowns->Styles());
    wizard->SetSavedAnalyses(saved.get());
    wizard->SetStorages(&storages.Storages());
    wizard->resize(kWizardSize);
    return wizard;
  }
  // Opens the wizard without a modal loop, so a test can call its steps one by one. Such a test
  // must also call AfterExecute after Finish if it wants the task written; Execute is used where
  // the whole modal run matters.
  void Begin(TwizSummaries& wizard) {
    Open(wizard).BeforeExecute();
    wizard.show();
    wizard.Start();
  }
  // Through the task's style to "Storages", with every storage selected.
  void AtAllStorages(TwizSummaries& wizard) {
    Begin(wizard);
    // The first step reaches the styles, where the task's style is already chosen. That style is
    // not the custom one, so the second step passes over the drilldowns.
    wizard.Next();
    wizard.Next();
    // A failed ASSERT leaves this helper and not the test that called it.
    ASSERT_EQ(PageName(wizard), "pgStorages");
    // The task names Proxy alone, so Mail has to be added by the button.
    wizard.fmeStorages->btnAllClick();
  }
  // Also checks that the page's controls have names. Both checks are EXPECTs, so a failed picture
  // does not end the walk.
  void Shot(TwizSummaries& wizard, const std::string& name) {
    EXPECT_EQ(view_testing::UnnamedControls(wizard), std::vector<std::string>{}) << name;
    EXPECT_FALSE(view_testing::SaveScreenshot(wizard, "summaries", name, kWizardSize).empty());
  }

  // Message boxes end up in its list, where the tests read their number and text.
  support_testing::TRecordingUiServices ui;
  import_view_testing::TTestStorages storages;
  TRef<TDrilldownModule> drilldowns = MakeRef<TDrilldownModule>();
  TRef<TDrilldownTask> task = MakeRef<TDrilldownTask>();
  TRef<TDrilldownTasks> saved = MakeRef<TDrilldownTasks>();
  // Borrowed from the storages above; nothing here deletes them.
  TStorage* proxy = nullptr;
  TStorage* mail = nullptr;
};

// One long walk in which each block starts from the state the one before left, so the steps cannot
// be reordered.
TEST(AnalysisWizard, CustomAnalysisWalkSavesTheAnalysisOnFinish) {
  // Fixes the locale for the length of the test, so texts and pictures do not follow the machine's
  // settings.
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  AnalysisWizardFixture f;
  auto wizard = f.Make();
  TwizSummaries& w = *wizard;
  f.Begin(w);
  EXPECT_EQ(w.GetTitle(), "Analysis Wizard");
  f.Shot(w, "AnalysisWizardFirst");
  w.Next();
  ASSERT_EQ(PageName(w), "pgStyles");
  // The task's style is chosen.
  EXPECT_EQ(w.fmeStyles->Chosen(), 0);
  f.Shot(w, "AnalysisWizardStyles");
  w.fmeStyles->vewStylesSelect(RowOfStyle(w, "Custom Analysis"));
  w.Next();
  ASSERT_EQ(PageName(w), "pgDrilldowns");
  // The task's style is not the custom one, whose summaries start empty:
  // none ticked keeps the user here.
  const TDrilldowns& offered = f.drilldowns->Drilldowns();
  EXPECT_FALSE(w.btnNext->isEnabled());
  // The drilldowns frame: each summary with its picture and description.
  TQelView& list = *w.fmeDrilldowns->vewDrilldowns;
  // The list has one row per drilldown in the module's order, so a row number can be used as an
  // index into the offered drilldowns.
  ASSERT_EQ(list.ItemCount(), offered.Count());
  for (int32_t row : {0, 1}) {
    const TDrilldown& drilldown = *offered.GetDrilldown(row);
    const TQelItem& item = list.GetItem(row);
    EXPECT_EQ(item.Image, drilldown.ImageIndex());
    // Captions are markup, so the expected names and descriptions are encoded before the
    // comparison.
    EXPECT_EQ(item.Captions()->GetString(0), EncodeHTML(drilldown.GetName()));
    EXPECT_EQ(item.Captions()->GetString(1), EncodeHTML(drilldown.GetDescription()));
  }
  ClickDrilldownState(w, 0);
  ClickDrilldownState(w, 1);
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_EQ(list.GetItem(1).State, 1);
  // Taking off both ticks must close Next again, which shows that the button follows the current
  // ticks and not merely the first click.
  ClickDrilldownState(w, 1);
  ClickDrilldownState(w, 0);
  EXPECT_FALSE(w.btnNext->isEnabled());
  // Ticked once more for the rest of the walk; after Finish the task's style must hold exactly
  // these two.
  ClickDrilldownState(w, 0);
  ClickDrilldownState(w, 1);
  f.Shot(w, "AnalysisWizardCustom");
  w.Next();
  ASSERT_EQ(PageName(w), "pgStorages");
  EXPECT_EQ(SelectedEntries(w), std::vector<std::string>{f.proxy->Path()});
  f.Shot(w, "AnalysisWizardStorages");
  // Nothing selected: the message, and the page stays.
  w.fmeStorages->btnClearClick();
  EXPECT_FALSE(w.btnNext->isEnabled());
  // The call gets past the disabled button, so this tests the check inside Next itself: one
  // message, and no change of page.
  w.Next();
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].message, "You need to select at least one storage to continue.");
  EXPECT_EQ(PageName(w), "pgStorages");
  w.fmeStorages->btnAllClick();
  w.Next();
  ASSERT_EQ(PageName(w), "pgSelection");
  f.Shot(w, "AnalysisWizardSelection");
  // No filter was ticked on this page, so the filter pages are passed over and the last page
  // follows at once.
  w.Next();
  ASSERT_EQ(w.Current(), w.pgLast);
  const std::string summary = w.lblSummary->Caption().toStdString();
  // Two storages appear as a number, and with no filter chosen the summary ends there.
  EXPECT_EQ(summary, "<b>Custom Analysis.</b><br><br>Storages: <b>2</b>");
  // The Finish rule: a name as typed, unlike every saved one.
  EXPECT_TRUE(w.btnFinish->isEnabled());
  // A real click near the left edge, half way down, so that the box's own mouse handling runs, as
  // it would for a user.
  QTest::mouseClick(w.chkSaveAnalysis, Qt::LeftButton, {},
                    QPoint(6, w.chkSaveAnalysis->height() / 2));
  EXPECT_TRUE(w.edtSaveAnalysis->isEnabled());
  // Ticking the box makes a name necessary, and the field is still empty.
  EXPECT_FALSE(w.btnFinish->isEnabled());
  w.edtSaveAnalysis->setText(QStringLiteral("Weekly"));
  EXPECT_FALSE(w.btnFinish->isEnabled());
  w.edtSaveAnalysis->setText(QStringLiteral("   "));
  EXPECT_FALSE(w.btnFinish->isEnabled());
  w.edtSaveAnalysis->setText(QStringLiteral("weekly"));
  EXPECT_TRUE(w.btnFinish->isEnabled());
  f.Shot(w, "AnalysisWizardLast");
  // Nothing reached the task yet.
  EXPECT_EQ(TaskStorages(*f.task), std::vector<std::string>{f.proxy->Path()});
  EXPECT_NE(f.task->Style().Name(), "Custom Analysis");

  // The wizard was opened without Execute, so both closing steps are called by hand. The checks on
  // the task come after the second.
  w.Finish();
  Open(w).AfterExecute();
  EXPECT_EQ(f.task->Style().Name(), "Custom Analysis");
  EXPECT_EQ(f.task->Style().Count(), 2);
  EXPECT_TRUE(f.task->Style().Exists(offered.GetDrilldown(0)->GetName()));
  EXPECT_EQ(TaskStorages(*f.task).size(), 2u);
  // Two analyses were there before, so the new one is third, at index 2. "weekly" stands beside
  // "Weekly" because case tells them apart.
  ASSERT_EQ(f.saved->Count(), 3);
  EXPECT_EQ(f.saved->GetTask(2)->Name, "weekly");
  EXPECT_EQ(f.saved->GetTask(2)->Style().Name(), "Custom Analysis");
  EXPECT_TRUE(w.StartAnalysis());
  // The drilldown module's own styles are left alone.
  const TStyle& custom = *f.drilldowns->Styles().GetStyle(
      f.drilldowns->Styles().IndexOfName("Custom Analysis"));
  // The ticked drilldowns went into the task's own style. Had they gone into the module's, each
  // later custom analysis would start with them.
  EXPECT_EQ(custom.Count(), 0);

  // The next run starts from the task's own custom summaries.
  auto next = f.Make();
  f.Begin(*next);
  next->Next();
  EXPECT_EQ(next->fmeStyles->Chosen(), RowOfStyle(*next, "Custom Analysis"));
  next->Next();
  ASSERT_EQ(PageName(*next), "pgDrilldowns");
  EXPECT_TRUE(next->btnNext->isEnabled());
  // Two clicks take off the two ticks the task brought along. That Next closes proves that these
  // rows, and no others, were ticked at the start.
  ClickDrilldownState(*next, 0);
  ClickDrilldownState(*next, 1);
  EXPECT_FALSE(next->btnNext->isEnabled());
}

TEST(AnalysisWizard, SavedAnalysisSkipsToTheLastPageAndCancelLeavesTheTask) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  AnalysisWizardFixture f;
  // The whole task as XML, so a change to any stored part would show and not just one to the name
  // or storages.
  const std::string before = XmlOf(*f.task);
  auto wizard = f.Make();
  TwizSummaries& w = *wizard;
  // The script is pushed before Execute because Execute does not return until the dialog has
  // closed. It must therefore end by pressing Cancel or Finish itself.
  PushModalScript([&](QDialog&) {
    w.Next();
    const int32_t saved_row = w.fmeStyles->SavedRow();
    w.fmeStyles->vewStylesSelect(saved_row);
    EXPECT_TRUE(w.fmeStyles->IsSavedChosen());
    w.Next();
    ASSERT_EQ(PageName(w), "pgSavedAnalyses");
    // An analysis that is already saved is not offered for saving again.
    EXPECT_FALSE(w.chkSaveAnalysis->isEnabled());
    w.vewSavedAnalysesSelect(1);
    f.Shot(w, "AnalysisWizardSavedAnalyses");
    w.Next();
    ASSERT_EQ(PageName(w), "pgStorages");
    // The saved analysis' storages are shown.
    EXPECT_EQ(SelectedEntries(w), std::vector<std::string>{f.mail->Path()});
    w.Next();
    // After a saved analysis the storages lead directly to the last page, without the filter
    // selection.
    ASSERT_EQ(w.Current(), w.pgLast);
    EXPECT_FALSE(w.chkSaveAnalysis->isEnabled());
    // Finish needs no name here, since the save box cannot be ticked.
    EXPECT_TRUE(w.btnFinish->isEnabled());
    // Back follows the road taken, so it returns to the storages and not to the filter selection,
    // which was not visited.
    w.Back();
    EXPECT_EQ(PageName(w), "pgStorages");
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(w.Execute());
  EXPECT_EQ(XmlOf(*f.task), before);
  EXPECT_EQ(f.saved->Count(), 2);

  // Finishing the same road takes the saved analysis over.
  auto again = f.Make();
  PushModalScript([&](QDialog&) {
    again->Next();
    again->fmeStyles->vewStylesSelect(again->fmeStyles->SavedRow());
    again->Next();
    again->vewSavedAnalysesSelect(1);
    // This step takes over "Monthly" and shows its storages; the next one goes on to the last
    // page.
    again->Next();
    again->Next();
    ASSERT_EQ(again->Current(), again->pgLast);
    QTest::mouseClick(again->btnFinish, Qt::LeftButton);
  });
  EXPECT_TRUE(again->Execute());
  // The name comes over too, so the task is no longer called "Current".
  EXPECT_EQ(f.task->Name, "Monthly");
  EXPECT_EQ(TaskStorages(*f.task), std::vector<std::string>{f.mail->Path()});
  EXPECT_EQ(f.task->Style().Name(), f.drilldowns->Styles().GetStyle(1)->Name());
}

TEST(AnalysisWizard, DeletedSavedAnalysesStayDeletedEvenOnCancel) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  AnalysisWizardFixture f;
  auto wizard = f.Make();
  TwizSummaries& w = *wizard;
  PushModalScript([&](QDialog&) {
    w.Next();
    w.fmeStyles->vewStylesSelect(w.fmeStyles->SavedRow());
    w.Next();
    w.vewSavedAnalysesSelect(1);
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);
    // Row 1 of two was deleted. One row is left, so the choice moves up to 0 and the second click
    // has a row to delete.
    EXPECT_EQ(w.ChosenSaved(), 0);
    EXPECT_TRUE(f.ui.boxes.empty());
    QTest::mouseClick(w.btnDelete, Qt::LeftButton);
    // The box belongs to the last deletion; the first left a row and said nothing.
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].message,
              "There are no more Saved Analyses. Please go back and select a different Analysis");
    EXPECT_FALSE(w.btnNext->isEnabled());
    EXPECT_FALSE(w.btnDelete->isEnabled());
    f.Shot(w, "AnalysisWizardSavedAnalysesEmpty");
    // The styles' "Saved Analyses" row can no longer be chosen.
    w.Back();
    ASSERT_EQ(PageName(w), "pgStyles");
    // With no saved analysis left, the choice falls back to the task's own style in row 0.
    EXPECT_EQ(w.fmeStyles->Chosen(), 0);
    w.fmeStyles->vewStylesSelect(w.fmeStyles->SavedRow());
    EXPECT_FALSE(w.fmeStyles->IsSavedChosen());
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
  });
  EXPECT_FALSE(w.Execute());
  // Cancel does not bring the analyses back, because each click on Delete changed the shared list
  // directly.
  EXPECT_EQ(f.saved->Count(), 0);
}

TEST(AnalysisWizard, GoingOnFromStoragesReloadsThemAndRecreatesAMissingFile) {
  AnalysisWizardFixture f;
  // The open storage holds what the file does not: the reload reads the file.
  f.proxy->Inputs()->GetInput(0)->SetHits(99);
  // The file goes while the storage stays in the list, so the wizard still offers Mail and meets
  // the gap when it reloads.
  std::filesystem::remove(f.mail->Path());
  auto wizard = f.Make();
  TwizSummaries& w = *wizard;
  f.AtAllStorages(w);
  ASSERT_EQ(w.SelectedStorages().size(), 2u);
  w.Next();
  ASSERT_EQ(PageName(w), "pgSelection");
  // 5 is the number in the file; 99 would mean that the storage in memory had been kept.
  EXPECT_EQ(f.proxy->GetHits(), 5u);
  // Kept as the storages dock does: the missing file is an empty storage.
  EXPECT_TRUE(std::filesystem::exists(f.mail->Path()));
  EXPECT_TRUE(f.mail->IsEmpty());
  // The missing file is no reason for a message; the walk goes on with an empty Mail.
  EXPECT_EQ(f.ui.boxes.size(), 0u);
}

TEST(AnalysisWizard, StopEndsTheReloadAndKeepsTheUserOnTheStorages) {
  AnalysisWizardFixture f;
  // Marks Mail in memory, where its file says 7, so the number tells later whether it was
  // reloaded.
  f.mail->Inputs()->GetInput(0)->SetHits(99);
  auto wizard = f.Make();
  TwizSummaries& w = *wizard;
  f.AtAllStorages(w);
  // The test depends on this order: were Mail loaded first, it would be reloaded before the worker
  // came to the held storage.
  ASSERT_EQ(w.SelectedStorages().front(), f.proxy);
  // Proxy, the task's and so listed first, is held in use: the worker waits
  // there until the user has pressed Stop (a moment after the window shows,
  // once the work runs).
  auto held = std::make_unique<std::unique_lock<std::mutex>>(f.proxy->Use());
  // The watch must be in place before Next, which runs the loading. The lock sits in a unique_ptr
  // so that the callback can let it go, and it does so after the click: released earlier, the
  // worker could be through both storages before Stop was pressed.
  view_testing::TWorkProgressWatch watch([&](TdlgWorkProgress& dialog) {
    EXPECT_EQ(dialog.lblStatus->text().toStdString(), "Loading the selected storages ...");
    EXPECT_TRUE(dialog.btnStop->isEnabled());
    QTest::mouseClick(dialog.btnStop, Qt::LeftButton);
    held.reset();
  }, 50);
  w.Next();
  EXPECT_TRUE(watch.Seen());
  EXPECT_EQ(PageName(w), "pgStorages");
  // Proxy was reloaded before the stop was seen; Mail was not.
  EXPECT_EQ(f.proxy->GetHits(), 5u);
  EXPECT_EQ(f.mail->GetHits(), 99u);
}

TEST(AnalysisWizard, FilterOnlyModeGoesStraightToTheFilters) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  AnalysisWizardFixture f;
  auto wizard = f.Make(true);
  TwizSummaries& w = *wizard;
  f.Begin(w);
  EXPECT_EQ(w.GetTitle(), "Filters");
  EXPECT_EQ(w.pgFirst->Title(), "Welcome to the Filter Wizard");
  f.Shot(w, "FilterWizardFirst");
  // One step leads from the first page to the filter selection; styles and storages are passed
  // over, and the task's own storages stay in use.
  w.Next();
  ASSERT_EQ(PageName(w), "pgSelection");
  // Every filter page once: the chosen days come from the selected storages.
  for (TQelCheckBox* box : {w.chkDates, w.chkTimes, w.chkAdvanced}) box->SetChecked(true);
  f.Shot(w, "FilterWizardSelection");
  w.Next();
  ASSERT_EQ(PageName(w), "pgPeriods");
  // Custom dates add a page: without them "Select Dates" would not follow the periods.
  w.cbxDateCustom->SetChecked(true);
  w.pgPeriods->Refresh();
  f.Shot(w, "FilterWizardPeriods");
  w.Next();
  ASSERT_EQ(PageName(w), "pgDates");
  w.fmeDates->btnSelectAll->trigger();
  f.Shot(w, "FilterWizardDates");
  w.Next();
  ASSERT_EQ(PageName(w), "pgTimes");
  // As parts of a day, 0.375 is 09:00 and 0.75 is 18:00. The range is added from code, so the
  // change handler is called by hand on the next line.
  w.fmeTimes->tcTimes->AddRange(0.375, 0.75);
  w.fmeTimes->tcTimesChange();
  f.Shot(w, "FilterWizardTimes");
  w.Next();
  ASSERT_EQ(PageName(w), "pgFilters");
  TCriteria& criteria = w.fmeCriteria->Criteria();
  // Found by its class, so the test does not depend on the order of the criteria. Enabling it is
  // what brings up the page for its values.
  criteria.GetCriterion(criteria.IndexOfClass(TProtocolsCriterion::ClassInfo()))->SetEnabled(true);
  w.pgFilters->Refresh();
  f.Shot(w, "FilterWizardFilters");
  w.Next();
  ASSERT_EQ(PageName(w), "pgCriterion");
  w.fmeCriterion->Editor().AddValue("http");
  w.fmeCriterion->UpdateControls();
  w.pgCriterion->Refresh();
  f.Shot(w, "FilterWizardCriteria");
  w.Next();
  ASSERT_EQ(w.Current(), w.pgLast);
  EXPECT_EQ(w.pgLast->Title(), "Completing the Filter Wizard");
  const std::string summary = w.lblSummary->Caption().toStdString();
  // The summary also holds date and time texts, so the test looks for the two parts it is about
  // and prints the whole text on failure.
  EXPECT_NE(summary.find("Storage: <b>Proxy</b>"), std::string::npos) << summary;
  EXPECT_NE(summary.find("Custom filters: <b>Protocols.</b>"), std::string::npos) << summary;
  f.Shot(w, "FilterWizardLast");
  // The last page is reached by the keyboard: the boxes and the name.
  const std::vector<std::string> order = view_testing::TabOrder(*w.chkAnalysis);
  for (const char* name : {"chkAnalysis", "chkSaveAnalysis"})
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
  w.Back();
  EXPECT_EQ(PageName(w), "pgCriterion");
  // Back from the custom days returns to "Select Dates".
  w.Back();
  // Three steps from the criterion: filters, times, then the chosen days.
  w.Back();
  w.Back();
  ASSERT_EQ(PageName(w), "pgDates");
  w.Back();
  EXPECT_EQ(PageName(w), "pgPeriods");
}

}  // namespace
