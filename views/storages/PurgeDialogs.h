#pragma once

// TdlgPurge, "Close Storage": confirms closing the selected storages and
// asks whether to delete them from disk too. Main thread only.

#include "controls/Dialogs.h"

class QCheckBox;
class QLabel;

class TdlgPurge : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgPurge(QWidget* parent = nullptr);

  // "Permanently delete the storage from disk." is ticked.
  bool GetPurge() const;

  QLabel* lblQuestion;
  QCheckBox* chkPurge;

 protected:
  void showEvent(QShowEvent* event) override;
};
