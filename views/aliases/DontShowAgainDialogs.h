#pragma once

// TdlgDontShowAgain: a Yes/No question with a box that silences it for
// good. The names of silenced dialogs (their object names) are kept in the
// settings' "DontShow" set; a silenced question is not shown and counts as
// Yes. TdlgUnassignedWarning is the question before a long unassigned list.
// Main thread only.

#include "controls/Dialogs.h"

class QCheckBox;
class QLabel;
class TStringSet;

class TdlgDontShowAgain : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgDontShowAgain(QWidget* parent = nullptr);

  // The "DontShow" set, borrowed; must outlive Execute. Without it the
  // question is always asked.
  void SetDontShow(TStringSet* dont_show) { dont_show_ = dont_show; }

  // True for Yes, or at once when silenced; the box's state is kept.
  bool Execute() override;

  QLabel* lblMessage;
  QCheckBox* chkDontShowAgain;

 private:
  TStringSet* dont_show_ = nullptr;
};

class TdlgUnassignedWarning : public TdlgDontShowAgain {
  Q_OBJECT
 public:
  explicit TdlgUnassignedWarning(QWidget* parent = nullptr);
};
