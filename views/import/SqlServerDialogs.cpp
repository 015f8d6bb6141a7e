/*
 * Shows the stored settings of one database server input in a dialog and writes them back when the
 * dialog is saved. The constructor builds and wires the widgets once; LoadControls fills them and
 * SaveControls reads them. Methods that need the server ask Server() for it and return early when
 * there is none. Typed text lives in the widgets alone until SaveControls runs, so showing the
 * stored values again replaces it. Listing the databases runs as background work and refills the
 * box afterwards.
 */
#include "views/import/SqlServerDialogs.h"

#include <vector>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CheckBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/SQLServers.h"
#include "views/docks/WorkProgressDialogs.h"
#include "views/import/InputDialogTexts.h"

// The widgets start as children of pnlClient, so Qt deletes them with their parent and no
// destructor is needed here.
TdlgSQLServer::TdlgSQLServer(QWidget* parent)
    : TdlgInput(parent),
      lblContains(new QLabel(pnlClient)),
      cboDatabase(new QComboBox(pnlClient)),
      btnRefresh(new QPushButton(QStringLiteral("Refresh"), pnlClient)),
      rbWindows(new TQelRadioButton(pnlClient)),
      rbSQL(new TQelRadioButton(pnlClient)),
      lblUsername(new QLabel(QStringLiteral("Username:"), pnlClient)),
      edtUsername(new QLineEdit(pnlClient)),
      lblPassword(new QLabel(QStringLiteral("Password:"), pnlClient)),
      edtPassword(new QLineEdit(pnlClient)),
      edtTimeout(new QLineEdit(pnlClient)),
      lblIntegrated(new QLabel(pnlClient)) {
  setObjectName(QStringLiteral("dlgSQLServer"));
  setWindowTitle(QStringLiteral("SQL Server Properties"));
  chkEnabled->setText(QStringLiteral("&Use this server when importing new hits."));
  lblContains->setObjectName(QStringLiteral("lblContains"));
  cboDatabase->setObjectName(QStringLiteral("cboDatabase"));
  // Editable, so a database can be typed without listing them first; SaveControls therefore reads
  // the current text, not the selected item.
  cboDatabase->setEditable(true);
  cboDatabase->setAccessibleName(QStringLiteral("Database Name"));
  btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
  rbWindows->setObjectName(QStringLiteral("rbWindows"));
  rbWindows->setText(QStringLiteral("Windows Authentication"));
  // No login as the current user is offered here: the choice stays hidden.
  rbWindows->setVisible(false);
  rbWindows->setEnabled(false);
  lblIntegrated->setObjectName(QStringLiteral("lblIntegrated"));
  lblIntegrated->setAccessibleName(QStringLiteral("Login note"));
  lblIntegrated->setWordWrap(true);
  lblIntegrated->setText(QStringLiteral(
      "This server is set to Windows Authentication, which this version does not offer. "
      "Enter a user name and password to import from it."));
  // Hidden until ShowStoredValues meets a server whose stored login is the current user.
  lblIntegrated->setVisible(false);
  rbSQL->setObjectName(QStringLiteral("rbSQL"));
  rbSQL->setText(QStringLiteral("SQL Server Authentication"));
  edtUsername->setObjectName(QStringLiteral("edtUsername"));
  edtUsername->setAccessibleName(QStringLiteral("Username"));
  lblUsername->setBuddy(edtUsername);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setAccessibleName(QStringLiteral("Password"));
  edtPassword->setEchoMode(QLineEdit::Password);
  lblPassword->setBuddy(edtPassword);
  edtTimeout->setObjectName(QStringLiteral("edtTimeout"));
  edtTimeout->setAccessibleName(QStringLiteral("Timeout"));
  // A form row has one field, so the box and its button share a plain widget. Zero margins keep it
  // in line with the other rows.
  auto* database = new QWidget(pnlClient);
  auto* database_row = new QHBoxLayout(database);
  database_row->setContentsMargins(0, 0, 0, 0);
  database_row->addWidget(cboDatabase, 1);
  database_row->addWidget(btnRefresh);
  auto* login = new QWidget(pnlClient);
  auto* login_rows = new QVBoxLayout(login);
  login_rows->setContentsMargins(0, 0, 0, 0);
  login_rows->addWidget(rbWindows);
  login_rows->addWidget(rbSQL);
  login_rows->addWidget(lblIntegrated);
  // Index 1 places this row directly under the first one; the addRow calls below append at the
  // end, so their order is the order on screen.
  Rows()->insertRow(1, QStringLiteral("Contains:"), lblContains);
  Rows()->addRow(QStringLiteral("Database Name:"), database);
  Rows()->addRow(QStringLiteral("Connect using:"), login);
  Rows()->addRow(lblUsername, edtUsername);
  Rows()->addRow(lblPassword, edtPassword);
  Rows()->addRow(QStringLiteral("Timeout:"), NewTimeoutRow(pnlClient, edtTimeout));
  // The clicked signal comes from the user and not from setChecked, so filling the controls in
  // code does not run these handlers.
  connect(chkEnabled, &QCheckBox::clicked, this,
          [this] { GuardQtCall("TdlgSQLServer.CheckChange", [this] { CheckChange(); }); });
  for (TQelRadioButton* button : {rbWindows, rbSQL}) {
    connect(button, &QRadioButton::clicked, this,
            [this] { GuardQtCall("TdlgSQLServer.rbLoginClick", [this] { rbLoginClick(); }); });
  }
  connect(btnRefresh, &QPushButton::clicked, this,
          [this] { GuardQtCall("TdlgSQLServer.btnRefreshClick", [this] { btnRefreshClick(); }); });
}

// May be null; the callers here test the result before using it.
TSQLServer* TdlgSQLServer::Server() const { return AdvCast<TSQLServer>(Input()); }

// Overwrites the boxes with the server's values, on loading and again on each UpdateControls.
void TdlgSQLServer::ShowStoredValues() {
  TSQLServer* server = Server();
  if (!server) return;
  cboDatabase->setEditText(ToQString(server->Database()));
  // The password login is selected whatever the server has stored; a stored login as the current
  // user shows through the note alone.
  rbWindows->setChecked(false);
  rbSQL->setChecked(true);
  lblIntegrated->setVisible(server->UsesIntegratedLogin());
  edtUsername->setText(ToQString(server->Username()));
  edtPassword->setText(ToQString(server->Password()));
  edtTimeout->setText(QString::number(server->Timeout()));
  // Setting the radio buttons in code raises no click, so the boxes must be enabled or disabled
  // explicitly.
  UpdateLoginControls();
}

void TdlgSQLServer::UpdateLoginControls() {
  const bool by_password = rbSQL->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{lblUsername, edtUsername, lblPassword, edtPassword}) {
    control->setEnabled(by_password);
  }
}

// The caption and the table count are set here and not in ShowStoredValues, so a later
// UpdateControls leaves them as they were.
void TdlgSQLServer::LoadControls() {
  TdlgInput::LoadControls();
  TSQLServer* server = Server();
  if (!server) return;
  setWindowTitle(ToQString(SqlServerCaption(server->Layer()->GetName())));
  ShowStoredValues();
  lblContains->setText(ToQString(ContainsText(server->GetInputCount(), "table")));
}

// Values are written one by one, starting with the base class's own. The integrated flag can go
// from true to false here but not back: with it set, an empty user name keeps it and the name "sa"
// clears it.
void TdlgSQLServer::SaveControls() {
  TdlgInput::SaveControls();
  TSQLServer* server = Server();
  if (!server) return;
  server->SetDatabase(ToStdString(cboDatabase->currentText()));
  // A stored login as the current user is kept until a user name is given
  // (and refused, with its reason, whenever the server is reached).
  server->SetIntegrated(server->Integrated() && edtUsername->text().isEmpty());
  server->SetUsername(ToStdString(edtUsername->text()));
  server->SetPassword(ToStdString(edtPassword->text()));
  server->SetTimeout(TimeoutFromText(ToStdString(edtTimeout->text()), server->Timeout()));
  // Last, so that it works on the settings just written and not on the old ones.
  server->Verify();
}

void TdlgSQLServer::UpdateControls() {
  TdlgInput::UpdateControls();
  // The stored values are shown again: a click on the check box drops
  // what was typed into these boxes since the dialog opened.
  ShowStoredValues();
}

void TdlgSQLServer::CheckChange() { UpdateControls(); }

// Changes the enabled state alone, so a name or password already typed survives a change of login.
void TdlgSQLServer::rbLoginClick() { UpdateLoginControls(); }

// Replaces the list in the box with the server's databases. Nothing here writes the boxes to the
// server first, so a login typed since opening is not used. The work fills a local vector by
// reference, which relies on RunWorkWithProgress returning only once the work has ended.
void TdlgSQLServer::btnRefreshClick() {
  TSQLServer* server = Server();
  if (!server) return;
  const QString chosen = cboDatabase->currentText();
  std::vector<std::string> databases;
  // A silent server holds the worker up to its time-out, which the driver
  // keeps: the window answers meanwhile, with no Stop to offer.
  RunWorkWithProgress(this, "SQL Server",
                      SqlListingStatus(server->Name(), server->Timeout()),
                      [server, &databases](TWorkAction&) {
                        server->GetConnection();  // the layer takes the server's stored login
                        server->Layer()->ListDatabases(databases);
                      },
                      false);
  // Clearing also empties the edit text, which is why the chosen name was read before the work
  // began.
  cboDatabase->clear();
  for (const std::string& name : databases) cboDatabase->addItem(ToQString(name));
  // Matches the whole name with its case: if "Sales" was chosen and the list holds "master" and
  // "sales", the index is -1 and the box ends up empty. An empty list has the same result.
  const int index = cboDatabase->findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  cboDatabase->setCurrentIndex(index);
  if (index < 0) cboDatabase->setEditText(QString());
}
