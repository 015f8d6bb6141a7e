/*
 * Builds the wizard's pages in code and gives their controls starting values. The constructor
 * calls BuildPages, which creates the widgets and layouts and stores their addresses in the
 * members; Initialise later sets the titles, fills the lists and ends by calling WirePages, which
 * attaches the page handlers. That order is required, because Initialise and WirePages dereference
 * pointers that have no value until BuildPages has assigned them. A period is identified by its
 * position throughout: the button's place in the table is its group id and also its index in
 * kSchedulePeriodKinds. PageOf turns the page value chosen by the flow rules into the widget to
 * show.
 */
#include "views/tasks/ScheduleWizards.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/schedulers/AdvSchedulers.h"
#include "foundation/widgets/QtStrings.h"
#include "views/tasks/ScheduleDateEdits.h"
#include "views/tasks/ScheduleTickFrames.h"

namespace {

// The object name is derived from the page's, so "pgOnce" gives "pgOnceBody". The page must
// therefore be named before its body is made, which NewSchedulePage sees to.
QWidget* NewSchedulePageBody(TVorInnerPage* page) {
  auto* body = new QWidget(page);
  body->setObjectName(page->objectName() + QStringLiteral("Body"));
  // In the page's coordinates the body runs from x 16 to 486 and from y 64 to 308. The layout that
  // BuildPages installs on the body arranges the controls inside this rectangle.
  body->setGeometry(16, 64, 470, 244);
  return body;
}

TVorInnerPage* NewSchedulePage(QWidget* pages, const char* name, const char* title, const char* subtitle) {
  auto* page = new TVorInnerPage(pages);
  page->setObjectName(QString::fromLatin1(name));
  page->SetTitle(title);
  page->SetSubtitle(subtitle);
  return page;
}

QDateEdit* NewScheduleDate(QWidget* parent, const char* name, const char* accessible) {
  auto* edit = new QDateEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(QString::fromLatin1(accessible));
  edit->setCalendarPopup(true);
  return edit;
}

QTimeEdit* NewScheduleTime(QWidget* parent, const char* name, const char* accessible) {
  auto* edit = new QTimeEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(QString::fromLatin1(accessible));
  // HH counts 24 hours, so five past two in the afternoon reads 14:05 whatever the locale's own
  // time format is.
  edit->setDisplayFormat(QStringLiteral("HH:mm"));
  return edit;
}

// The field holds plain text and starts at "1". The page handlers pass the text on unparsed, and
// the schedule rules turn it into a number.
QLineEdit* NewScheduleNumber(QWidget* parent, const char* name, const char* accessible) {
  auto* edit = new QLineEdit(QStringLiteral("1"), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setAccessibleName(QString::fromLatin1(accessible));
  edit->setMaximumWidth(60);
  return edit;
}

// A label with its buddy, so that the mnemonic reaches the control.
QLabel* NewScheduleLabel(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  return label;
}

// "Perform this task every [n] day(s)".
QHBoxLayout* NewScheduleEveryRow(QWidget* parent, QLineEdit* edit, const char* unit) {
  // The row starts without a parent and belongs to the form once addRow takes it. The widgets get
  // their parent directly, so they do not depend on that step.
  auto* row = new QHBoxLayout();
  row->addWidget(NewScheduleLabel(parent, "&Perform this task every", edit));
  row->addWidget(edit);
  row->addWidget(new QLabel(QString::fromLatin1(unit), parent));
  // The stretch takes the spare width, which keeps the edit and its unit next to the label.
  row->addStretch();
  return row;
}


}  // namespace

// BuildPages creates the pages on pnlPages, so that panel must exist by the time the base
// constructor returns.
TwizSchedule::TwizSchedule(QWidget* owner) : TwizTallador(owner) { BuildPages(); }

void TwizSchedule::BuildPages() {
  pgPeriod = NewSchedulePage(pnlPages, "pgPeriod", "Period", "Perform the task at the specified period.");
  QWidget* body = NewSchedulePageBody(pgPeriod);
  grpPeriods = new QButtonGroup(this);
  const std::array<std::pair<const char*, const char*>, 6> periods = {{
      {"rbOnce", "&One time only"},
      {"rbDaily", "&Daily"},
      {"rbWeekly", "&Weekly"},
      {"rbMonthly", "&Monthly"},
      {"rbStartup", "When my &computer starts"},
      {"rbLogon", "When I &log on"},
  }};
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  for (std::size_t i = 0; i < periods.size(); ++i) {
    rbPeriods[i] = new QRadioButton(QString::fromUtf8(periods[i].second), body);
    rbPeriods[i]->setObjectName(QString::fromLatin1(periods[i].first));
    // The id is the table position: "Weekly" gets 2, and a click on it makes RadioClick read
    // kSchedulePeriodKinds[2]. The table must keep that list's order. Ids from 0 upwards also
    // leave -1 free to mean that no button is checked.
    grpPeriods->addButton(rbPeriods[i], static_cast<int>(i));
    column->addWidget(rbPeriods[i]);
  }
  column->addStretch();
  // These names point at the same buttons as the array. If a row of the table moves, its index
  // here has to move with it.
  rbOnce = rbPeriods[0];
  rbDaily = rbPeriods[1];
  rbWeekly = rbPeriods[2];
  rbMonthly = rbPeriods[3];
  rbStartup = rbPeriods[4];
  rbLogon = rbPeriods[5];

  pgOnce = NewSchedulePage(pnlPages, "pgOnce", "Once", "Select the date and time for this task to start.");
  // The variable is reused for each page, so controls created after this line belong to the new
  // page's body.
  body = NewSchedulePageBody(pgOnce);
  dtpOnceDate = NewScheduleDate(body, "dtpOnceDate", "Start date");
  dtpOnceTime = NewScheduleTime(body, "dtpOnceTime", "Start time");
  auto* form = new QFormLayout(body);
  form->addRow(NewScheduleLabel(body, "Start &date", dtpOnceDate), dtpOnceDate);
  form->addRow(NewScheduleLabel(body, "Start &time", dtpOnceTime), dtpOnceTime);

  pgDays = NewSchedulePage(pnlPages, "pgDays", "Daily", "Select the day and time for this task to start.");
  body = NewSchedulePageBody(pgDays);
  dtpDailyDate = NewScheduleDate(body, "dtpDailyDate", "Start date");
  dtpDailyTime = NewScheduleTime(body, "dtpDailyTime", "Start time");
  edtDays = NewScheduleNumber(body, "edtDays", "Days between runs");
  form = new QFormLayout(body);
  form->addRow(NewScheduleLabel(body, "Start &date", dtpDailyDate), dtpDailyDate);
  form->addRow(NewScheduleLabel(body, "Start &time", dtpDailyTime), dtpDailyTime);
  // The row is added without a label of its own and spans both columns of the form, since the
  // sentence carries its label inside.
  form->addRow(NewScheduleEveryRow(body, edtDays, "day(s)"));

  pgWeeks = NewSchedulePage(pnlPages, "pgWeeks", "Weekly",
                            "Select the time, weeks and day of the weeks you want the task to start.");
  body = NewSchedulePageBody(pgWeeks);
  dtpWeeklyTime = NewScheduleTime(body, "dtpWeeklyTime", "Start time");
  edtWeeks = NewScheduleNumber(body, "edtWeeks", "Weeks between runs");
  fmeDays = new TfmeDays(body);
  fmeDays->setObjectName(QStringLiteral("fmeDays"));
  form = new QFormLayout(body);
  form->addRow(NewScheduleLabel(body, "Start &time", dtpWeeklyTime), dtpWeeklyTime);
  form->addRow(NewScheduleEveryRow(body, edtWeeks, "week(s)"));
  // The buddy is the tick view inside the frame, so the mnemonic puts the focus on the list of
  // days and not on the frame around it.
  form->addRow(NewScheduleLabel(body, "&Select days of the week", fmeDays->vewTicks));
  form->addRow(fmeDays);

  pgMonths = NewSchedulePage(pnlPages, "pgMonths", "Monthly",
                             "Select the time, days and months you want the task to start.");
  body = NewSchedulePageBody(pgMonths);
  dtpMonthlyTime = NewScheduleTime(body, "dtpMonthlyTime", "Start time");
  // This button and rbMonthlyRelative share a parent, and Qt makes radio buttons with the same
  // parent exclusive by default. They need no button group, but moving one to another parent would
  // end the exclusion.
  rbMonthlyAbsolute = new QRadioButton(QStringLiteral("D&ay"), body);
  rbMonthlyAbsolute->setObjectName(QStringLiteral("rbMonthlyAbsolute"));
  edtMonthlyDay = NewScheduleNumber(body, "edtMonthlyDay", "Day of the month");
  rbMonthlyRelative = new QRadioButton(QStringLiteral("T&he"), body);
  rbMonthlyRelative->setObjectName(QStringLiteral("rbMonthlyRelative"));
  cboMonthlyWeekOfMonth = new QComboBox(body);
  cboMonthlyWeekOfMonth->setObjectName(QStringLiteral("cboMonthlyWeekOfMonth"));
  cboMonthlyWeekOfMonth->setAccessibleName(QStringLiteral("Week of the month"));
  cboMonthlyDayOfWeek = new QComboBox(body);
  cboMonthlyDayOfWeek->setObjectName(QStringLiteral("cboMonthlyDayOfWeek"));
  cboMonthlyDayOfWeek->setAccessibleName(QStringLiteral("Day of the week"));
  fmeMonths = new TfmeMonths(body);
  fmeMonths->setObjectName(QStringLiteral("fmeMonths"));
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(NewScheduleLabel(body, "Start &time", dtpMonthlyTime), 0, 0);
  grid->addWidget(dtpMonthlyTime, 0, 1);
  grid->addWidget(rbMonthlyAbsolute, 1, 0);
  grid->addWidget(edtMonthlyDay, 1, 1);
  grid->addWidget(rbMonthlyRelative, 2, 0);
  auto* relative = new QHBoxLayout();
  relative->addWidget(cboMonthlyWeekOfMonth);
  relative->addWidget(cboMonthlyDayOfWeek);
  grid->addLayout(relative, 2, 1);
  grid->addWidget(NewScheduleLabel(body, "Mo&nths", fmeMonths->vewTicks), 0, 2);
  // The frame starts at row 1 of column 2 and covers three rows, 1 to 3. Row 3 holds nothing else
  // and takes the stretch, so the frame gets the spare height while the inputs in rows 0 to 2 stay
  // close together.
  grid->addWidget(fmeMonths, 1, 2, 3, 1);
  grid->setColumnStretch(2, 1);
  grid->setRowStretch(3, 1);
}

// Meant to run once for a wizard: a second run would append the combo box entries again and
// connect the radio buttons twice.
void TwizSchedule::Initialise() {
  TwizTallador::Initialise();
  SetTitle("Schedule Wizard");
  pgFirst->setObjectName(QStringLiteral("pgFirst"));
  pgLast->setObjectName(QStringLiteral("pgLast"));
  pgFirst->SetTitle("Welcome to the Schedule Wizard");
  pgFirst->SetText("This wizard will allow you to schedule a task for unattended execution.");
  pgLast->SetTitle("Completing the Schedule Wizard");
  pgLast->SetText("You have now scheduled your task to run unattended.");
  pgLast->SetPrompt("To finish, click Finish.");
  // The position in each combo box is the value itself: pgMonthsEnter and pgMonthsLeave exchange
  // currentIndex with the schedule rules, so the entries must stay in the order of these tables.
  for (std::string_view week : kWeekOfMonthTexts) cboMonthlyWeekOfMonth->addItem(ToQString(week));
  for (std::string_view day : kDayNames) cboMonthlyDayOfWeek->addItem(ToQString(day));
  cboMonthlyWeekOfMonth->setCurrentIndex(0);
  cboMonthlyDayOfWeek->setCurrentIndex(0);
  // The date is read once, so both pages start from the same day even around midnight. Entering
  // either page replaces it with the trigger's own start.
  const QDate today = ScheduleQDate(DateNow());
  dtpOnceDate->setDate(today);
  dtpDailyDate->setDate(today);
  edtMonthlyDay->setText(QStringLiteral("1"));
  WirePages();
}

TVorPage* TwizSchedule::PageOf(TSchedulePage page) const {
  switch (page) {
    case TSchedulePage::First: return pgFirst;
    case TSchedulePage::Period: return pgPeriod;
    case TSchedulePage::Once: return pgOnce;
    case TSchedulePage::Daily: return pgDays;
    case TSchedulePage::Weekly: return pgWeeks;
    case TSchedulePage::Monthly: return pgMonths;
    case TSchedulePage::Last: return pgLast;
  }
  // Reached when the value is none of the enumerators listed. Leaving out a default case lets a
  // compiler warn when a new page value has no entry in the switch.
  return pgLast;
}
