#pragma once

// TdlgReportProgress: the small "Please Wait" window of a report run: a
// throbber, the status line under it and a Cancel button. Cancel (the
// button, Escape or closing the window) only sets Cancelled; the run asks
// for it at its next Idle and stops there. TQtReportProgress is the
// template module's progress (reports/tasks/ReportProgresses.h) on it.
//
// Main (GUI) thread only.

#include <memory>
#include <string>

#include "controls/Dialogs.h"
#include "reports/tasks/ReportProgresses.h"

class QLabel;
class TVorThrobber;

class TdlgReportProgress : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgReportProgress(QWidget* parent = nullptr);

  QLabel* lblProgress;
  TVorThrobber* stThrob;

  bool Cancelled() const { return cancelled_; }
  // The label's text, repainted at once.
  void SetStatus(const std::string& text);
  // The throbber steps, the window comes to the front and the pending
  // events are processed; false once Cancel was pressed.
  bool Idle();

  // Cancelled, the window stays until the run ends.
  void reject() override;

 private:
  void btnCancelClick();

  bool cancelled_ = false;
};

class TQtReportProgress final : public TReportProgress {
 public:
  TQtReportProgress();
  ~TQtReportProgress() override;

  void Show() override;
  void SetStatus(const std::string& text) override { dialog_->SetStatus(text); }
  bool Idle() override { return dialog_->Idle(); }
  bool Cancelled() const override { return dialog_->Cancelled(); }

  TdlgReportProgress& Dialog() const { return *dialog_; }

 private:
  std::unique_ptr<TdlgReportProgress> dialog_;
};
