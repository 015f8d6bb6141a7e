/*
 * Asks a Yes/No question unless its object name is already in the borrowed set of silenced names.
 * The base constructor builds the message, box and buttons, and a derived question then replaces
 * the name, title and texts. Execute looks the name up, shows the dialog only if it is not
 * silenced, and stores the box's state back in the set.
 */
#include "views/aliases/DontShowAgainDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/widgets/QtStrings.h"
#include "model/selection/StringSets.h"

TdlgDontShowAgain::TdlgDontShowAgain(QWidget* parent)
    : TdlgTallador(parent),
      lblMessage(new QLabel(pnlClient)),
      chkDontShowAgain(new QCheckBox(QStringLiteral("Don't show this dialog again"), pnlClient)) {
  setObjectName(QStringLiteral("dlgDontShowAgain"));
  setWindowTitle(QStringLiteral("Question"));
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  chkDontShowAgain->setObjectName(QStringLiteral("chkDontShowAgain"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnOk->setText(QStringLiteral("&Yes"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setText(QStringLiteral("&No"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(lblMessage, 1);
  layout->addWidget(chkDontShowAgain);
  resize(420, 170);
}

bool TdlgDontShowAgain::Execute() {
  const std::string name = ToStdString(objectName());
  const bool silenced = dont_show_ && dont_show_->IndexOf(name) >= 0;
  // Must be set before the box is read below: a silenced dialog never opens, so a box left
  // unticked would take its name out of the set again.
  chkDontShowAgain->setChecked(silenced);
  const bool yes = silenced || TdlgTallador::Execute();
  if (dont_show_) {
    if (chkDontShowAgain->isChecked()) {
      dont_show_->Include(name);
    } else {
      dont_show_->Exclude(name);
    }
  }
  return yes;
}

TdlgUnassignedWarning::TdlgUnassignedWarning(QWidget* parent) : TdlgDontShowAgain(parent) {
  // Execute uses the object name as its key, so each question needs its own; a shared name would
  // silence both at once.
  setObjectName(QStringLiteral("dlgUnassignedWarning"));
  setWindowTitle(QStringLiteral("Unassigned List - Notification"));
  lblMessage->setText(QStringLiteral(
      "The unassigned list may take a long time to generate due to a large quantity of wild card "
      "matching. Do you still wish to build the unassigned list?"));
  chkDontShowAgain->setText(QStringLiteral("Don't show this warning again"));
}
