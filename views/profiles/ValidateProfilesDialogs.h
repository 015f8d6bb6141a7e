#pragma once

// TdlgValidateProfiles ("Troubleshoot Profiles"): checks a working copy of
// the profiles for keywords two profiles share, includes another profile
// takes first, includes their own excludes cancel and superfluous keywords;
// lists the problems, resolves them one by one (TdlgProblem) or ignores
// them, and exports the list as text. The check runs on a worker, from the
// first tick after the dialog shows, with the bar advancing per profile and
// the wait cursor shown; the list and OK wait for it, Cancel is always
// there (and stops it). The caller copies the working profiles back after
// OK. Main thread only.

#include <string>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"
#include "views/profiles/ProfileProblems.h"

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;
class TModule;
class TProfiles;
class TQelView;

class TdlgValidateProfiles : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgValidateProfiles(QWidget* parent = nullptr);
  ~TdlgValidateProfiles() override;

  // The working copy, owned: the caller assigns its profiles to it before
  // Execute and takes it back after OK.
  TProfiles& Profiles() const { return *profiles_; }
  const TProfileProblems& Problems() const { return problems_; }
  bool Checked() const { return checked_; }

  // The check (the timer's first tick); true when it ran to its end.
  bool tmrStartClick();
  void btnResolveClick();
  void btnIgnoreClick();
  void btnExportClick();
  // Every problem's line, ignored ones too, into the file (replaced).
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
  void Initialise() override;
  void UpdateControls() override;
  void reject() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildView();
  void FitColumn();
  // After the check, also one that failed or stopped part-way.
  void CheckEnded();

  TRef<TProfiles> profiles_;
  TRef<TModule> module_;
  TProfileProblems problems_;
  bool checked_ = false;
  bool checking_ = false;
};
