/*
 * Shows and edits the search, mask and timeout settings of a TSqlHost in a dialog based on
 * TdlgInput. LoadControls copies the host into the controls and SaveControls copies them back,
 * each after the base class has done its own part. UpdateControls ties the mask fields to their
 * check box. For an input that is not a TSqlHost, loading and saving stop after the base part.
 */
#include "views/import/SqlHostDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/CheckBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/SQLServers.h"
#include "views/import/InputDialogTexts.h"

TdlgSqlHost::TdlgSqlHost(QWidget* parent)
    : TdlgInput(parent),
      chkSearchForNew(new TQelCheckBox(pnlClient)),
      chkUseMask(new TQelCheckBox(pnlClient)),
      lblMask(new QLabel(QStringLiteral("Database name mask"), pnlClient)),
      edtMask(new QLineEdit(pnlClient)),
      lblTableMask(new QLabel(QStringLiteral("Table name mask"), pnlClient)),
      edtTableMask(new QLineEdit(pnlClient)),
      edtTimeout(new QLineEdit(pnlClient)) {
  setObjectName(QStringLiteral("dlgSqlHost"));
  setWindowTitle(QStringLiteral("Server Properties"));
  chkSearchForNew->setObjectName(QStringLiteral("chkSearchForNew"));
  chkSearchForNew->setText(QStringLiteral("Search for new databases and tables on import"));
  chkUseMask->setObjectName(QStringLiteral("chkUseMask"));
  chkUseMask->setText(QStringLiteral("Use masks when searching for databases and tables"));
  edtMask->setObjectName(QStringLiteral("edtMask"));
  edtMask->setAccessibleName(QStringLiteral("Database name mask"));
  lblMask->setBuddy(edtMask);
  edtTableMask->setObjectName(QStringLiteral("edtTableMask"));
  edtTableMask->setAccessibleName(QStringLiteral("Table name mask"));
  lblTableMask->setBuddy(edtTableMask);
  edtTimeout->setObjectName(QStringLiteral("edtTimeout"));
  edtTimeout->setAccessibleName(QStringLiteral("Timeout duration"));
  Rows()->addRow(chkSearchForNew);
  Rows()->addRow(chkUseMask);
  Rows()->addRow(lblMask, edtMask);
  Rows()->addRow(lblTableMask, edtTableMask);
  Rows()->addRow(QStringLiteral("Timeout duration"), NewTimeoutRow(pnlClient, edtTimeout));
  // Both boxes share one handler, which only refreshes the enabled states. setChecked raises no
  // clicked, so loading the values does not run it.
  for (TQelCheckBox* box : {chkSearchForNew, chkUseMask}) {
    connect(box, &QCheckBox::clicked, this,
            [this] { GuardQtCall("TdlgSqlHost.chkUseMaskClick", [this] { chkUseMaskClick(); }); });
  }
}

// Null when the input is of another class, so callers test the result before using it.
TSqlHost* TdlgSqlHost::Host() const { return AdvCast<TSqlHost>(Input()); }

void TdlgSqlHost::LoadControls() {
  TdlgInput::LoadControls();
  TSqlHost* host = Host();
  if (!host) return;
  chkSearchForNew->setChecked(host->SearchForNew());
  chkUseMask->setChecked(host->UseMask());
  edtMask->setText(ToQString(host->DatabaseMask()));
  edtTableMask->setText(ToQString(host->TableMask()));
  edtTimeout->setText(QString::number(host->Timeout()));
}

void TdlgSqlHost::SaveControls() {
  TdlgInput::SaveControls();
  TSqlHost* host = Host();
  if (!host) return;
  host->SetSearchForNew(chkSearchForNew->isChecked());
  host->SetUseMask(chkUseMask->isChecked());
  // The masks are saved even while their use is switched off, so the texts are still there when
  // the user turns masks on again.
  host->SetDatabaseMask(ToStdString(edtMask->text()));
  host->SetTableMask(ToStdString(edtTableMask->text()));
  // The field is free text, so kDefaultTimeout is passed along for TimeoutFromText to use when it
  // needs a default.
  host->SetTimeout(TimeoutFromText(ToStdString(edtTimeout->text()), kDefaultTimeout));
}

void TdlgSqlHost::UpdateControls() {
  TdlgInput::UpdateControls();
  const bool masks = chkUseMask->isChecked();
  // The list's type is spelled out because labels and line edits are different pointer types, from
  // which no common one would be deduced.
  for (QWidget* control :
       std::initializer_list<QWidget*>{lblMask, edtMask, lblTableMask, edtTableMask}) {
    control->setEnabled(masks);
  }
}

void TdlgSqlHost::chkUseMaskClick() { UpdateControls(); }
