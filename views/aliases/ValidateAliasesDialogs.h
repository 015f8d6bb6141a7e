#pragma once

// TdlgValidateAliases ("Troubleshoot Aliases"): checks a working copy of
// the alias catalogue for items taken twice or made useless by masks, lists
// the problems and resolves them one by one (TdlgProblem) or ignores them;
// exports the list as text. The check runs on a worker, from the first
// tick after the dialog shows, with the bar advancing per alias; the list
// and OK wait for it, Cancel is always there (and stops it). The caller
// copies the working catalogue back after OK. Main thread only.

#include <string>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"
#include "views/aliases/AliasProblems.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QTimer;
class QToolBar;
class QAction;
class TCatalogue;
class TModule;
class TQelView;

class TdlgValidateAliases : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgValidateAliases(QWidget* parent = nullptr);
  ~TdlgValidateAliases() override;

  // The working copy, owned: the caller assigns its catalogue to it before
  // Execute and takes it back after OK.
  TCatalogue& Catalogue() const { return *catalogue_; }
  const TAliasProblems& Problems() const { return problems_; }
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

  TRef<TCatalogue> catalogue_;
  TRef<TModule> module_;
  TAliasProblems problems_;
  bool checked_ = false;
  bool checking_ = false;
};
