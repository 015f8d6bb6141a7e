#pragma once

// TdlgFolder: the properties of a folder input: its mask, whether new files
// are searched for and through subfolders, and for an FTP folder the user
// name and password of its location. Main thread only.

#include "views/import/InputDialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TGenericFolder;

class TdlgFolder : public TdlgInput {
  Q_OBJECT
 public:
  explicit TdlgFolder(QWidget* parent = nullptr);

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // The check boxes' clicks.
  void CheckChange();

  QLabel* lblContains;
  QLabel* lblMask;
  QComboBox* cboMask;
  TQelCheckBox* chkSearch;
  TQelCheckBox* chkRecurse;
  QWidget* pnlAuthentication;
  QLineEdit* edtUsername;
  QLineEdit* edtPassword;

 private:
  TGenericFolder* Folder() const;
};
