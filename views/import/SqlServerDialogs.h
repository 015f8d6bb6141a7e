#pragma once

// TdlgSQLServer: the properties of a database server input of one database:
// the database, the user name and password to log in with and the time-out
// (a stored login as the current user is not offered: a note says so).
// OK makes the server reconnect and list its tables; Refresh lists its
// databases on a worker. Main thread only.

#include "views/import/InputDialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQelRadioButton;
class TSQLServer;

class TdlgSQLServer : public TdlgInput {
  Q_OBJECT
 public:
  explicit TdlgSQLServer(QWidget* parent = nullptr);

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // The check box's click.
  void CheckChange();
  // A choice of login: only the name and password boxes follow it.
  void rbLoginClick();
  // Lists the server's databases into the box, keeping the chosen one when
  // it is listed.
  void btnRefreshClick();

  QLabel* lblContains;
  QComboBox* cboDatabase;
  QPushButton* btnRefresh;
  TQelRadioButton* rbWindows;
  TQelRadioButton* rbSQL;
  QLabel* lblUsername;
  QLineEdit* edtUsername;
  QLabel* lblPassword;
  QLineEdit* edtPassword;
  QLineEdit* edtTimeout;
  QLabel* lblIntegrated;

 private:
  TSQLServer* Server() const;
  void ShowStoredValues();
  void UpdateLoginControls();
};
