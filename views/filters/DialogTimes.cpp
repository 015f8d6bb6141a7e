/*
 * Shows two time frames side by side and converts between their fractions of a day and
 * milliseconds on a day of Scale. Every getter and setter converts afresh, so the caller sets
 * Scale before SetFrom and SetTo. OK arrives in done, which asks FormCloseQuery before the base
 * class may close the dialog.
 */
#include "views/filters/DialogTimes.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "views/filters/TimeRangeRules.h"
#include "views/options/FrameTime.h"

TdlgTimes::TdlgTimes(QWidget* parent)
    : TdlgTallador(parent),
      lblFrom(new QLabel(QStringLiteral("From:"), pnlClient)),
      fmeFrom(new TfmeTime(pnlClient)),
      lblDash(new QLabel(QStringLiteral("-"), pnlClient)),
      lblTo(new QLabel(QStringLiteral("To:"), pnlClient)),
      fmeTo(new TfmeTime(pnlClient)) {
  setObjectName(QStringLiteral("dlgTimes"));
  setWindowTitle(QStringLiteral("Times"));
  fmeFrom->setObjectName(QStringLiteral("fmeFrom"));
  fmeTo->setObjectName(QStringLiteral("fmeTo"));
  fmeFrom->setAccessibleName(QStringLiteral("From"));
  fmeTo->setAccessibleName(QStringLiteral("To"));
  auto* row = new QHBoxLayout(pnlClient);
  row->addWidget(lblFrom);
  row->addWidget(fmeFrom, 1);
  row->addWidget(lblDash);
  row->addWidget(lblTo);
  row->addWidget(fmeTo, 1);
}

// The base starts first here and ends last in Finalise, so the frames live within its span.
void TdlgTimes::Initialise() {
  TdlgTallador::Initialise();
  fmeFrom->RunInitialise();
  fmeTo->RunInitialise();
  lblFrom->setBuddy(fmeFrom->cboTime);
  lblTo->setBuddy(fmeTo->cboTime);
}

void TdlgTimes::Finalise() {
  fmeFrom->RunFinalise();
  fmeTo->RunFinalise();
  TdlgTallador::Finalise();
}

int64_t TdlgTimes::GetFrom() const { return FractionToMilliseconds(fmeFrom->GetTime(), Scale); }
// Goes through DialogRange with the start, so a midnight end comes back as the end of the day. The
// verdict is dropped here; FormCloseQuery is where it counts.
int64_t TdlgTimes::GetTo() const {
  int64_t start = 0;
  int64_t finish = 0;
  DialogRange(fmeFrom->GetTime(), fmeTo->GetTime(), Scale, start, finish);
  return finish;
}

void TdlgTimes::SetFrom(int64_t value) { fmeFrom->SetTime(MillisecondsToFraction(value, Scale)); }
void TdlgTimes::SetTo(int64_t value) { fmeTo->SetTime(MillisecondsToFraction(value, Scale)); }

void TdlgTimes::UpdateControls() {
  fmeFrom->UpdateControls();
  fmeTo->UpdateControls();
}

bool TdlgTimes::FormCloseQuery() {
  int64_t start = 0;
  int64_t finish = 0;
  // Both frames are checked first, so DialogRange judges only valid times.
  if (fmeFrom->IsValid() && fmeTo->IsValid() &&
      DialogRange(fmeFrom->GetTime(), fmeTo->GetTime(), Scale, start, finish)) {
    return true;
  }
  ShowInformation(kTimeRangeNotValid, 0);
  return false;
}

void TdlgTimes::done(int result) {
  // Only OK is checked; Cancel always passes. may_close starts false, so a check that fails inside
  // the guard leaves the dialog open.
  if (result == QDialog::Accepted) {
    bool may_close = false;
    GuardQtCall("TdlgTimes.FormCloseQuery", [&] { may_close = FormCloseQuery(); });
    if (!may_close) return;
  }
  TdlgTallador::done(result);
}
