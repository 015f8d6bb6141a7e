#pragma once

// TdlgSaveOnClose: the question asked when the main window closes with one
// storage holding data. "Save data" keeps the data; "Delete" empties the
// storage (also closing it after a failure, which then reaches the caller);
// "Cancel" keeps the window open. The tick "Don't show this dialog again"
// writes the setting "ShowSaveOnClose" at once and disables "Delete".
// Main thread only.

#include "controls/Dialogs.h"

class QCheckBox;
class QLabel;
class TSettings;
class TStorage;

class TdlgSaveOnClose : public TdlgParent {
  Q_OBJECT
 public:
  explicit TdlgSaveOnClose(QWidget* parent = nullptr);

  // Both borrowed; set before Execute.
  void SetStorage(TStorage* storage) { storage_ = storage; }
  void SetSettings(TSettings* settings) { settings_ = settings; }
  void LoadControls() override;

  void btnDeleteClick();
  void btnSaveClick();
  void btnCancelClick();
  void chkSaveOnCloseClick();

  QLabel* lblText;
  QPushButton* btnDelete;
  QPushButton* btnSave;
  QPushButton* btnCancel;
  QCheckBox* chkSaveOnClose;

 private:
  TStorage* storage_ = nullptr;
  TSettings* settings_ = nullptr;
};
