/*
 * Keeps a small window responsive while a report run holds the main thread. The run calls Idle
 * between its steps; that call lets Qt deliver clicks, and one on Cancel sets cancelled_, which
 * makes Idle answer false. Nothing here interrupts the run, so Cancel works only as promptly as
 * Idle is called. TQtReportProgress owns the window and passes the run's calls on to it.
 */
#include "views/main/ReportProgressDialogs.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/Throbbers.h"

TdlgReportProgress::TdlgReportProgress(QWidget* parent) : TdlgTallador(parent) {
  setWindowTitle(QStringLiteral("Please Wait"));
  setAccessibleName(QStringLiteral("Please Wait"));
  btnOk->hide();
  btnCancel->setDefault(true);
  btnCancel->setAccessibleName(QStringLiteral("Cancel"));
  btnCancel->setAccessibleDescription(QStringLiteral("Stops the report; nothing is published"));
  stThrob = new TVorThrobber(pnlClient);
  stThrob->setObjectName(QStringLiteral("stThrob"));
  stThrob->setAccessibleName(QStringLiteral("Working"));
  stThrob->setFixedHeight(16);
  stThrob->setMinimumWidth(240);
  lblProgress = new QLabel(pnlClient);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  lblProgress->setAccessibleName(QStringLiteral("Progress"));
  lblProgress->setTextFormat(Qt::PlainText);
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(stThrob);
  layout->addWidget(lblProgress);
  // The base dialog's Cancel would end the window; here it asks the run to
  // stop instead.
  btnCancel->disconnect(this);
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  setModal(false);
}

void TdlgReportProgress::SetStatus(const std::string& text) {
  lblProgress->setText(QString::fromStdString(text));
  // Paints now, because the busy run may not reach the event loop before the next status.
  lblProgress->repaint();
}

bool TdlgReportProgress::Idle() {
  stThrob->Step();
  if (isVisible()) raise();
  QCoreApplication::processEvents();
  return !cancelled_;
}

// The base reject is not called, as it would close the window during the run.
void TdlgReportProgress::reject() { btnCancelClick(); }

void TdlgReportProgress::btnCancelClick() {
  // Not reset anywhere here, so each run needs a new dialog.
  cancelled_ = true;
  btnCancel->setEnabled(false);
}

TQtReportProgress::TQtReportProgress() : dialog_(std::make_unique<TdlgReportProgress>()) {}

TQtReportProgress::~TQtReportProgress() = default;

void TQtReportProgress::Show() {
  dialog_->show();
  dialog_->raise();
  dialog_->activateWindow();
}
