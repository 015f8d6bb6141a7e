/*
 * Builds the property sheet of a folder input on top of the base input dialog and moves values
 * between the folder and the widgets. LoadControls and SaveControls each run the base step first
 * and then handle the folder's own values. The user name and password travel inside the folder's
 * name: loading reads them out of it, saving composes them back in. A click on a check box goes
 * through CheckChange to UpdateControls, which works out again which widgets are enabled.
 */
#include "views/import/FolderDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/CheckBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/GenericFolders.h"
#include "views/import/FtpCredentials.h"
#include "views/import/InputDialogTexts.h"

TdlgFolder::TdlgFolder(QWidget* parent)
    : TdlgInput(parent),
      lblContains(new QLabel(pnlClient)),
      lblMask(new QLabel(QStringLiteral("&Mask:"), pnlClient)),
      cboMask(new QComboBox(pnlClient)),
      chkSearch(new TQelCheckBox(pnlClient)),
      chkRecurse(new TQelCheckBox(pnlClient)),
      pnlAuthentication(new QWidget(pnlClient)),
      edtUsername(new QLineEdit(pnlAuthentication)),
      edtPassword(new QLineEdit(pnlAuthentication)) {
  setObjectName(QStringLiteral("dlgFolder"));
  setWindowTitle(QStringLiteral("Folder Properties"));
  chkEnabled->setText(QStringLiteral("&Use this folder when importing new hits."));
  lblContains->setObjectName(QStringLiteral("lblContains"));
  cboMask->setObjectName(QStringLiteral("cboMask"));
  cboMask->setAccessibleName(QStringLiteral("Mask"));
  cboMask->setEditable(true);
  cboMask->addItems({QStringLiteral("*"), QStringLiteral("*.log*"), QStringLiteral("*.vxl"),
                     QStringLiteral("access.log*")});
  cboMask->setEditText(QStringLiteral("*"));
  lblMask->setBuddy(cboMask);
  chkSearch->setObjectName(QStringLiteral("chkSearch"));
  chkSearch->setText(QStringLiteral("Search this folder for new files when importing new hits."));
  chkRecurse->setObjectName(QStringLiteral("chkRecurse"));
  chkRecurse->setText(QStringLiteral("&Search subfolders for files."));
  pnlAuthentication->setObjectName(QStringLiteral("pnlAuthentication"));
  edtUsername->setObjectName(QStringLiteral("edtUsername"));
  edtUsername->setAccessibleName(QStringLiteral("Username"));
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setAccessibleName(QStringLiteral("Password"));
  edtPassword->setEchoMode(QLineEdit::Password);
  auto* credentials = new QFormLayout(pnlAuthentication);
  credentials->setContentsMargins(0, 0, 0, 0);
  credentials->addRow(QStringLiteral("Username:"), edtUsername);
  credentials->addRow(QStringLiteral("Password:"), edtPassword);
  // Index 1 is the second row of the form, so the count goes under the first row already there,
  // while the rows below are appended at the end.
  Rows()->insertRow(1, QStringLiteral("Contains:"), lblContains);
  Rows()->addRow(chkSearch);
  Rows()->addRow(lblMask, cboMask);
  Rows()->addRow(chkRecurse);
  Rows()->addRow(pnlAuthentication);
  // Hidden until LoadControls finds an FTP location, so a local folder shows no credentials.
  pnlAuthentication->setVisible(false);
  // The clicked signal follows a click but not setChecked, so LoadControls can fill the boxes
  // without running CheckChange for each of them.
  for (TQelCheckBox* box : {chkEnabled, chkSearch, chkRecurse}) {
    connect(box, &QCheckBox::clicked, this,
            [this] { GuardQtCall("TdlgFolder.CheckChange", [this] { CheckChange(); }); });
  }
}

// The base dialog holds the input under a more general type. Loading and saving both stop after
// the base step when this cast gives null.
TGenericFolder* TdlgFolder::Folder() const { return AdvCast<TGenericFolder>(Input()); }

void TdlgFolder::LoadControls() {
  TdlgInput::LoadControls();
  TGenericFolder* folder = Folder();
  if (!folder) return;
  cboMask->setEditText(ToQString(folder->Mask()));
  chkSearch->setChecked(folder->Search());
  chkRecurse->setChecked(folder->Recurse());
  lblContains->setText(ToQString(ContainsText(folder->GetInputCount(), "file")));
  const bool ftp = IsFtpLocation(folder->Name());
  // Set in both directions, so loading a local folder after an FTP one hides the fields again.
  pnlAuthentication->setVisible(ftp);
  if (ftp) {
    const TFtpCredentials credentials = ReadFtpCredentials(folder->Name());
    edtUsername->setText(ToQString(credentials.user));
    edtPassword->setText(ToQString(credentials.password));
  }
}

void TdlgFolder::SaveControls() {
  TdlgInput::SaveControls();
  TGenericFolder* folder = Folder();
  if (!folder) return;
  folder->SetMask(ToStdString(cboMask->currentText()));
  folder->SetSearch(chkSearch->isChecked());
  folder->SetRecurse(chkRecurse->isChecked());
  // The name is read after the base class has saved, so a location changed there is the one that
  // receives the credentials.
  if (IsFtpLocation(folder->Name())) {
    // Credentials already in the location are stripped before the edited ones are composed in;
    // otherwise a second save would add another pair to the first.
    const TFtpCredentials credentials{ToStdString(edtUsername->text()),
                                      ToStdString(edtPassword->text())};
    // SetName renames the entries' locations to the new one as well.
    folder->SetName(
        ComposeFtpLocation(FtpLocationWithoutCredentials(folder->Name()), credentials));
  }
}

void TdlgFolder::UpdateControls() {
  TdlgInput::UpdateControls();
  // This must come before the next line, which reads the enabled state back. With the search box
  // ticked but the folder switched off, searching is false and the mask and subfolder box go grey;
  // the tick itself stays and counts again once the folder is switched on.
  chkSearch->setEnabled(chkEnabled->isChecked());
  const bool searching = chkSearch->isEnabled() && chkSearch->isChecked();
  cboMask->setEnabled(searching);
  lblMask->setEnabled(searching);
  chkRecurse->setEnabled(searching);
}

void TdlgFolder::CheckChange() { UpdateControls(); }
