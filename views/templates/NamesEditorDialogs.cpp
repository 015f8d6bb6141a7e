/*
 * Puts the value frame in a dialog and passes a list of names through it. Execute fills the frame,
 * runs the dialog and writes back only when it was accepted, so a cancelled edit leaves the
 * caller's list as it was.
 */
#include "views/templates/NamesEditorDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "controls/QelView.h"
#include "foundation/collections/AdvStringLists.h"
#include "views/templates/ValueEditFrames.h"

TdlgNames::TdlgNames(QWidget* parent) : TdlgTallador(parent), fmeEdit(new TfmeEdit(pnlClient)) {
  setObjectName(QStringLiteral("dlgNames"));
  setWindowTitle(QStringLiteral("Names Editor"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(fmeEdit);
  resize(340, 380);
}

bool TdlgNames::Execute(TAdvStrings& names) {
  fmeEdit->Values().Assign(names);
  if (!TdlgTallador::Execute()) return false;
  fmeEdit->Values().AssignTo(names);
  return true;
}

void TdlgNames::UpdateControls() { fmeEdit->UpdateControls(); }
