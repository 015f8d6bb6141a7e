/*
 * Asks for confirmation before storages are closed and reports whether their deletion from disk
 * was ticked too; it closes and deletes nothing itself.
 */
#include "views/storages/PurgeDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/application/AdvApplications.h"

namespace {
constexpr int kPurgeHelpContext = 17;
}  // namespace

TdlgPurge::TdlgPurge(QWidget* parent)
    : TdlgTallador(parent),
      lblQuestion(new QLabel(QStringLiteral("Are you sure you want to close the selected storages?"),
                             pnlClient)),
      chkPurge(new QCheckBox(QStringLiteral("Permanently delete the storage from disk."), pnlClient)) {
  setObjectName(QStringLiteral("dlgPurge"));
  setWindowTitle(QStringLiteral("Close Storage"));
  setProperty(kHelpContextProperty, kPurgeHelpContext);
  lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
  chkPurge->setObjectName(QStringLiteral("chkPurge"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(lblQuestion);
  layout->addWidget(chkPurge);
  layout->addStretch();
  // Each call orders one pair, so the two together give the chain OK, Cancel, check box.
  setTabOrder(btnOk, btnCancel);
  setTabOrder(btnCancel, chkPurge);
}

void TdlgPurge::showEvent(QShowEvent* event) {
  TdlgTallador::showEvent(event);
  // OK has the focus first; deleting takes a tick of its own.
  btnOk->setFocus();
}

// Reads the box as it stands and knows nothing of how the dialog ended: a tick followed by Cancel
// still gives true, so the caller has to look at the dialog's result first.
bool TdlgPurge::GetPurge() const { return chkPurge->isChecked(); }
