/*
 * Keeps nine check boxes and a days-of-week filter in step. A click on a day box saves all seven
 * days to the filter, recomputes the two group boxes and refreshes the host page; a click on a
 * group box first sets its days and then takes the same path. setting_boxes_ is raised while code
 * changes boxes, so the click handlers ignore those changes.
 */
#include "views/filters/FrameCheckboxDays.h"

#include <QGridLayout>

#include "controls/CheckBoxes.h"
#include "model/selection/PeriodFilters.h"
#include "views/filters/DateFrameRules.h"
#include "views/filters/HostPages.h"

namespace {

TQelCheckBox* NewDayBox(QWidget* parent, const char* name, const char* caption,
                        const char* spoken) {
  auto* box = new TQelCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setText(QString::fromLatin1(caption));
  box->setAccessibleName(QString::fromLatin1(spoken));
  return box;
}

}  // namespace

TfmeCheckboxDays::TfmeCheckboxDays(QWidget* parent)
    : TfmeTallador(parent), filter_(MakeRef<TDaysOfWeekFilter>()) {
  setObjectName(QStringLiteral("fmeCheckboxDays"));
  cbxMon = NewDayBox(this, "cbxMon", "Mon", "Monday");
  cbxTue = NewDayBox(this, "cbxTue", "Tue", "Tuesday");
  cbxWed = NewDayBox(this, "cbxWed", "Wed", "Wednesday");
  cbxThu = NewDayBox(this, "cbxThu", "Thu", "Thursday");
  cbxFri = NewDayBox(this, "cbxFri", "Fri", "Friday");
  cbxSat = NewDayBox(this, "cbxSat", "Sat", "Saturday");
  cbxSun = NewDayBox(this, "cbxSun", "Sun", "Sunday");
  cbxWeekdays = NewDayBox(this, "cbxWeekdays", "Weekdays", "Weekdays");
  cbxWeekend = NewDayBox(this, "cbxWeekend", "Weekend", "Weekend");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  TQelCheckBox* row0[] = {cbxMon, cbxTue, cbxWed, cbxThu, cbxFri};
  for (int i = 0; i < 5; ++i) grid->addWidget(row0[i], 0, i);
  grid->addWidget(cbxSat, 1, 0);
  grid->addWidget(cbxSun, 1, 1);
  grid->addWidget(cbxWeekdays, 1, 3);
  grid->addWidget(cbxWeekend, 1, 4);
  for (int day = 0; day < 7; ++day) DayBox(day)->OnClick = [this](QObject*) { CheckChanged(); };
  cbxWeekdays->OnClick = [this](QObject*) { cbxWeekdaysClick(); };
  cbxWeekend->OnClick = [this](QObject*) { cbxWeekendClick(); };
}

TfmeCheckboxDays::~TfmeCheckboxDays() = default;

// Maps the filter's day index to its box, 0 for Sunday to 6 for Saturday. The index is not
// checked, so callers stay within 0..6.
TQelCheckBox* TfmeCheckboxDays::DayBox(int day_of_week) const {
  TQelCheckBox* const boxes[] = {cbxSun, cbxMon, cbxTue, cbxWed, cbxThu, cbxFri, cbxSat};
  return boxes[day_of_week];
}

void TfmeCheckboxDays::LoadControls() {
  setting_boxes_ = true;
  for (int day = 0; day < 7; ++day) DayBox(day)->SetChecked(filter_->Day(day));
  UpdateGroups();
  setting_boxes_ = false;
}

// The filter is written first; the group boxes only mirror the days and are not stored.
void TfmeCheckboxDays::SaveControls() {
  for (int day = 0; day < 7; ++day) filter_->SetDay(day, DayBox(day)->isChecked());
  setting_boxes_ = true;
  UpdateGroups();
  setting_boxes_ = false;
}

// Callers raise setting_boxes_ first. Otherwise, when unticking Wednesday clears "Weekdays", a
// click handler run by that change would untick the other four days too.
void TfmeCheckboxDays::UpdateGroups() {
  TDayFlags days{};
  for (int day = 0; day < 7; ++day) days[day] = DayBox(day)->isChecked();
  cbxWeekdays->SetChecked(AllWeekdays(days));
  cbxWeekend->SetChecked(WholeWeekend(days));
}

// Reads the filter, not the boxes, so after the owner assigns the filter this answers for the new
// days even before LoadControls.
bool TfmeCheckboxDays::IsValid() const {
  TDayFlags days{};
  for (int day = 0; day < 7; ++day) days[day] = filter_->Day(day);
  return AnyDay(days);
}

std::string TfmeCheckboxDays::GetDescription() const {
  TDayFlags days{};
  for (int day = 0; day < 7; ++day) days[day] = filter_->Day(day);
  return DayFlagsDescription(days);
}

// Saves before refreshing, so the host page finds the new days in the filter.
void TfmeCheckboxDays::CheckChanged() {
  if (setting_boxes_) return;
  SaveControls();
  RefreshHostPage(this);
}

// The flag holds back the day boxes' handlers so that five changes lead to one save. It must drop
// before CheckChanged, which returns at once while it is set.
void TfmeCheckboxDays::cbxWeekdaysClick() {
  if (setting_boxes_) return;
  setting_boxes_ = true;
  for (int day = 1; day <= 5; ++day) DayBox(day)->SetChecked(cbxWeekdays->isChecked());
  setting_boxes_ = false;
  CheckChanged();
}

void TfmeCheckboxDays::cbxWeekendClick() {
  if (setting_boxes_) return;
  setting_boxes_ = true;
  // Saturday is index 6 and Sunday 0, so the two are set by name rather than in a loop.
  cbxSat->SetChecked(cbxWeekend->isChecked());
  cbxSun->SetChecked(cbxWeekend->isChecked());
  setting_boxes_ = false;
  CheckChanged();
}
