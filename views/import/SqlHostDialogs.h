#pragma once

// TdlgSqlHost ("Server Properties"): the search settings of a database
// host input of a database import: whether new databases and tables are
// searched for, the database and table name masks used then, and the
// time-out. Main thread only.

#include "views/import/InputDialogs.h"

class QLabel;
class QLineEdit;
class TSqlHost;

class TdlgSqlHost : public TdlgInput {
  Q_OBJECT
 public:
  // The time-out saved when the typed one is not a number.
  static constexpr int32_t kDefaultTimeout = 60;

  explicit TdlgSqlHost(QWidget* parent = nullptr);

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // Either check box: the masks follow "Use masks".
  void chkUseMaskClick();

  TQelCheckBox* chkSearchForNew;
  TQelCheckBox* chkUseMask;
  QLabel* lblMask;
  QLineEdit* edtMask;
  QLabel* lblTableMask;
  QLineEdit* edtTableMask;
  QLineEdit* edtTimeout;

 private:
  TSqlHost* Host() const;
};
