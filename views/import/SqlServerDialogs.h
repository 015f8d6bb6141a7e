#pragma once

// TdlgSQLServer: the properties of a database server input of one database:
// the database, how to log in (the server's integrated login where its
// access layer offers one, else user name and password) and the time-out.
// OK makes the server reconnect and list its tables. Main thread only.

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

 private:
  TSQLServer* Server() const;
  void ShowStoredValues();
  void UpdateLoginControls();
};
