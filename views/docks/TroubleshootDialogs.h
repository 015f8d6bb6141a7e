#pragma once

// TdlgTroubleshoot: the frame of the troubleshooters (aliases, profiles).
// A working copy is checked on a worker from the first tick after the
// dialog shows, with the bar advancing per checked item; the problem list
// and OK wait for the check, Cancel is always there (and stops it). The
// list sorts by the chosen order; Resolve (also a double-click), Ignore and
// Export act on the focused problem; "No issues ..." shows when the check
// found nothing. The problems, their rows, their sorting and resolving are
// the troubleshooter's own (the hooks below). Main thread only, apart from
// CheckAll.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;
class TModule;
class TQelView;

class TdlgTroubleshoot : public TdlgTallador {
  Q_OBJECT
 public:
  // `no_issues` the label shown when nothing is found; `sort_names` the
  // orders of "Sort by:", the first chosen at start.
  TdlgTroubleshoot(QWidget* parent, const char* no_issues,
                   const std::vector<const char*>& sort_names);
  ~TdlgTroubleshoot() override;

  bool Checked() const { return checked_; }

  // The check (the timer's first tick); true when it ran to its end.
  bool tmrStartClick();
  void btnResolveClick();
  void btnIgnoreClick();
  void btnExportClick();
  // Every problem's export line, ignored ones too, into the file (replaced).
  bool ExportProblems(const std::string& file);

  QWidget* pnlProgress;
  QProgressBar* pbProgressBar;
  QWidget* pnlView;
  QLabel* lblNoIssues;
  TQelView* vewProblems;
  QToolBar* tbProblems;
  QAction* btnResolve;
  QAction* btnIgnore;
  QAction* btnExport;
  QComboBox* cbSort;
  QTimer* tmrStart;

 protected:
  // --- The troubleshooter's hooks.
  // How many items the check goes through (the bar's steps).
  virtual int32_t CheckItemCount() const = 0;
  // On the worker: checks every item of the working copy, telling
  // `after_item` each item's index once checked (false: stop), into a
  // list of its own that nothing else touches meanwhile.
  virtual void CheckAll(const std::function<bool(int32_t item)>& after_item) = 0;
  // On the main thread after the check: the found problems become the list.
  virtual void TakeFound() = 0;
  virtual int32_t ProblemCount() const = 0;
  // The row's HTML text; whether it is still active (not ignored).
  virtual std::string ProblemRow(int32_t row) const = 0;
  virtual bool ProblemActive(int32_t row) const = 0;
  virtual void SortProblems(int32_t order) = 0;
  virtual void IgnoreProblem(int32_t row) = 0;
  // Asks how to resolve the problem and carries out the answer.
  virtual void ResolveProblem(int32_t row) = 0;
  virtual std::string ExportText() const = 0;
  // "Export Troubleshoot Aliases to ...".
  virtual std::string ExportTitle() const = 0;

  // The list and OK are given also when the check failed part-way.
  bool show_after_failure_ = false;
  // The wait cursor shows while the check runs.
  bool wait_cursor_ = false;

  void Initialise() override;
  void UpdateControls() override;
  void reject() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildView(const std::vector<const char*>& sort_names);
  void FitColumn();
  void CheckEnded();

  TRef<TModule> module_;
  bool checked_ = false;
  bool checking_ = false;
};
