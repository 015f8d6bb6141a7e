// The Schedule Wizard's page handlers: each page shows the trigger on
// entering and writes it back on leaving (ScheduleWizardFlows.h).

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QTimeEdit>

#include "app/schedulers/AdvSchedulers.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "views/tasks/ScheduleDateEdits.h"
#include "views/tasks/ScheduleTickFrames.h"
#include "views/tasks/ScheduleWizards.h"

namespace {

// An edit that is off takes the button-face colour, as the form's others.
void ScheduleEnableEdit(QWidget* edit, bool enabled) {
  edit->setEnabled(enabled);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, edit->palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                                          enabled ? QPalette::Base : QPalette::Button));
  edit->setPalette(palette);
}

}  // namespace

// Attaches the handlers to the pages. An OnNext handler decides the way forward by setting the
// page's NextPage: a page to go to, or null to stay. OnEnter copies the trigger into the controls
// and OnLeave copies the controls back.
void TwizSchedule::WirePages() {
  // The welcome page has one successor, so it is fixed here. The pages after it get theirs when
  // Next is pressed, because it depends on the trigger or on what was typed.
  pgFirst->NextPage = pgPeriod;
  // idClicked reports clicks and not setChecked, so CheckKindButton can show a trigger's kind
  // without RadioClick writing a kind back into it.
  connect(grpPeriods, &QButtonGroup::idClicked, this,
          [this](int id) { GuardQtCall("TwizSchedule.RadioClick", [&] { RadioClick(id); }); });
  // A switch between the two buttons emits toggled from both, so MonthlyClick runs twice. It reads
  // the present state of the buttons each time, and the second run settles the result.
  connect(rbMonthlyAbsolute, &QRadioButton::toggled, this, [this] { MonthlyClick(); });
  connect(rbMonthlyRelative, &QRadioButton::toggled, this, [this] { MonthlyClick(); });
  fmeDays->OnClick = [this] { UpdateButtons(); };
  fmeMonths->OnClick = [this] { UpdateButtons(); };
  pgPeriod->OnNext = [this](TVorPage*) { pgPeriodNext(); };
  pgOnce->OnEnter = [this](TVorPage*) { pgOnceEnter(); };
  pgOnce->OnLeave = [this](TVorPage*) { pgOnceLeave(); };
  pgOnce->OnNext = [this](TVorPage*) { pgOnceNext(); };
  pgDays->OnEnter = [this](TVorPage*) { pgDaysEnter(); };
  pgDays->OnLeave = [this](TVorPage*) { pgDaysLeave(); };
  pgDays->OnNext = [this](TVorPage*) { pgDaysNext(); };
  pgWeeks->OnEnter = [this](TVorPage*) { pgWeeksEnter(); };
  pgWeeks->OnLeave = [this](TVorPage*) { pgWeeksLeave(); };
  pgWeeks->OnNext = [this](TVorPage*) { pgWeeksNext(); };
  pgWeeks->OnRefresh = [this](TVorPage*) { fmeDays->Refresh(); };
  pgMonths->OnEnter = [this](TVorPage*) { pgMonthsEnter(); };
  pgMonths->OnLeave = [this](TVorPage*) { pgMonthsLeave(); };
  pgMonths->OnNext = [this](TVorPage*) { pgMonthsNext(); };
  pgMonths->OnRefresh = [this](TVorPage*) { fmeMonths->Refresh(); };
  pgLast->OnBack = [this](TVorPage*) { pgLastBack(); };
}

// The pointer is borrowed and must outlive its use by the pages. Set it before a period's page is
// entered, since the enter and leave handlers dereference it without a test.
void TwizSchedule::SetTrigger(TAdvScheduledTaskTrigger* trigger) {
  trigger_ = trigger;
  CheckKindButton();
}

bool TwizSchedule::ExecuteFor(TAdvScheduledTask& job, int index) {
  TAdvScheduledTaskTrigger& trigger = job.Triggers.GetTrigger(index);
  // Restoring before Execute lets a read error reach the caller while no window is open yet. The
  // leave handlers write into this same trigger as the user moves on, which is why a cancelled run
  // restores it a second time.
  trigger.Restore();
  SetTrigger(&trigger);
  const bool finished = Execute();
  // The job keeps no account: cron runs the line as the table's owner.
  if (!finished) trigger_->Restore();
  return finished;
}

void TwizSchedule::CheckKindButton() {
  const int button = trigger_ ? SchedulePeriodButton(trigger_->GetKind()) : -1;
  if (button >= 0) {
    // The group is exclusive, so checking this button clears the one checked before.
    rbPeriods[static_cast<std::size_t>(button)]->setChecked(true);
    return;
  }
  // An idle trigger, or one made outside the program: no period is chosen
  // until the user picks one.
  grpPeriods->setExclusive(false);
  // An exclusive group does not let its checked button be cleared, so the exclusion is lifted for
  // this loop and put back afterwards. checkedId then answers -1, which UpdateButtons relies on.
  for (QRadioButton* radio : rbPeriods) radio->setChecked(false);
  grpPeriods->setExclusive(true);
}

void TwizSchedule::UpdateButtons() {
  // The base sets the buttons first and the line below can then take Next away. In the other order
  // the base could enable it again.
  TwizTallador::UpdateButtons();
  if (Current() == pgPeriod && grpPeriods->checkedId() < 0) SetNextEnabled(false);
}

// The commit comes before the base's Finish, so a refused trigger leaves the wizard open with the
// user's entries. Only EAdvanced is handled here; other exceptions go on to the caller. Without a
// trigger the wizard simply finishes.
void TwizSchedule::Finish() {
  if (trigger_) {
    try {
      trigger_->Commit();
    } catch (const EAdvanced&) {
      ShowInformation(std::string(kScheduleInvalidMessage), 0);
      return;
    }
  }
  TwizTallador::Finish();
}

void TwizSchedule::RadioClick(int button) {
  if (!trigger_ || button < 0 || button >= static_cast<int>(kSchedulePeriodKinds.size())) return;
  // The new kind depends on the present kind as well as on the clicked button. UpdateButtons
  // follows because the first choice of a period is what releases Next.
  trigger_->SetKind(ScheduleKindAfterClick(trigger_->GetKind(),
                                           kSchedulePeriodKinds[static_cast<std::size_t>(button)]));
  UpdateButtons();
}

void TwizSchedule::MonthlyClick() {
  ScheduleEnableEdit(edtMonthlyDay, rbMonthlyAbsolute->isChecked());
  cboMonthlyWeekOfMonth->setEnabled(rbMonthlyRelative->isChecked());
  cboMonthlyDayOfWeek->setEnabled(rbMonthlyRelative->isChecked());
}

void TwizSchedule::pgPeriodNext() {
  // Without a trigger there is no next page, which keeps Next from reaching the pages whose
  // handlers need one.
  pgPeriod->NextPage = trigger_ ? PageOf(SchedulePageOfKind(trigger_->GetKind())) : nullptr;
}

void TwizSchedule::GoOnFrom(TVorPage* page) { page->NextPage = pgLast; }

// Both callers ignore the result, because the effect lies in NextPage: the last page when the
// start passes, null when it does not. With the clock at 10:00, a start at 09:00 the same day is
// refused.
bool TwizSchedule::StartPasses(TVorPage* page, QDateEdit* date, QTimeEdit* time) {
  const TDateTime start = DateCombine(ScheduleDateOf(*date), ScheduleTimeOf(*time));
  if (ScheduleStartInFuture(start, DateNow())) {
    GoOnFrom(page);
    return true;
  }
  // An earlier successful Next may have left pgLast here, so it has to be cleared for the page to
  // stay.
  page->NextPage = nullptr;
  ShowInformation(std::string(kSchedulePastMessage), 0);
  return false;
}

// The trigger keeps one start value; its date and its time are shown in separate edits, and
// pgOnceLeave hands both back together.
void TwizSchedule::pgOnceEnter() {
  dtpOnceDate->setDate(ScheduleQDate(trigger_->GetStart()));
  dtpOnceTime->setTime(ScheduleQTime(trigger_->GetStart()));
}

void TwizSchedule::pgOnceLeave() {
  ScheduleLeaveOnce(*trigger_, ScheduleDateOf(*dtpOnceDate), ScheduleTimeOf(*dtpOnceTime));
}

void TwizSchedule::pgOnceNext() { StartPasses(pgOnce, dtpOnceDate, dtpOnceTime); }

void TwizSchedule::pgDaysEnter() {
  dtpDailyDate->setDate(ScheduleQDate(trigger_->GetStart()));
  dtpDailyTime->setTime(ScheduleQTime(trigger_->GetStart()));
  edtDays->setText(QString::number(ScheduleIntervalOf(*trigger_)));
}

void TwizSchedule::pgDaysLeave() {
  // The interval goes over as typed, and reading it as a number is left to ScheduleLeaveDaily.
  ScheduleLeaveDaily(*trigger_, ScheduleDateOf(*dtpDailyDate), ScheduleTimeOf(*dtpDailyTime),
                     ToStdString(edtDays->text()));
}

void TwizSchedule::pgDaysNext() { StartPasses(pgDays, dtpDailyDate, dtpDailyTime); }

void TwizSchedule::pgWeeksEnter() {
  // This page has no date edit, so only the time of the start is shown.
  dtpWeeklyTime->setTime(ScheduleQTime(trigger_->GetStart()));
  fmeDays->SetDays(trigger_->GetDaysOfWeek());
  edtWeeks->setText(QString::number(ScheduleIntervalOf(*trigger_)));
}

void TwizSchedule::pgWeeksLeave() {
  ScheduleLeaveWeekly(*trigger_, ScheduleTimeOf(*dtpWeeklyTime), fmeDays->Days(),
                      ToStdString(edtWeeks->text()));
}

// No weekday needs to be ticked.
void TwizSchedule::pgWeeksNext() { GoOnFrom(pgWeeks); }

void TwizSchedule::pgMonthsEnter() {
  dtpMonthlyTime->setTime(ScheduleQTime(trigger_->GetStart()));
  const TScheduleMonthly values = ScheduleMonthlyOf(*trigger_);
  fmeMonths->SetMonths(values.months);
  // Only the chosen form's controls are filled; those of the other form keep what they held.
  if (values.by_day) {
    edtMonthlyDay->setText(ToQString(values.day_text));
    rbMonthlyAbsolute->setChecked(true);
  } else {
    cboMonthlyWeekOfMonth->setCurrentIndex(values.week);
    cboMonthlyDayOfWeek->setCurrentIndex(values.weekday);
    rbMonthlyRelative->setChecked(true);
  }
  // Called directly because toggled is not emitted when the button to check was checked already.
  // The enabled state of the inputs would then not be brought up to date.
  MonthlyClick();
}

// Both forms are collected whichever is chosen, and by_day tells the rules which one counts. The
// page has no date of its own, so the current moment is passed along with the time.
void TwizSchedule::pgMonthsLeave() {
  TScheduleMonthly values;
  values.by_day = rbMonthlyAbsolute->isChecked();
  values.day_text = ToStdString(edtMonthlyDay->text());
  values.week = cboMonthlyWeekOfMonth->currentIndex();
  values.weekday = cboMonthlyDayOfWeek->currentIndex();
  values.months = fmeMonths->Months();
  ScheduleLeaveMonthly(*trigger_, ScheduleTimeOf(*dtpMonthlyTime), DateNow(), values);
}

void TwizSchedule::pgMonthsNext() {
  // The day is tested only when its radio button is checked, so a bad number left in the edit does
  // not hold up a task that runs on a weekday.
  if (rbMonthlyAbsolute->isChecked() && !ScheduleDayValid(ScheduleTypedDay(ToStdString(edtMonthlyDay->text())))) {
    pgMonths->NextPage = nullptr;
    ShowInformation(std::string(kScheduleDayOfMonthMessage), 0);
    edtMonthlyDay->setFocus();
    return;
  }
  GoOnFrom(pgMonths);
}

void TwizSchedule::pgLastBack() {
  // Worked out at each Back, since the user may have returned to the period page and chosen
  // another kind in between. Without a trigger, -1 stands in for the kind.
  pgLast->BackPage = PageOf(ScheduleLastBack(trigger_ ? trigger_->GetKind() : -1));
}
