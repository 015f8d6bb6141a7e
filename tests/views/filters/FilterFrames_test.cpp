// The period, day, relative, absolute and time frames on the offscreen
// platform: what the buttons, boxes, keys and the mouse do to each frame's
// filter, names for assistive technology, and pictures for review.

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "controls/TwinClocks.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"
#include "model/inputs/Periods.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/Storages.h"
#include "tests/views/ViewTesting.h"
#include "views/filters/FrameAbsolute.h"
#include "views/filters/FrameCheckboxDays.h"
#include "views/filters/FrameRelative.h"
#include "views/filters/FrameSelectPeriods.h"

namespace {

// The day number that the filters and periods use, made from a calendar date.
int32_t DayOf(int year, int month, int day) {
  return static_cast<int32_t>(DateEncode(year, month, day));
}

// Two storages: one with ten days of March 2024, one with two days of
// April, the second of them with an issue.
std::vector<TRef<TStorage>> TwoStorages() {
  std::vector<TRef<TStorage>> storages{MakeRef<TStorage>(), MakeRef<TStorage>()};
  for (int day = 1; day <= 10; ++day)
    storages[0]->Periods()->AddSize(DayOf(2024, 3, day), 1048576 * day);
  storages[1]->Periods()->AddSize(DayOf(2024, 4, 1), 1048576);
  storages[1]->Periods()->AddSize(DayOf(2024, 4, 2), 2097152);
  // The day was added just above, so this marks the same period and gives the list its one day
  // with an issue.
  storages[1]->Periods()->Force(DayOf(2024, 4, 2))->AddIssue();
  return storages;
}

// One letter per row, with the row's state as index into the text: 0 gives "-" for not chosen, 1
// "F" for fully and 2 "P" for partly chosen. It relies on the state being one of these three.
std::string StateColumn(TfmeSelectPeriods& frame) {
  std::string states;
  for (int32_t row = 0; row < frame.vewPeriods->ItemCount(); ++row)
    states += "-FP"[frame.vewPeriods->GetItem(row).State];
  return states;
}

// Clicks the real tool button instead of triggering the action, so a hidden or disabled button
// would show as a missing effect. A failed assertion leaves only this helper, not the test that
// called it.
void Trigger(QToolBar* bar, QAction* action) {
  QWidget* button = bar->widgetForAction(action);
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

TEST(SelectPeriodsFrame, ViewsAndChoiceButtonsEditTheDaysFilter) {
  // Fixes the locale for the whole test, because the description below contains dates written in
  // its format.
  TLocaleScope locale{TLocale{}};
  view_testing::UseScreenshotFont();
  // The frame gets plain pointers to these storages, so they are declared first and outlive it.
  const auto storages = TwoStorages();
  auto frame = CreateInitialised<TfmeSelectPeriods>();
  for (const auto& storage : storages) frame->AddStorage(storage.get());
  // A day chosen before that no storage covers is dropped on load.
  frame->Filter().AddRange(DayOf(2024, 2, 27), DayOf(2024, 3, 2));
  int changes = 0;
  // Set before loading, since the changes counted below are raised by the load and the update.
  frame->OnChange = [&](TfmeSelectPeriods*) { ++changes; };
  frame->LoadPeriods();
  frame->UpdateControls();
  frame->resize(520, 360);
  frame->show();
  // February 27 to March 2 is five days in the leap year 2024; only March 1 and 2 are covered by a
  // storage and remain.
  EXPECT_EQ(frame->Filter().GetDayCount(), 2);
  // Twelve rows: ten days of March, then April 1 and 2.
  EXPECT_EQ(StateColumn(*frame), "FF----------");
  EXPECT_GT(changes, 0);
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});

  // "Issues" shows with an issue day and chooses exactly that group.
  ASSERT_TRUE(frame->btnSelectInvalid->isVisible());
  Trigger(frame->tbPeriods, frame->btnSelectInvalid);
  // The issue day, April 2, is the last row. The two days of March are no longer chosen, so the
  // button replaces the choice and does not add to it.
  EXPECT_EQ(StateColumn(*frame), "-----------F");
  Trigger(frame->tbPeriods, frame->btnInvertSelection);
  EXPECT_EQ(StateColumn(*frame), "FFFFFFFFFFF-");
  Trigger(frame->tbPeriods, frame->btnClearSelection);
  EXPECT_FALSE(frame->HasSelection());

  // Space on the focused row toggles it, as a click on its box does.
  frame->vewPeriods->setFocus();
  // Row 2 is March 3, the one day that stays chosen through the changes of view below.
  frame->vewPeriods->SetItemIndex(2);
  QTest::keyClick(frame->vewPeriods, Qt::Key_Space);
  EXPECT_EQ(StateColumn(*frame), "--F---------");

  // The "Views" button steps to weeks; the menu picks months, where the
  // chosen day leaves March partly chosen.
  QTest::mouseClick(frame->btnViews, Qt::LeftButton, {}, QPoint(8, 8));
  // Views are numbered from 0 for days, so one click goes from days to weeks.
  EXPECT_EQ(frame->GetView(), 1);
  frame->mnuViews[2]->trigger();
  EXPECT_EQ(frame->GetView(), 2);
  // One row per month: March is partly chosen with one of its ten days, April not at all.
  EXPECT_EQ(StateColumn(*frame), "P-");
  EXPECT_TRUE(frame->mnuViews[2]->isChecked());
  EXPECT_EQ(frame->Filter().GetDayCount(), 1);
  const char* names[] = {"Days", "Weeks", "Months", "Quarters", "Years"};
  for (int32_t view = 0; view < kPeriodViewCount; ++view) {
    // A change of view only groups the rows differently; the filter must still hold its single day
    // each time.
    frame->mnuViews[view]->trigger();
    EXPECT_EQ(frame->Filter().GetDayCount(), 1);
    EXPECT_FALSE(view_testing::SaveScreenshot(*frame, "filters",
                                              std::string("Periods") + names[view], QSize(520, 360))
                     .empty());
  }
  // After "Years" the button (here from the keyboard) comes back to days.
  frame->btnViews->setFocus();
  QTest::keyClick(frame->btnViews, Qt::Key_Space);
  // The loop ended on the last view, 4, and the next step wraps round to 0.
  EXPECT_EQ(frame->GetView(), 0);
  Trigger(frame->tbPeriods, frame->btnSelectAll);
  EXPECT_EQ(frame->Filter().GetDayCount(), 12);
  // The span runs from the first to the last chosen day, although no storage covers March 11 to
  // 31; the count is of chosen days, not of the span.
  EXPECT_EQ(frame->GetDescription(), "12 days (3/1/2024 - 4/2/2024)");
  const std::vector<std::string> tabs = view_testing::TabOrder(*frame->btnViews);
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "vewPeriods"), tabs.end());
  EXPECT_NE(std::find(tabs.begin(), tabs.end(), "btnInvertSelection"), tabs.end());
}

TEST(CheckboxDaysFrame, GroupBoxesTickAndFollowTheDays) {
  auto frame = CreateInitialised<TfmeCheckboxDays>();
  frame->show();
  // With no day ticked the filter would let nothing through, so the frame does not count as valid.
  EXPECT_FALSE(frame->IsValid());
  QTest::mouseClick(frame->cbxWeekdays, Qt::LeftButton);
  // Days are numbered from Sunday as 0 to Saturday as 6, so the weekdays are 1 to 5.
  for (int day = 1; day <= 5; ++day) EXPECT_TRUE(frame->Filter().Day(day)) << day;
  EXPECT_FALSE(frame->Filter().Day(0));
  EXPECT_EQ(frame->GetDescription(), "Monday, Tuesday, Wednesday, Thursday, Friday");
  // Unticking one weekday unticks "Weekdays"; unticking "Weekdays" clears them.
  QTest::mouseClick(frame->cbxWed, Qt::LeftButton);
  EXPECT_FALSE(frame->cbxWeekdays->isChecked());
  // Two clicks are needed: "Weekdays" is unticked after Wednesday went, so the first ticks all
  // five days again and the second clears them.
  QTest::mouseClick(frame->cbxWeekdays, Qt::LeftButton);
  QTest::mouseClick(frame->cbxWeekdays, Qt::LeftButton);
  EXPECT_FALSE(frame->IsValid());
  // Ticking Monday to Friday one by one (Friday from the keyboard) ticks it.
  for (TQelCheckBox* box : {frame->cbxMon, frame->cbxTue, frame->cbxWed, frame->cbxThu})
    QTest::mouseClick(box, Qt::LeftButton);
  // Four of the five days are not enough; the group box follows only when Friday is added.
  EXPECT_FALSE(frame->cbxWeekdays->isChecked());
  frame->cbxFri->setFocus();
  QTest::keyClick(frame->cbxFri, Qt::Key_Space);
  EXPECT_TRUE(frame->cbxWeekdays->isChecked());
  QTest::mouseClick(frame->cbxWeekend, Qt::LeftButton);
  EXPECT_TRUE(frame->Filter().Day(0) && frame->Filter().Day(6));
  // Loading sets boxes without raising their clicks.
  frame->Filter().Clear();
  // Saturday alone leaves "Weekend" unticked, since that box stands for both days.
  frame->Filter().SetDay(6, true);
  frame->LoadControls();
  EXPECT_TRUE(frame->cbxSat->isChecked());
  EXPECT_FALSE(frame->cbxWeekend->isChecked());
  EXPECT_FALSE(frame->cbxMon->isChecked());
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
}

TEST(RelativeFrame, TakesDigitsOnlyAndNamesTheCurrentPeriod) {
  auto frame = CreateInitialised<TfmeRelative>();
  int changes = 0;
  frame->OnChange = [&](TfmeRelative*) { ++changes; };
  frame->show();
  frame->edtLast->setFocus();
  // Selects the number already there, so that the typed keys replace it.
  frame->edtLast->selectAll();
  QTest::keyClicks(frame->edtLast, QStringLiteral("1a2-.3"));
  // Of the six keys only 1, 2 and 3 are taken; the letter, the minus sign and the point are
  // dropped.
  EXPECT_EQ(frame->edtLast->text(), QStringLiteral("123"));
  EXPECT_GT(changes, 0);
  // Index 1 is the week. The caption of the box follows the chosen unit at once, without a load.
  frame->cboPeriods->setCurrentIndex(1);
  EXPECT_EQ(frame->chkNow->text(), QStringLiteral("Include current week."));
  EXPECT_EQ(frame->GetDescription(), "last 123 weeks");
  frame->edtLast->setText(QStringLiteral("0"));
  // Zero past weeks without the current one is an empty period. Ticking the box adds the current
  // week, and the same zero becomes valid.
  EXPECT_FALSE(frame->IsValid());
  QTest::mouseClick(frame->chkNow, Qt::LeftButton);
  EXPECT_TRUE(frame->IsValid());
  EXPECT_EQ(frame->GetDescription(), "last 0 weeks up to now");
  frame->SaveControls();
  // Checked after SaveControls, which carries the controls' values over to the filter.
  EXPECT_EQ(frame->Filter().Last(), 0);
  EXPECT_EQ(frame->Filter().Style(), TCalendarUnit::Week);
  EXPECT_TRUE(frame->Filter().UpToNow());
  frame->Filter().SetLast(4);
  frame->Filter().SetStyle(TCalendarUnit::Quarter);
  frame->Filter().SetUpToNow(false);
  // The filter was changed directly, so the controls show the new number and unit only after this
  // load.
  frame->LoadControls();
  EXPECT_EQ(frame->edtLast->text(), QStringLiteral("4"));
  EXPECT_EQ(frame->chkNow->text(), QStringLiteral("Include current quarter."));
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
}

TEST(AbsoluteFrame, PickersHoldTheFiltersDays) {
  // The description is compared with dates in month, day, year order, so the locale is fixed
  // first.
  TLocaleScope locale{TLocale{}};
  auto frame = CreateInitialised<TfmeAbsolute>();
  frame->Filter().SetStart(DayOf(2024, 3, 1));
  frame->Filter().SetFinish(DayOf(2024, 3, 31));
  frame->LoadControls();
  EXPECT_EQ(frame->dpFrom->date(), QDate(2024, 3, 1));
  EXPECT_TRUE(frame->IsValid());
  EXPECT_EQ(frame->GetDescription(), "3/1/2024 - 3/31/2024");
  frame->dpTo->setDate(QDate(2024, 2, 1));
  // The end, February 1, now lies before the start, March 1.
  EXPECT_FALSE(frame->IsValid());
  frame->SaveControls();
  // Saving does not depend on validity: the filter takes the early end day as it stands, so a
  // caller has to ask IsValid first.
  EXPECT_EQ(frame->Filter().Finish(), DayOf(2024, 2, 1));
  EXPECT_EQ(view_testing::UnnamedControls(*frame), std::vector<std::string>{});
}

}  // namespace
