/*
 * Edits a date range as whole day numbers, with DayToDate and DateToDay translating for the
 * pickers. LoadControls copies the filter into the pickers and SaveControls copies them back; a
 * user's change only calls the owner's callback and leaves the filter alone. IsValid and
 * GetDescription read the pickers, so they also cover edits not yet saved.
 */
#include "views/filters/FrameAbsolute.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>

#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/PeriodFilters.h"
#include "views/filters/DateFrameRules.h"

namespace {

// Day 0 of the date-time scale.
QDate AbsoluteDayZero() { return QDate(1899, 12, 30); }

QDateEdit* NewDatePicker(QWidget* parent, const char* name, const char* spoken) {
  auto* picker = new QDateEdit(parent);
  picker->setObjectName(QString::fromLatin1(name));
  picker->setAccessibleName(QString::fromLatin1(spoken));
  picker->setCalendarPopup(true);
  picker->setDisplayFormat(ToQString(DatePickerPattern(Locale())));
  picker->setMinimumDate(AbsoluteDayZero());
  picker->setDate(AbsoluteDayZero());
  return picker;
}

}  // namespace

// Day 0 is 1899-12-30, so day 2 gives 1900-01-01.
QDate DayToDate(int32_t day) { return AbsoluteDayZero().addDays(day); }

// The inverse of DayToDate; an invalid date gives 0, as daysTo does.
int32_t DateToDay(const QDate& date) {
  return static_cast<int32_t>(AbsoluteDayZero().daysTo(date));
}

TfmeAbsolute::TfmeAbsolute(QWidget* parent)
    : TfmeTallador(parent),
      lblFrom(new QLabel(QStringLiteral("From"), this)),
      dpFrom(NewDatePicker(this, "dpFrom", "From")),
      lblTo(new QLabel(QStringLiteral("To"), this)),
      dpTo(NewDatePicker(this, "dpTo", "To")),
      filter_(MakeRef<TAbsoluteFilter>()) {
  setObjectName(QStringLiteral("fmeAbsolute"));
  lblFrom->setObjectName(QStringLiteral("lblFrom"));
  lblTo->setObjectName(QStringLiteral("lblTo"));
  lblFrom->setBuddy(dpFrom);
  lblTo->setBuddy(dpTo);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(lblFrom, 0, 0);
  grid->addWidget(dpFrom, 0, 1);
  grid->addWidget(lblTo, 0, 2);
  grid->addWidget(dpTo, 0, 3);
  grid->setColumnStretch(4, 1);
  // dateChanged also fires when code sets the date, so loading_ keeps the callback for the user's
  // own changes.
  connect(dpFrom, &QDateEdit::dateChanged, this, [this] {
    if (loading_ || !OnFromChange) return;
    GuardQtCall("TfmeAbsolute.dpFromChange", [this] { OnFromChange(this); });
  });
  connect(dpTo, &QDateEdit::dateChanged, this, [this] {
    if (loading_ || !OnToChange) return;
    GuardQtCall("TfmeAbsolute.dpToChange", [this] { OnToChange(this); });
  });
}

TfmeAbsolute::~TfmeAbsolute() = default;

int32_t TfmeAbsolute::FromDay() const { return DateToDay(dpFrom->date()); }
int32_t TfmeAbsolute::ToDay() const { return DateToDay(dpTo->date()); }

// setDate emits its signal before it returns, so raising loading_ around the call is enough to
// silence OnFromChange.
void TfmeAbsolute::SetFromDay(int32_t day) {
  loading_ = true;
  dpFrom->setDate(DayToDate(day));
  loading_ = false;
}

void TfmeAbsolute::SetToDay(int32_t day) {
  loading_ = true;
  dpTo->setDate(DayToDate(day));
  loading_ = false;
}

void TfmeAbsolute::LoadControls() {
  SetFromDay(filter_->Start());
  SetToDay(filter_->Finish());
}

// Stores both days without checking their order; a caller that needs a proper range asks IsValid
// first.
void TfmeAbsolute::SaveControls() {
  filter_->SetStart(FromDay());
  filter_->SetFinish(ToDay());
}

// Equal days are valid and make a range of one day.
bool TfmeAbsolute::IsValid() const { return ToDay() >= FromDay(); }

std::string TfmeAbsolute::GetDescription() const {
  return Format("%s - %s", {DateFormatShort(FromDay()), DateFormatShort(ToDay())});
}
