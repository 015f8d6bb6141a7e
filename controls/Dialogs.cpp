/*
 * Runs a dialog as load, refresh, modal loop and save, and builds the common layout of a client
 * panel above a button row. The two buttons close the dialog with TModalResult values, OK being
 * the one for which Execute saves.
 */
#include "controls/Dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"

TdlgParent::TdlgParent(QWidget* parent) : TfrmParentOf<QDialog>(parent) {}

bool TdlgParent::Execute() {
  LoadControls();
  UpdateControls();
  const bool ok = RunModal(*this) == static_cast<int>(TModalResult::OK);
  // Any other result, Cancel included, leaves the edited values in the controls only.
  if (ok) SaveControls();
  return ok;
}

TdlgTallador::TdlgTallador(QWidget* parent) : TdlgParent(parent) {
  setWindowTitle(QStringLiteral("Tallador"));
  pnlClient = new QWidget(this);
  pnlBottom = new QWidget(this);
  btnOk = new QPushButton(QStringLiteral("OK"), pnlBottom);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), pnlBottom);
  btnOk->setDefault(true);
  auto* buttons = new QHBoxLayout(pnlBottom);
  buttons->addStretch();
  buttons->addWidget(btnOk);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  // Stretch 1 gives the client panel the spare height; the button row has none.
  layout->addWidget(pnlClient, 1);
  layout->addWidget(pnlBottom);
  // The modal results OK (1) and Cancel (2).
  connect(btnOk, &QPushButton::clicked, this, [this] { done(static_cast<int>(TModalResult::OK)); });
  connect(btnCancel, &QPushButton::clicked, this,
          [this] { done(static_cast<int>(TModalResult::Cancel)); });
}
