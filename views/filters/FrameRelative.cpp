/*
 * Edits a relative period as a count, a unit and a check box. Values move from the filter to the
 * widgets in LoadControls and back in SaveControls, and until that save the filter keeps its old
 * values. IsValid and GetDescription read the widgets instead, so they reflect what is typed at
 * that moment. Changes to the widgets end in OnChange, except while loading_ is set.
 */
#include "views/filters/FrameRelative.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "controls/CheckBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/PeriodFilters.h"
#include "views/filters/DateFrameRules.h"

namespace {

// Drops every typed character but the digits and Backspace; editing and
// moving keys pass.
class TRelativeCountKeys final : public QObject {
 public:
  using QObject::QObject;

 protected:
  // A key event is dropped whole if one printable character in its text is not allowed. Arrow keys
  // carry no text, and Backspace or Ctrl+V carry a control character, so they pass at the second
  // test; pasted text is therefore not checked here.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return false;
    for (QChar c : text)
      if (!RelativeCountKeyAllowed(c.unicode())) return true;
    return false;
  }
};

}  // namespace

TfmeRelative::TfmeRelative(QWidget* parent)
    : TfmeTallador(parent),
      lblLast(new QLabel(QStringLiteral("Last"), this)),
      edtLast(new QLineEdit(QStringLiteral("1"), this)),
      cboPeriods(new QComboBox(this)),
      chkNow(new TQelCheckBox(this)),
      filter_(MakeRef<TRelativeFilter>()) {
  setObjectName(QStringLiteral("fmeRelative"));
  lblLast->setObjectName(QStringLiteral("lblLast"));
  edtLast->setObjectName(QStringLiteral("edtLast"));
  edtLast->setAccessibleName(QStringLiteral("Last"));
  lblLast->setBuddy(edtLast);
  edtLast->installEventFilter(new TRelativeCountKeys(edtLast));
  cboPeriods->setObjectName(QStringLiteral("cboPeriods"));
  cboPeriods->setAccessibleName(QStringLiteral("Periods"));
  // The item's index is the unit's number: SaveControls casts it straight to TCalendarUnit, so the
  // items must stay in that order.
  for (int32_t unit = 0; unit < 5; ++unit) cboPeriods->addItem(ToQString(RelativeUnitName(unit)));
  cboPeriods->setCurrentIndex(0);
  chkNow->setObjectName(QStringLiteral("chkNow"));
  chkNow->setText(QStringLiteral("Include current period."));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(lblLast, 0, 0);
  grid->addWidget(edtLast, 0, 1);
  grid->addWidget(cboPeriods, 0, 2);
  grid->addWidget(chkNow, 1, 1, 1, 2);
  grid->setColumnStretch(3, 1);
  connect(edtLast, &QLineEdit::textChanged, this,
          [this] { GuardQtCall("TfmeRelative.edtLastChange", [this] { edtLastChange(); }); });
  // Connected after the items are in, because filling an empty combo box already changes its index
  // and would call the handler during construction.
  connect(cboPeriods, &QComboBox::currentIndexChanged, this,
          [this] { GuardQtCall("TfmeRelative.cboPeriodsChange", [this] { cboPeriodsChange(); }); });
  chkNow->OnClick = [this](QObject*) { cboPeriodsChange(); };
  UpdateControls();
}

TfmeRelative::~TfmeRelative() = default;

void TfmeRelative::LoadControls() {
  // setText and setCurrentIndex signal at once, so without the flag OnChange would run with some
  // widgets still showing old values. The caption is refreshed at the end, since the handlers
  // skipped it.
  loading_ = true;
  edtLast->setText(QString::number(filter_->Last()));
  cboPeriods->setCurrentIndex(static_cast<int>(filter_->Style()));
  chkNow->SetChecked(filter_->UpToNow());
  loading_ = false;
  UpdateControls();
}

void TfmeRelative::SaveControls() {
  filter_->SetLast(ReadRelativeCount(ToStdString(edtLast->text()), 0));
  // A combo box without a current item has index -1, which max turns into 0, the first unit.
  filter_->SetStyle(static_cast<TCalendarUnit>(std::max(0, cboPeriods->currentIndex())));
  filter_->SetUpToNow(chkNow->isChecked());
}

void TfmeRelative::UpdateControls() {
  chkNow->setText(ToQString(IncludeCurrentCaption(std::max(0, cboPeriods->currentIndex()))));
  chkNow->setAccessibleName(chkNow->text());
}

bool TfmeRelative::IsValid() const {
  return RelativeChoiceValid(ToStdString(edtLast->text()), chkNow->isChecked());
}

std::string TfmeRelative::GetDescription() const {
  return RelativeChoiceDescription(ToStdString(edtLast->text()),
                                   std::max(0, cboPeriods->currentIndex()), chkNow->isChecked());
}

void TfmeRelative::edtLastChange() {
  if (loading_) return;
  UpdateControls();
  if (OnChange) OnChange(this);
}

void TfmeRelative::cboPeriodsChange() {
  if (loading_) return;
  UpdateControls();
  if (OnChange) OnChange(this);
}
