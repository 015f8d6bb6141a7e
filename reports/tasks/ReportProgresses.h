#pragma once

// The progress of one report run as the template module shows it: a status
// line, a step that keeps the display alive and tells whether the user
// cancelled, and the cancel flag. The GUI gives a small dialog with a
// throbber and a Cancel button; scheduled runs and tests use the headless
// one, which shows nothing and never cancels.
//
// The template module makes one for each Generate (through its factory) and
// frees it when the run ends. Main thread only.

#include <functional>
#include <memory>
#include <string>

class TReportProgress {
 public:
  TReportProgress() = default;
  TReportProgress(const TReportProgress&) = delete;
  TReportProgress& operator=(const TReportProgress&) = delete;
  virtual ~TReportProgress() = default;

  // Shows the progress and brings it to the front; a scheduled run never
  // calls it.
  virtual void Show() = 0;
  // The line under the throbber ("Generating report...").
  virtual void SetStatus(const std::string& text) = 0;
  // Advances the throbber and lets the display process its events; false
  // once Cancel was pressed.
  virtual bool Idle() = 0;
  virtual bool Cancelled() const = 0;
};

// Shows nothing and never cancels; keeps the last status for the curious.
class THeadlessReportProgress final : public TReportProgress {
 public:
  void Show() override {}
  void SetStatus(const std::string& text) override { status_ = text; }
  bool Idle() override { return true; }
  bool Cancelled() const override { return false; }

  const std::string& Status() const { return status_; }

 private:
  std::string status_;
};

// Makes the progress of one run; an empty factory or one answering none
// gives the headless progress.
using TReportProgressFactory = std::function<std::unique_ptr<TReportProgress>()>;
