// The Schedule Wizard: its rules without widgets, then the wizard walked
// offscreen over a job of a fake crontab, kind by kind: what each page
// writes into the trigger, the checks that keep a page, the refused commit,
// Cancel, and keyboard access, names and a picture of every page.

#include "views/tasks/ScheduleWizards.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/schedulers/AdvSchedulers.h"
#include "controls/LifeCycles.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/Locales.h"
#include "foundation/support/TimeZones.h"
#include "foundation/widgets/ModalRunners.h"
#include "tests/app/schedulers/FakeCrontabs.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/tasks/ScheduleTickFrames.h"

namespace {

using namespace fake_crontab;

// Three lookups by trigger kind: the period button that is checked, the page that follows the
// period page, and the page that Back leads to from the last one.
TEST(ScheduleWizardFlows, PeriodButtonsKindsAndPages) {
  struct Row {
    int kind;
    int button;
    TSchedulePage page;
    TSchedulePage back_from_last;
  };
  // Kinds 3 and 4 share a button and the monthly page. Kinds with no page of their own go straight
  // to Last, and Back from there returns to Period. Button -1 means none, the same value
  // QButtonGroup gives when nothing is checked.
  const std::vector<Row> rows = {
      {0, 0, TSchedulePage::Once, TSchedulePage::Once},
      {1, 1, TSchedulePage::Daily, TSchedulePage::Daily},
      {2, 2, TSchedulePage::Weekly, TSchedulePage::Weekly},
      {3, 3, TSchedulePage::Monthly, TSchedulePage::Monthly},
      {4, 3, TSchedulePage::Monthly, TSchedulePage::Monthly},
      {5, -1, TSchedulePage::Last, TSchedulePage::Period},
      {6, 4, TSchedulePage::Last, TSchedulePage::Period},
      {7, 5, TSchedulePage::Last, TSchedulePage::Period},
      {-1, -1, TSchedulePage::Last, TSchedulePage::Period},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    EXPECT_EQ(SchedulePeriodButton(row.kind), row.button);
    EXPECT_EQ(SchedulePageOfKind(row.kind), row.page);
    EXPECT_EQ(ScheduleLastBack(row.kind), row.back_from_last);
  }
  // "Monthly" keeps a monthly kind, else gives the weekday form.
  EXPECT_EQ(ScheduleKindAfterClick(3, 4), 3);
  EXPECT_EQ(ScheduleKindAfterClick(4, 4), 4);
  EXPECT_EQ(ScheduleKindAfterClick(1, 4), 4);
  // The other buttons give their own kind whatever the kind was before, even -1.
  EXPECT_EQ(ScheduleKindAfterClick(3, 1), 1);
  EXPECT_EQ(ScheduleKindAfterClick(-1, 6), 6);
}

TEST(ScheduleWizardFlows, TypedNumbers) {
  // Fixes the locale for the test, so that the comma in "1,000" is read as a thousands separator
  // on any machine.
  TLocaleScope locale{TLocale{}};
  // Letters, zero, negative and empty input all fall back to 1, and 70000 is held at 65535, the
  // largest value that fits in sixteen bits.
  const std::vector<std::pair<std::string, int>> intervals = {
      {"3", 3}, {"abc", 1}, {"0", 1}, {"-4", 1}, {"", 1}, {"1,000", 1000}, {"70000", 65535}};
  for (const auto& [text, value] : intervals) EXPECT_EQ(ScheduleInterval(text), value) << text;
  // A day is not corrected as an interval is: letters give 0, which ScheduleDayValid then refuses.
  EXPECT_EQ(ScheduleTypedDay("abc"), 0);
  EXPECT_EQ(ScheduleTypedDay("31"), 31);
  EXPECT_FALSE(ScheduleDayValid(0));
  EXPECT_TRUE(ScheduleDayValid(1));
  EXPECT_TRUE(ScheduleDayValid(31));
  EXPECT_FALSE(ScheduleDayValid(32));
}

// 2026-12-15 10:00:00 UTC, a Tuesday.
constexpr int64_t kScheduleNow = 1797328800000;

// One example job in a fake crontab, its single trigger, and the wizard that edits it. The clock
// and the time zone are fixed, so "past" and "today" mean the same on every run. Tests change the
// trigger through the wizard's pages and then read the job again to see what was stored.
class ScheduleWizardTest : public TFakeCrontabFixture {
 protected:
  void SetUp() override {
    TFakeCrontabFixture::SetUp();
    scheduler_ = std::make_unique<TAdvScheduler>(TCrontabCommand{}, StateFolder());
    // The job has to be saved before Open can find it, and its triggers loaded before a test can
    // ask for trigger 0.
    SaveExampleJob(*scheduler_);
    job_.Name = "Tallador Ambertin 4.3 [" + kExampleUnique + "]";
    ASSERT_TRUE(scheduler_->Open(job_));
    job_.LoadTriggers();
    ASSERT_EQ(job_.Triggers.Count(), 1);
    wizard_ = CreateInitialised<TwizSchedule>();
    wizard_->resize(TVorWizard::HostSize());
  }

  // The wizard on the job's trigger, at its first page.
  void Begin() {
    TAdvScheduledTaskTrigger& trigger = job_.Triggers.GetTrigger(0);
    // Restoring first makes the wizard start from what the job holds. A test that calls Begin
    // again after FinishAndReread therefore builds on the trigger it saved last.
    trigger.Restore();
    wizard_->SetTrigger(&trigger);
    wizard_->show();
    wizard_->Start();
  }
  std::string PageNow() const {
    return wizard_->Current() ? wizard_->Current()->objectName().toStdString() : "";
  }
  // Next up to the period page, the period chosen, then Next.
  void ChoosePeriod(QRadioButton* radio) {
    // A failed ASSERT leaves only this helper and the calling test runs on, so the page is worth
    // checking again after the call.
    wizard_->Next();
    ASSERT_EQ(PageNow(), "pgPeriod");
    // click() emits clicked even if the button is already checked, which setChecked would not do.
    radio->click();
    wizard_->Next();
  }
  // Finish as the button does, outside a modal window: the commit, then
  // the job written and read again.
  TTaskTriggerRecord FinishAndReread() {
    wizard_->Finish();
    job_.Save();
    // A second task object opened under the same name reads the stored job, so values still held
    // in job_ cannot make a check pass.
    TAdvScheduledTask again;
    again.Name = job_.Name;
    EXPECT_TRUE(scheduler_->Open(again));
    again.LoadTriggers();
    EXPECT_EQ(again.Triggers.Count(), 1);
    TAdvScheduledTaskTrigger& trigger = again.Triggers.GetTrigger(0);
    trigger.Restore();
    return trigger.Record();
  }
  // Saves a picture of the wizard and checks that the current page has no control without a name.
  // It needs a current page, since Current() is used without a test for null.
  void Shot(const char* name) {
    EXPECT_FALSE(view_testing::SaveScreenshot(*wizard_, "tasks", name, TVorWizard::HostSize()).empty());
    EXPECT_EQ(view_testing::UnnamedControls(*wizard_->Current()), std::vector<std::string>{}) << name;
  }

  // The order of these members matters. Each scope refers to the clock or zone declared just
  // before it, and the wizard comes last so that it is destroyed before the job and the scheduler.
  TLocaleScope locale_{TLocale()};
  TFixedClock clock_{kScheduleNow};
  TClockScope clock_scope_{clock_};
  TFixedTimeZone utc_{0, "UTC"};
  TTimeZoneScope zone_scope_{utc_};
  // Records message boxes, so that a test can count them and compare their text.
  support_testing::TRecordingUiServices ui_;
  std::unique_ptr<TAdvScheduler> scheduler_;
  TAdvScheduledTask job_;
  TLifePtr<TwizSchedule> wizard_;
};

TEST_F(ScheduleWizardTest, AOneTimeStartInThePastCannotPassItsPage) {
  view_testing::UseScreenshotFont();
  Begin();
  Shot("schedule-first");
  ChoosePeriod(wizard_->rbOnce);
  ASSERT_EQ(PageNow(), "pgOnce");
  wizard_->dtpOnceDate->setDate(QDate(2026, 12, 15));
  // The fixed time is 10:00 on this date, so 9:59 is one minute too early and the page must stay.
  // 10:01 below is one minute ahead and passes.
  wizard_->dtpOnceTime->setTime(QTime(9, 59));
  wizard_->Next();
  EXPECT_EQ(PageNow(), "pgOnce");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, std::string(kSchedulePastMessage));
  wizard_->dtpOnceTime->setTime(QTime(10, 1));
  Shot("schedule-once");
  wizard_->Next();
  EXPECT_EQ(PageNow(), "pgLast");
  Shot("schedule-last");
  const TTaskTriggerRecord record = FinishAndReread();
  EXPECT_EQ(record.kind, 0u);
  // Packs the date into one number to compare it in one step: 20260000 + 1200 + 15 = 20261215. The
  // time is compared in minutes, 601.
  EXPECT_EQ(record.begin_year * 10000 + record.begin_month * 100 + record.begin_day, 20261215);
  EXPECT_EQ(record.start_hour * 60 + record.start_minute, 10 * 60 + 1);
}

TEST_F(ScheduleWizardTest, IntervalsTypedAsZeroOrLettersAreStoredAsOne) {
  for (const char* typed : {"abc", "0"}) {
    SCOPED_TRACE(typed);
    Begin();
    ChoosePeriod(wizard_->rbDaily);
    ASSERT_EQ(PageNow(), "pgDays");
    wizard_->dtpDailyDate->setDate(QDate(2026, 12, 16));
    wizard_->edtDays->setText(QString::fromLatin1(typed));
    wizard_->Next();
    ASSERT_EQ(PageNow(), "pgLast");
    EXPECT_EQ(FinishAndReread().DaysInterval(), 1u);
  }
  Begin();
  ChoosePeriod(wizard_->rbWeekly);
  ASSERT_EQ(PageNow(), "pgWeeks");
  // No weekday needs to be ticked; the interval typed with a separator.
  wizard_->edtWeeks->setText(QStringLiteral("1,000"));
  // Items count from Sunday as 0, so item 5 is Friday and sets bit 5 of the weekly days.
  wizard_->fmeDays->vewTicks->topLevelItem(5)->setCheckState(0, Qt::Checked);
  wizard_->dtpWeeklyTime->setTime(QTime(7, 15));
  view_testing::UseScreenshotFont();
  Shot("schedule-weekly");
  wizard_->Next();
  ASSERT_EQ(PageNow(), "pgLast");
  const TTaskTriggerRecord weekly = FinishAndReread();
  EXPECT_EQ(weekly.kind, 2u);
  EXPECT_EQ(weekly.WeeksInterval(), 1000u);
  // The preset Monday, and the Friday ticked.
  EXPECT_EQ(weekly.WeeklyDays(), (1u << 1) | (1u << 5));
  EXPECT_EQ(weekly.start_hour * 60 + weekly.start_minute, 7 * 60 + 15);
}

TEST_F(ScheduleWizardTest, MonthlyKeepsItsKindAndChecksTheDay) {
  view_testing::UseScreenshotFont();
  // From the daily trigger, "Monthly" gives the weekday form with every month.
  Begin();
  ChoosePeriod(wizard_->rbMonthly);
  ASSERT_EQ(PageNow(), "pgMonths");
  EXPECT_EQ(wizard_->Trigger()->GetKind(), 4);
  // The chosen form decides which fields can be used: the day box is off in the weekday form, and
  // the week list is off in the day form further down.
  EXPECT_TRUE(wizard_->rbMonthlyRelative->isChecked());
  EXPECT_FALSE(wizard_->edtMonthlyDay->isEnabled());
  // Months count from 0, so flag 11 is December.
  EXPECT_TRUE(wizard_->fmeMonths->Flag(11));
  wizard_->cboMonthlyWeekOfMonth->setCurrentText(QStringLiteral("Last"));
  wizard_->cboMonthlyDayOfWeek->setCurrentText(QStringLiteral("Friday"));
  Shot("schedule-monthly");
  wizard_->Next();
  ASSERT_EQ(PageNow(), "pgLast");
  TTaskTriggerRecord record = FinishAndReread();
  EXPECT_EQ(record.kind, 4u);
  // "Last" is stored as week 5. The month mask below, 4095, is twelve set bits, one for each
  // month.
  EXPECT_EQ(record.WhichWeek(), 5u);
  EXPECT_EQ(record.MonthlyDays(), 1u << 5);
  EXPECT_EQ(record.MonthlyWeekMonths(), 4095u);

  // A day of the month: 32 is refused, 31 kept; "Monthly" then keeps kind 3.
  Begin();
  ChoosePeriod(wizard_->rbMonthly);
  wizard_->rbMonthlyAbsolute->click();
  EXPECT_TRUE(wizard_->edtMonthlyDay->isEnabled());
  EXPECT_FALSE(wizard_->cboMonthlyWeekOfMonth->isEnabled());
  wizard_->edtMonthlyDay->setText(QStringLiteral("32"));
  // Drops boxes recorded earlier, so that the count of one below belongs to this refusal alone.
  ui_.boxes.clear();
  wizard_->Next();
  EXPECT_EQ(PageNow(), "pgMonths");
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, std::string(kScheduleDayOfMonthMessage));
  wizard_->edtMonthlyDay->setText(QStringLiteral("31"));
  // Item 0 is January. Clearing it takes bit 0 out of the month mask, so 4095 becomes 4094.
  wizard_->fmeMonths->vewTicks->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  wizard_->Next();
  ASSERT_EQ(PageNow(), "pgLast");
  record = FinishAndReread();
  EXPECT_EQ(record.kind, 3u);
  // Day n is bit n - 1, so day 31 is bit 30.
  EXPECT_EQ(record.MonthDays(), 1u << 30);
  EXPECT_EQ(record.MonthlyDateMonths(), 4095u & ~1u);
  // Leaving the page dates the start today.
  EXPECT_EQ(record.begin_year * 10000 + record.begin_month * 100 + record.begin_day, 20261215);

  // The job now holds a trigger of kind 3, so "Monthly" keeps the day form and the box shows the
  // 31 that was stored.
  Begin();
  ChoosePeriod(wizard_->rbMonthly);
  EXPECT_EQ(wizard_->Trigger()->GetKind(), 3);
  EXPECT_TRUE(wizard_->rbMonthlyAbsolute->isChecked());
  EXPECT_EQ(wizard_->edtMonthlyDay->text().toStdString(), "31");
}

TEST_F(ScheduleWizardTest, StartUpAndLogOnHaveNoDatePage) {
  view_testing::UseScreenshotFont();
  for (QRadioButton* radio : {wizard_->rbStartup, wizard_->rbLogon}) {
    Begin();
    ChoosePeriod(radio);
    EXPECT_EQ(PageNow(), "pgLast");
    // Back skips to the period page because these kinds have no page in between. Next then returns
    // to the last page with the same choice, and the kind stored at the end is 6 or 7.
    wizard_->Back();
    EXPECT_EQ(PageNow(), "pgPeriod");
    if (radio == wizard_->rbStartup) Shot("schedule-period");
    wizard_->Next();
    EXPECT_EQ(FinishAndReread().kind, radio == wizard_->rbStartup ? 6u : 7u);
  }
}

TEST_F(ScheduleWizardTest, AnIdleTriggerHasNoPeriodUntilOneIsChosen) {
  TAdvScheduledTaskTrigger& trigger = job_.Triggers.GetTrigger(0);
  // Kind 5 belongs to no period button. It has to be committed, because Begin restores the trigger
  // from the job and would otherwise bring the daily kind back.
  trigger.SetKind(5);
  trigger.Commit();
  Begin();
  wizard_->Next();
  ASSERT_EQ(PageNow(), "pgPeriod");
  // With no button checked there is no period to go on with, so Next stays disabled until one is
  // clicked.
  EXPECT_EQ(wizard_->grpPeriods->checkedId(), -1);
  EXPECT_FALSE(wizard_->btnNext->isEnabled());
  wizard_->rbDaily->click();
  EXPECT_TRUE(wizard_->btnNext->isEnabled());
  wizard_->Next();
  EXPECT_EQ(PageNow(), "pgDays");
}

TEST_F(ScheduleWizardTest, CancelLeavesTheTriggerAsTheJobHoldsIt) {
  // Restored before it is copied, so that the copy is what the job holds.
  job_.Triggers.GetTrigger(0).Restore();
  const TTaskTriggerRecord before = job_.Triggers.GetTrigger(0).Record();
  ASSERT_EQ(before.kind, 1u);
  // Queued before ExecuteFor, which runs the wizard as a modal dialog and does not return until
  // the script has cancelled it.
  PushModalScript([this](QDialog&) {
    ChoosePeriod(wizard_->rbWeekly);
    wizard_->edtWeeks->setText(QStringLiteral("9"));
    wizard_->Next();
    ASSERT_EQ(PageNow(), "pgLast");
    wizard_->Cancel();
  });
  EXPECT_FALSE(wizard_->ExecuteFor(job_, 0));
  // The script chose weekly and typed an interval of 9; equality with the copy shows that none of
  // it stayed in the job's trigger.
  EXPECT_EQ(job_.Triggers.GetTrigger(0).Record(), before);
}

TEST_F(ScheduleWizardTest, ATriggerTheJobRefusesKeepsTheWizardOpen) {
  // A trigger of a job no scheduler holds: its commit is refused.
  TAdvScheduledTask unbound;
  TAdvScheduledTaskTrigger orphan(unbound, 0);
  orphan.SetKind(6);
  wizard_->SetTrigger(&orphan);
  // Set inside the script, because the dialog is closed by the time Execute returns.
  bool still_open = false;
  PushModalScript([&](QDialog& dialog) {
    // The first Next reaches the period page. The second goes straight to the last page, since
    // kind 6 has no page of its own.
    wizard_->Next();
    wizard_->Next();
    ASSERT_EQ(PageNow(), "pgLast");
    wizard_->btnFinish->click();
    still_open = dialog.isVisible() && dialog.result() == 0;
    // The refused Finish leaves the dialog open, so without Cancel Execute would not return.
    wizard_->Cancel();
  });
  EXPECT_FALSE(wizard_->Execute());
  EXPECT_TRUE(still_open);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, std::string(kScheduleInvalidMessage));
}

// Tab leaves a date or time box after its last part; the wizard's
// buttons follow the page's controls.
TEST_F(ScheduleWizardTest, EveryPageIsReachedByKeyboard) {
  Begin();
  wizard_->Next();
  std::vector<std::string> order = view_testing::TabOrder(*wizard_->rbDaily);
  EXPECT_NE(std::find(order.begin(), order.end(), "QPushButton"), order.end()) << testing::PrintToString(order);
  // No radio button is clicked here: the example trigger is daily, so Next leads to the daily
  // page.
  wizard_->Next();
  ASSERT_EQ(PageNow(), "pgDays");
  order = view_testing::TabOrder(*wizard_->edtDays);
  // Each name may stand anywhere in the order; the check is that Tab reaches it, not in which
  // place.
  for (const char* name : {"dtpDailyDate", "dtpDailyTime", "QPushButton"})
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << testing::PrintToString(order);
  view_testing::UseScreenshotFont();
  Shot("schedule-daily");
}

}  // namespace
