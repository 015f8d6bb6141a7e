/*
 * Runs a work through a module while an application-modal window reports on it. Run puts Poll in
 * place of the module's idle handler for as long as the work lasts, and Poll updates the bar and
 * the clock and pumps the events. A press of Stop arrives through those events, asks the module to
 * stop and leaves a flag from which Poll repeats the request once. The pointer module_ is set only
 * during Run, so outside it Stop does nothing.
 */
#include "views/docks/WorkProgressDialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Modules.h"

namespace {

// "00:01:05": the time a work has run.
QString WorkProgressElapsedText(qint64 milliseconds) {
  // Part seconds are dropped: 3,725,999 ms gives 3725 s, shown as 01:02:05. The hours don't wrap,
  // so 100 hours take three digits.
  const qint64 seconds = milliseconds / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

TdlgWorkProgress::TdlgWorkProgress(QWidget* parent)
    : TdlgParent(parent),
      lblStatus(new QLabel(this)),
      pbWork(new QProgressBar(this)),
      lblElapsed(new QLabel(this)),
      btnStop(new QPushButton(QStringLiteral("&Stop"), this)) {
  setObjectName(QStringLiteral("dlgWorkProgress"));
  setWindowTitle(QStringLiteral("Please Wait"));
  setAccessibleName(QStringLiteral("Please Wait"));
  setWindowModality(Qt::ApplicationModal);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setAccessibleName(QStringLiteral("Status"));
  lblStatus->setTextFormat(Qt::PlainText);
  lblStatus->setWordWrap(true);
  lblStatus->setMinimumWidth(320);
  pbWork->setObjectName(QStringLiteral("pbWork"));
  pbWork->setAccessibleName(QStringLiteral("Progress"));
  pbWork->setTextVisible(false);
  lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
  lblElapsed->setAccessibleName(QStringLiteral("Time spent"));
  lblElapsed->setText(WorkProgressElapsedText(0));
  btnStop->setObjectName(QStringLiteral("btnStop"));
  btnStop->setAccessibleName(QStringLiteral("Stop"));
  // Keeps the Enter key from pressing Stop by accident.
  btnStop->setAutoDefault(false);
  auto* bar = new QHBoxLayout;
  bar->addWidget(pbWork, 1);
  bar->addWidget(lblElapsed);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnStop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblStatus);
  layout->addLayout(bar);
  layout->addLayout(buttons);
  connect(btnStop, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgWorkProgress.btnStopClick", [this] { btnStopClick(); }); });
}

bool TdlgWorkProgress::Run(TModule& module, const std::string& status,
                           const TWorkAction::TWork& work, bool stoppable) {
  module_ = &module;
  // Both flags start afresh, so the same dialog can run one work after another.
  stop_requested_ = false;
  stop_delivered_ = false;
  started_ = QDateTime::currentMSecsSinceEpoch();
  lblStatus->setText(ToQString(status));
  // An empty range makes Qt show a moving bar; it stays so until Poll sees a share above zero.
  pbWork->setRange(0, 0);
  btnStop->setEnabled(stoppable);
  btnStop->setToolTip(stoppable ? QString()
                                : QStringLiteral("This step cannot be stopped; it ends by its "
                                                 "time-out."));
  TModule::TIdleEvent kept = module.OnIdle();
  module.SetOnIdle([this] { Poll(); });
  // Puts the former idle handler back and hides the window on every way out of Run, also when
  // RunWork throws. The idle handler captures this dialog, so it must not stay with the module.
  struct TEnd {
    TdlgWorkProgress* dialog;
    TModule& module;
    TModule::TIdleEvent kept;
    ~TEnd() {
      module.SetOnIdle(std::move(kept));
      dialog->hide();
      dialog->module_ = nullptr;
    }
  } end{this, module, std::move(kept)};
  adjustSize();
  show();
  // Brings the window up before the work starts. A Stop pressed here finds module_ already set and
  // is remembered in stop_requested_.
  QCoreApplication::processEvents();
  return module.RunWork(work, stoppable);
}

void TdlgWorkProgress::Poll() {
  // A Stop pressed while the window came up, before the work began, found
  // nothing to stop: the work hears of it at its first poll.
  if (module_ && stop_requested_ && !stop_delivered_) {
    stop_delivered_ = true;
    module_->Stop();
  }
  if (module_) {
    const double done = module_->Progress();
    if (done > 0.0) {
      pbWork->setRange(0, 100);
      // Rounds to the nearest percent: a share of 0.426 gives 43.1, cut to 43.
      pbWork->setValue(static_cast<int>(done * 100.0 + 0.5));
    }
  }
  lblElapsed->setText(WorkProgressElapsedText(QDateTime::currentMSecsSinceEpoch() - started_));
  QCoreApplication::processEvents();
}

void TdlgWorkProgress::btnStopClick() {
  // The disabled button also marks work that cannot be stopped or was already asked to, so Escape,
  // which comes here through reject, obeys the same rule.
  if (!module_ || !btnStop->isEnabled()) return;
  stop_requested_ = true;
  btnStop->setEnabled(false);
  lblStatus->setText(QStringLiteral("Stopping ..."));
  module_->Stop();
}

// The base class is not called, so the window stays up and only the end of Run hides it.
void TdlgWorkProgress::reject() { btnStopClick(); }

bool RunWorkWithProgress(QWidget* parent, const std::string& title, const std::string& status,
                         const TWorkAction::TWork& work, bool stoppable) {
  TRef<TModule> module = MakeRef<TModule>();
  TdlgWorkProgress dialog(parent);
  dialog.setWindowTitle(ToQString(title));
  // Run does not reset the module itself, so it is done here first.
  module->Reset();
  return dialog.Run(*module, status, work, stoppable);
}
