/*
 * Offers the whole hours in an editable drop-down and treats its text as the only state: SetTime
 * writes it, and GetTime and IsValid parse it again on each call.
 */
#include "views/options/FrameTime.h"

#include <QComboBox>
#include <QHBoxLayout>

#include "foundation/widgets/QtStrings.h"

namespace {

constexpr int kFrameTimeHours = 24;
constexpr int kFrameTimeVisibleRows = 12;

}  // namespace

TfmeTime::TfmeTime(QWidget* parent) : TfmeTallador(parent), cboTime(new QComboBox(this)) {
  setObjectName(QStringLiteral("fmeTime"));
  cboTime->setObjectName(QStringLiteral("cboTime"));
  cboTime->setAccessibleName(QStringLiteral("Time"));
  cboTime->setEditable(true);
  // Typed times stay out of the list, which keeps its 24 hours.
  cboTime->setInsertPolicy(QComboBox::NoInsert);
  cboTime->setMaxVisibleItems(kFrameTimeVisibleRows);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cboTime);
  setFocusProxy(cboTime);
}

void TfmeTime::Initialise() {
  TfmeTallador::Initialise();
  cboTime->clear();
  for (int hour = 0; hour < kFrameTimeHours; ++hour) {
    // A time is a fraction of a day: hour 18 gives 18 / 24 = 0.75.
    cboTime->addItem(ToQString(TimeFormatLong(static_cast<TDateTime>(hour) / kFrameTimeHours)));
  }
  // Adding the first item to an empty box selects it; this deselects it before the starting text
  // is set.
  cboTime->setCurrentIndex(-1);
  cboTime->setEditText(QStringLiteral("12:00:00"));
}

TDateTime TfmeTime::GetTime() const {
  return DateTimeOfDay(StringToTime(ToStdString(cboTime->currentText())));
}

void TfmeTime::SetTime(TDateTime value) {
  cboTime->setEditText(ToQString(TimeFormatLong(DateTimeOfDay(value))));
}

bool TfmeTime::IsValid() const {
  TDateTime value = 0;
  return StringTryToTime(ToStdString(cboTime->currentText()), value);
}
