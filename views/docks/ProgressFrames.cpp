/*
 * Shows an estimate as a bar and a time label while a long action runs. Start notes the start
 * time, each Update asks OnProgress for the done fraction when a refresh is due, and Stop puts the
 * idle reading back. The elapsed time stays readable after Stop.
 */
#include "views/docks/ProgressFrames.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "foundation/widgets/QtStrings.h"

TfmeProgress::TfmeProgress(QWidget* parent)
    : TfmeParent(parent),
      lblRemaining(new QLabel(QStringLiteral("00:00:00"), this)),
      pnlGap(new QWidget(this)),
      pnlProgressBar(new QWidget(this)),
      pbStatus(new QProgressBar(pnlProgressBar)) {
  setObjectName(QStringLiteral("fmeProgress"));
  lblRemaining->setObjectName(QStringLiteral("lblRemaining"));
  lblRemaining->setAccessibleName(QStringLiteral("Remaining time"));
  pbStatus->setObjectName(QStringLiteral("pbStatus"));
  pbStatus->setAccessibleName(QStringLiteral("Progress"));
  pbStatus->setRange(0, 100);
  pbStatus->setValue(0);
  pbStatus->setTextVisible(false);
  pnlGap->setFixedWidth(4);
  auto* bar = new QHBoxLayout(pnlProgressBar);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->addWidget(pbStatus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(pnlProgressBar, 1);
  layout->addWidget(pnlGap);
  layout->addWidget(lblRemaining);
}

void TfmeProgress::SetClock(TProgressEstimate::TNow now, TProgressEstimate::TTicks ticks) {
  // The estimate is replaced whole, so a start time already taken is lost: set the clock before
  // Start.
  estimate_ = TProgressEstimate(std::move(now), std::move(ticks));
}

void TfmeProgress::Start() { estimate_.Start(); }

void TfmeProgress::Update() {
  const std::function<double()> question = OnProgress ? OnProgress : [] { return 0.0; };
  if (auto reading = estimate_.Update(question)) {
    Show(*reading);
    if (OnUpdate) OnUpdate();
  }
  // Handlers of waiting events run in here, before Update returns, so they can change this frame
  // or call it again.
  QCoreApplication::processEvents();
}

void TfmeProgress::Stop() {
  estimate_.Stop();
  Show(TProgressEstimate::Idle());
}

void TfmeProgress::Show(const TProgressEstimate::TReading& reading) {
  pbStatus->setValue(reading.position);
  lblRemaining->setText(ToQString(reading.remaining));
}
