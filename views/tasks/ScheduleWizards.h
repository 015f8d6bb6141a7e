#pragma once

// TwizSchedule, the Schedule Wizard: edits one trigger of a batch task's
// scheduled job (once, daily, weekly, monthly on a day or a weekday, at
// start-up, at log-on) and commits it into the job on Finish; the job
// reaches the crontab when the task is committed. Cancel re-reads the
// trigger from the job, dropping the changes. The rules are
// ScheduleWizardFlows.h's. Main thread only.

#include <array>

#include "controls/TalladorWizards.h"
#include "views/tasks/ScheduleWizardFlows.h"

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QTimeEdit;
class TAdvScheduledTask;
class TAdvScheduledTaskTrigger;
class TfmeDays;
class TfmeMonths;

class TwizSchedule : public TwizTallador {
  Q_OBJECT
 public:
  explicit TwizSchedule(QWidget* owner = nullptr);

  // Runs the wizard on trigger `index` of `job`, read again from the job
  // first (which raises the binding's error to the caller). True when
  // finished; after Cancel the trigger holds what the job holds.
  bool ExecuteFor(TAdvScheduledTask& job, int index);
  // The trigger the pages edit (borrowed), as it is: ExecuteFor reads it
  // from the job first.
  void SetTrigger(TAdvScheduledTaskTrigger* trigger);
  TAdvScheduledTaskTrigger* Trigger() const { return trigger_; }

  // Commits the trigger, then finishes; a trigger the job refuses shows
  // why and the wizard stays.
  void Finish() override;
  // The period page's Next waits for a period to be chosen.
  void UpdateButtons() override;

  // Handlers, public for the tests.
  void RadioClick(int button);
  void MonthlyClick();
  void pgPeriodNext();
  void pgOnceEnter();
  void pgOnceLeave();
  void pgOnceNext();
  void pgDaysEnter();
  void pgDaysLeave();
  void pgDaysNext();
  void pgWeeksEnter();
  void pgWeeksLeave();
  void pgWeeksNext();
  void pgMonthsEnter();
  void pgMonthsLeave();
  void pgMonthsNext();
  void pgLastBack();

  TVorInnerPage* pgPeriod;
  std::array<QRadioButton*, 6> rbPeriods{};  // in kSchedulePeriodKinds' order
  QRadioButton* rbOnce;
  QRadioButton* rbDaily;
  QRadioButton* rbWeekly;
  QRadioButton* rbMonthly;
  QRadioButton* rbStartup;
  QRadioButton* rbLogon;
  QButtonGroup* grpPeriods;
  TVorInnerPage* pgOnce;
  QDateEdit* dtpOnceDate;
  QTimeEdit* dtpOnceTime;
  TVorInnerPage* pgDays;
  QDateEdit* dtpDailyDate;
  QTimeEdit* dtpDailyTime;
  QLineEdit* edtDays;
  TVorInnerPage* pgWeeks;
  QTimeEdit* dtpWeeklyTime;
  QLineEdit* edtWeeks;
  TfmeDays* fmeDays;
  TVorInnerPage* pgMonths;
  QTimeEdit* dtpMonthlyTime;
  QRadioButton* rbMonthlyAbsolute;
  QLineEdit* edtMonthlyDay;
  QRadioButton* rbMonthlyRelative;
  QComboBox* cboMonthlyWeekOfMonth;
  QComboBox* cboMonthlyDayOfWeek;
  TfmeMonths* fmeMonths;

 protected:
  void Initialise() override;

 private:
  void BuildPages();
  void WirePages();
  TVorPage* PageOf(TSchedulePage page) const;
  // Checks the button of the trigger's kind; none for a kind without one.
  void CheckKindButton();
  // Next from a kind's page: on to the last page.
  void GoOnFrom(TVorPage* page);
  // The past-time check of the once and daily pages: false keeps the page.
  bool StartPasses(TVorPage* page, QDateEdit* date, QTimeEdit* time);

  TAdvScheduledTaskTrigger* trigger_ = nullptr;
};
