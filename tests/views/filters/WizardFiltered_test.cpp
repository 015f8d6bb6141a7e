// The filtered wizard base walked offscreen through a test wizard with an
// output page: the pages each choice leads to, the refusals with their
// messages, one "Criteria" visit per enabled criterion, Back from the
// output page, and what Finish and Cancel leave in the task.

#include "views/filters/WizardFiltered.h"

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/TwinClocks.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"
#include "foundation/widgets/HTMLLabel.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Criteria.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/Storages.h"
#include "reports/tasks/Tasks.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/filters/CriteriaFrames.h"
#include "views/filters/CriterionFrames.h"
#include "views/filters/FrameAbsolute.h"
#include "views/filters/FrameCheckboxDays.h"
#include "views/filters/FrameRelative.h"
#include "views/filters/FrameSelectPeriods.h"
#include "views/filters/FrameTimes.h"

namespace {

// A wizard of its own pages around the filter pages: the first page leads
// to "Selection", an output page follows the filter pages.
class TTestFilteredWizard final : public TwizFiltered {
 public:
  using TwizFiltered::AfterExecute;
  using TwizFiltered::BeforeExecute;
  using TwizFiltered::TwizFiltered;

  // Null until Initialise builds the page, so nothing may lead to it before that.
  TVorInnerPage* pgOutput = nullptr;
  // The storages whose days "Custom Date Selection" offers.
  std::vector<TStorage*> storages;

 protected:
  // As the real wizards do: the chosen days come after "Select Dates".
  void pgPeriodsNext() override {
    // The base runs first because it settles NextPage, which the lines below test and may replace.
    TwizFiltered::pgPeriodsNext();
    // A null NextPage means that the base refused the step, and it has to stay null or the wizard
    // would move on from a bad choice. Without "Custom Date Selection" the base's own next page
    // stands.
    if (!pgPeriods->NextPage || !cbxDateCustom->isChecked()) return;
    pgPeriods->NextPage = pgDates;
    // Emptying the frame before adding keeps a second pass, after Back and Next, from listing the
    // same storages twice.
    fmeDates->ClearStorages();
    for (TStorage* storage : storages) fmeDates->AddStorage(storage);
    fmeDates->LoadPeriods();
  }
  // The whole chain is first page, "Selection", the filter pages that were ticked, output page,
  // last page. The base links the filter pages among themselves and leaves them through
  // OutputPage, so only the two ends are set here.
  void Initialise() override {
    pgOutput = new TVorInnerPage(pnlPages);
    // PageName reports this object name, and the tests compare against it.
    pgOutput->setObjectName(QStringLiteral("pgOutput"));
    pgOutput->SetTitle("Output");
    TwizFiltered::Initialise();
    pgFirst->SetTitle("Welcome to the Test Wizard");
    pgFirst->NextPage = pgSelection;
    pgOutput->NextPage = pgLast;
    OutputPage = pgOutput;
  }
  // The last page shows this text in lblSummary, mark-up included.
  std::string GetSummaryText() override { return "<b>Ready</b> to run."; }
};

// A click on the box's tick, where a person aims.
void Tick(QAbstractButton* box) {
  // With no position QTest clicks the middle of the widget, which on a wide box is far from the
  // tick. Six pixels from the left edge at half the height hits the tick at any width.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// The empty string for a wizard without a current page makes a comparison fail with a readable
// value instead of a crash.
std::string PageName(const TwizFiltered& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

// The cast gives null both for no page and for a page of another type, and either one yields an
// empty title.
std::string Title(const TwizFiltered& wizard) {
  auto* page = dynamic_cast<TVorInnerPage*>(wizard.Current());
  return page ? page->Title() : "";
}

// Ticks the criteria of these kinds on, without values (as a task may hold
// them), and refreshes the page as the list's change does.
void EnableCriteria(TwizFiltered& wizard, const std::vector<const TAdvClassInfo*>& kinds) {
  // These are the wizard's own criteria, not the task's. Each kind must already be in the list,
  // which holds after Begin has filled it with all the kinds.
  TCriteria& criteria = wizard.fmeCriteria->Criteria();
  for (const TAdvClassInfo* kind : kinds)
    criteria.GetCriterion(criteria.IndexOfClass(*kind))->SetEnabled(true);
  // SetEnabled changes the model behind the list's back, so the page has to be told before btnNext
  // reflects the new state.
  wizard.pgFilters->Refresh();
}

// Puts the value straight into the current criterion's editor, past its input controls. The frame
// and then the page are refreshed afterwards, since btnNext depends on whether the criterion has a
// value. It works only while "pgCriterion" is the current page.
void AddValue(TwizFiltered& wizard, const std::string& value) {
  wizard.fmeCriterion->Editor().AddValue(value);
  wizard.fmeCriterion->UpdateControls();
  wizard.Current()->Refresh();
}

// Holds what a wizard needs to run. Members are destroyed in reverse order, so the wizard goes
// before the task it points to, and the recorder of message boxes is in place before the wizard is
// built and outlives it.
struct WizardFixture {
  WizardFixture() : task(MakeRef<TFilteredTask>()) {
    wizard = CreateInitialised<TTestFilteredWizard>();
    // A plain pointer; the fixture's own reference keeps the task alive.
    wizard->Task = task.get();
    wizard->resize(503, 350);
  }
  // Opens the wizard without a modal loop, so a test can call Next and Back directly. Nothing
  // writes the pages back to the task on this path until the test calls AfterExecute itself.
  void Begin() {
    wizard->BeforeExecute();
    wizard->show();
    wizard->Start();
  }
  support_testing::TRecordingUiServices ui;
  TRef<TFilteredTask> task;
  TLifePtr<TTestFilteredWizard> wizard;
};

TEST(FilteredWizard, ATaskWithoutFiltersGoesStraightToTheOutputAndGetsEveryKind) {
  WizardFixture f;
  f.Begin();
  // The wizard offers all 26 kinds although the task has none, so it works on a list of its own.
  EXPECT_EQ(f.wizard->fmeCriteria->Criteria().GetCount(), 26);
  // The task itself keeps no criterion until Finish.
  EXPECT_EQ(f.task->Filters().Criteria().GetCount(), 0);
  EXPECT_FALSE(f.wizard->chkDates->isChecked());
  EXPECT_FALSE(f.wizard->chkTimes->isChecked());
  EXPECT_FALSE(f.wizard->chkAdvanced->isChecked());
  f.wizard->Next();
  EXPECT_EQ(PageName(*f.wizard), "pgSelection");
  // With none of the three boxes ticked there is no filter page to visit, and "pgSelection" leads
  // directly to the output page.
  f.wizard->Next();
  EXPECT_EQ(PageName(*f.wizard), "pgOutput");
  f.wizard->Back();
  EXPECT_EQ(PageName(*f.wizard), "pgSelection");
}

TEST(FilteredWizard, WalksEveryFilterPageWithItsChecksAndCriteriaVisits) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  WizardFixture f;
  f.Begin();
  // The pages and frames are reached through the base type; only AfterExecute below needs the test
  // class, which makes it public.
  TwizFiltered& w = *f.wizard;
  const auto shot = [&](const char* name) {
    EXPECT_FALSE(view_testing::SaveScreenshot(w, "filters", name, QSize(503, 350)).empty());
  };
  w.Next();
  Tick(w.chkDates);
  Tick(w.chkTimes);
  // The third box is set with the keyboard, so that both ways of ticking are covered.
  w.chkAdvanced->setFocus();
  QTest::keyClick(w.chkAdvanced, Qt::Key_Space);
  EXPECT_EQ(view_testing::UnnamedControls(*w.pgSelection), std::vector<std::string>{});
  shot("WizardSelection");
  w.Next();
  ASSERT_EQ(PageName(w), "pgPeriods");
  // The range pickers start at today; nothing ticked keeps Next off.
  EXPECT_EQ(w.fmeAbsolute->FromDay(), DateDay(DateNow()));
  EXPECT_FALSE(w.btnNext->isEnabled());
  // "Show past" with 0 periods is refused until the current one is included.
  Tick(w.cbxDateRelative);
  w.fmeRelative->edtLast->setText(QStringLiteral("0"));
  EXPECT_FALSE(w.btnNext->isEnabled());
  // Next is called directly, past the disabled button, so that the page's own check runs and shows
  // its message.
  w.Next();
  ASSERT_EQ(f.ui.boxes.size(), 1u);
  EXPECT_EQ(f.ui.boxes[0].message, "You need to make a valid relative date selection to continue.");
  EXPECT_EQ(PageName(w), "pgPeriods");
  // Zero past periods together with the current one is a valid selection, so this one tick turns
  // Next on.
  Tick(w.fmeRelative->chkNow);
  EXPECT_TRUE(w.btnNext->isEnabled());
  // The custom days stand alone; "Start date" and "Show past" exclude each other.
  Tick(w.cbxDateAbsolute);
  EXPECT_FALSE(w.cbxDateRelative->isChecked());
  EXPECT_TRUE(w.fmeAbsolute->isEnabled());
  EXPECT_FALSE(w.fmeRelative->isEnabled());
  Tick(w.cbxDateDaysOfWeek);
  // Days of the week combine with a date range, unlike "Show past", which the range had unticked.
  EXPECT_TRUE(w.cbxDateAbsolute->isChecked());
  Tick(w.fmeWeekDays->cbxWeekend);
  // The pickers follow each other.
  w.fmeAbsolute->dpTo->setDate(QDate(2024, 5, 1));
  // The start stood at today, later than the new end, so it is pulled back to 1 May.
  EXPECT_EQ(w.fmeAbsolute->dpFrom->date(), QDate(2024, 5, 1));
  // Now the start passes the end, 10 May against 1 May, and pushes the end along. Moving the end
  // on to 31 May afterwards leaves the start alone, which gives the range 10 to 31 May checked
  // after AfterExecute.
  w.fmeAbsolute->dpFrom->setDate(QDate(2024, 5, 10));
  EXPECT_EQ(w.fmeAbsolute->dpTo->date(), QDate(2024, 5, 10));
  w.fmeAbsolute->dpTo->setDate(QDate(2024, 5, 31));
  EXPECT_EQ(view_testing::UnnamedControls(*w.pgPeriods), std::vector<std::string>{});
  shot("WizardSelectDates");
  w.Next();
  ASSERT_EQ(PageName(w), "pgTimes");
  EXPECT_FALSE(w.btnNext->isEnabled());
  w.Next();
  EXPECT_EQ(f.ui.boxes.back().message, "You need to add at least one time range to continue.");
  // The clock counts in fractions of a day: 0.375 is 09:00 and 0.75 is 18:00. The change handler
  // is called by hand so that the frame takes over the range set in code.
  w.fmeTimes->tcTimes->AddRange(0.375, 0.75);
  w.fmeTimes->tcTimesChange();
  EXPECT_TRUE(w.btnNext->isEnabled());
  shot("WizardTimes");
  w.Next();
  ASSERT_EQ(PageName(w), "pgFilters");
  w.Next();
  EXPECT_EQ(f.ui.boxes.back().message, "You must select at least one filter to continue.");
  EnableCriteria(w, {&TUsersCriterion::ClassInfo(), &TProtocolsCriterion::ClassInfo(),
                     &TSuccessCriterion::ClassInfo()});
  EXPECT_TRUE(w.btnNext->isEnabled());
  shot("WizardCustomFilters");
  // One visit per enabled criterion, each needing a value.
  const std::vector<std::string> titles = {"Criteria - Users / Senders", "Criteria - Protocols",
                                           "Criteria - Succeeded"};
  // All visits use the same page, "pgCriterion", so the title is what tells them apart. The first
  // Next comes from "Custom Filters", each later one from the criterion before.
  for (std::size_t i = 0; i < titles.size(); ++i) {
    w.Next();
    ASSERT_EQ(PageName(w), "pgCriterion");
    EXPECT_EQ(Title(w), titles[i]);
    // The refusal is tried on the first visit only: Next without a value shows the message and
    // stays on the same criterion.
    if (i == 0) {
      EXPECT_FALSE(w.btnNext->isEnabled());
      w.Next();
      EXPECT_EQ(f.ui.boxes.back().message,
                "You need to select at least one item for this filter criteria before you "
                "continue");
      EXPECT_EQ(Title(w), titles[0]);
      shot("WizardCriteria");
    }
    AddValue(w, "value " + std::to_string(i));
    EXPECT_TRUE(w.btnNext->isEnabled());
  }
  w.Next();
  ASSERT_EQ(PageName(w), "pgOutput");
  // Back from the output page returns to the last criterion, and on to the
  // first one and "Custom Filters".
  w.Back();
  EXPECT_EQ(Title(w), titles[2]);
  w.Back();
  EXPECT_EQ(Title(w), titles[1]);
  w.Back();
  EXPECT_EQ(Title(w), titles[0]);
  w.Back();
  EXPECT_EQ(PageName(w), "pgFilters");
  // The Users kind has index 1 in the full list, though it was the first one visited; visits skip
  // the kinds that are not enabled.
  EXPECT_EQ(w.fmeCriteria->Criteria().GetCriterion(1)->Includes().GetString(0), "value 0");
  // And forward again to the last page and its summary.
  for (int i = 0; i < 4; ++i) w.Next();
  // Four steps: the three criteria and then the output page. No step is refused because the values
  // entered earlier are still there.
  ASSERT_EQ(PageName(w), "pgOutput");
  w.Next();
  EXPECT_EQ(w.Current(), w.pgLast);
  EXPECT_EQ(w.lblSummary->Caption(), QStringLiteral("<b>Ready</b> to run."));
  shot("WizardLast");

  // Writes the pages into the task, which the checks below read.
  f.wizard->AfterExecute();
  const THitFilters& filters = f.task->Filters();
  EXPECT_TRUE(filters.Absolute().Enabled());
  // DateEncode's result is cut to the whole day number that the filter stores.
  EXPECT_EQ(filters.Absolute().Start(), static_cast<int32_t>(DateEncode(2024, 5, 10)));
  EXPECT_EQ(filters.Absolute().Finish(), static_cast<int32_t>(DateEncode(2024, 5, 31)));
  EXPECT_FALSE(filters.Relative().Enabled());
  EXPECT_TRUE(filters.Relative().UpToNow());  // kept though unticked
  EXPECT_TRUE(filters.DaysOfWeek().Enabled());
  // The single "weekend" tick sets both day 0 and day 6.
  EXPECT_TRUE(filters.DaysOfWeek().Day(0) && filters.DaysOfWeek().Day(6));
  EXPECT_FALSE(filters.Dates().Enabled());
  EXPECT_TRUE(filters.Times().IsActive());
  EXPECT_TRUE(filters.Criteria().Enabled());
  // The names cover the enabled kinds alone, not all 26.
  EXPECT_EQ(filters.Criteria().GetNames(), "Users / Senders, Protocols, Succeeded");
}

// Two wizards run in turn on one task: the first is cancelled and must leave it as it was, the
// second finishes with two boxes unticked.
TEST(FilteredWizard, FinishKeepsTheValuesOfUntickedKindsAndCancelLeavesTheTask) {
  WizardFixture f;
  THitFilters& given = f.task->Filters();
  given.Relative().SetLast(3);
  given.Relative().SetEnabled(true);
  // The filter counts in milliseconds, so 0 to 3600000 is midnight to 01:00.
  given.Times().AddRange(0, 3600000);
  given.Times().SetEnabled(true);
  TCriterion* sites = given.Criteria().ForceCriterion(TSitesCriterion::ClassInfo());
  sites->Includes().Add("example.org");
  sites->SetEnabled(true);
  given.Criteria().SetEnabled(true);
  // The task's whole XML is kept, so a change to any stored member would show up after Cancel.
  const std::string before = XmlOf(*f.task);

  // Everything ticked, walked to the output page, then cancelled.
  PushModalScript([&](QDialog&) {
    TwizFiltered& w = *f.wizard;
    EXPECT_TRUE(w.chkDates->isChecked());
    EXPECT_TRUE(w.chkTimes->isChecked());
    EXPECT_TRUE(w.chkAdvanced->isChecked());
    EXPECT_TRUE(w.cbxDateRelative->isChecked());
    // Five steps: "Selection", "Select Dates", the times, "Custom Filters" and the one enabled
    // criterion. It already has a value, so the next step goes on to the output page.
    for (int i = 0; i < 5; ++i) w.Next();
    EXPECT_EQ(PageName(w), "pgCriterion");
    w.Next();
    EXPECT_EQ(PageName(w), "pgOutput");
    QTest::mouseClick(w.btnCancel, Qt::LeftButton);
  });
  // Execute is modal and returns only after the script has closed the wizard, so the script has to
  // be queued first.
  EXPECT_FALSE(f.wizard->Execute());
  EXPECT_EQ(XmlOf(*f.task), before);

  // Unticking "Select dates." and "Select times." and finishing disables
  // those members but keeps their values.
  auto wizard = CreateInitialised<TTestFilteredWizard>();
  wizard->Task = f.task.get();
  PushModalScript([&](QDialog&) {
    wizard->Next();
    Tick(wizard->chkDates);
    Tick(wizard->chkTimes);
    // With dates and times unticked the criteria are the only filter left, so "Selection" leads
    // straight to "pgFilters".
    wizard->Next();
    EXPECT_EQ(PageName(*wizard), "pgFilters");
    // Three steps: the Sites criterion, the output page and the last page.
    wizard->Next();
    wizard->Next();
    wizard->Next();
    EXPECT_EQ(wizard->Current(), wizard->pgLast);
    QTest::mouseClick(wizard->btnFinish, Qt::LeftButton);
  });
  EXPECT_TRUE(wizard->Execute());
  EXPECT_FALSE(given.Relative().Enabled());
  EXPECT_EQ(given.Relative().Last(), 3);
  EXPECT_FALSE(given.Times().Enabled());
  EXPECT_EQ(given.Times().Sets().Count(), 1);
  EXPECT_TRUE(given.Criteria().IsActive());
  // The task came in with one criterion and leaves with the full list; the kinds that were not
  // used are stored too, but not enabled.
  EXPECT_EQ(given.Criteria().GetCount(), 26);
  EXPECT_EQ(std::string(given.Criteria().GetCriterion(0)->ClassName()), "TSitesCriterion");
}

// The custom days are a filter page of their own, reached through the test wizard's pgPeriodsNext.
TEST(FilteredWizard, ChosenDaysComeFromTheStoragesAndNeedOne) {
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  WizardFixture f;
  auto storage = MakeRef<TStorage>();
  // Three days with data, 1 to 3 June 2024, are all that the custom page can offer.
  for (int day = 1; day <= 3; ++day)
    storage->Periods()->AddSize(static_cast<int32_t>(DateEncode(2024, 6, day)), 4096);
  // Must be set before "Select Dates" is left, since that is when the storages are handed to the
  // frame.
  f.wizard->storages = {storage.get()};
  f.Begin();
  TwizFiltered& w = *f.wizard;
  w.Next();
  Tick(w.chkDates);
  w.Next();
  Tick(w.cbxDateRelative);
  Tick(w.cbxDateCustom);
  EXPECT_FALSE(w.cbxDateRelative->isChecked());
  // The tick alone is enough here; whether a day was chosen is checked on the next page.
  EXPECT_TRUE(w.btnNext->isEnabled());
  w.Next();
  ASSERT_EQ(PageName(w), "pgDates");
  EXPECT_FALSE(w.btnNext->isEnabled());
  w.Next();
  EXPECT_EQ(f.ui.boxes.back().message, "You need to select at least one period to continue.");
  EXPECT_EQ(PageName(w), "pgDates");
  w.fmeDates->btnSelectAll->trigger();
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_FALSE(
      view_testing::SaveScreenshot(w, "filters", "WizardCustomDates", QSize(503, 350)).empty());
  w.Next();
  EXPECT_EQ(PageName(w), "pgOutput");
  // Back leads to "Select Dates" and not to the list of days, and the days chosen there survive
  // it.
  w.Back();
  EXPECT_EQ(PageName(w), "pgPeriods");
  f.wizard->AfterExecute();
  const TDatesFilter& dates = f.task->Filters().Dates();
  EXPECT_TRUE(dates.Enabled());
  // "Select all" took the three days of the storage, and they reach the task as single days.
  EXPECT_EQ(dates.GetDayCount(), 3);
  EXPECT_FALSE(f.task->Filters().Relative().Enabled());
}

TEST(FilteredWizard, StorageNamesDropFolderAndExtension) {
  struct Case {
    const char* path;
    const char* name;
  };
  // Both kinds of slash end the folder part, and the extension is found in any letter case, even
  // with more behind it: "C:\Logs\Mail.STORAGE.bak" gives "Mail". A name without an extension
  // stays whole, and an empty path gives an empty name.
  const Case cases[] = {{"/data/Storages/Proxy.Storage", "Proxy"},
                        {"Web.storage", "Web"},
                        {"C:\\Logs\\Mail.STORAGE.bak", "Mail"},
                        {"/data/plain", "plain"},
                        {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(TwizFiltered::StorageNameOf(c.path), c.name);
  }
}

}  // namespace
