#pragma once

// The dialogs' bases. The owner makes a dialog (CreateInitialised), sets its
// model, calls Execute and reads the model back after a true answer.
// TdlgTallador is the common layout: the dialog's own controls in pnlClient,
// OK and Cancel in pnlBottom. Main thread only.

#include <QDialog>

#include "controls/Forms.h"

class QPushButton;

class TdlgParent : public TfrmParentOf<QDialog> {
  Q_OBJECT
 public:
  explicit TdlgParent(QWidget* parent = nullptr);

  // LoadControls, UpdateControls, then shown modally; SaveControls only
  // when closed with OK. Answers whether it was.
  virtual bool Execute();
};

class TdlgTallador : public TdlgParent {
  Q_OBJECT
 public:
  explicit TdlgTallador(QWidget* parent = nullptr);

  QWidget* pnlClient;
  QWidget* pnlBottom;
  QPushButton* btnOk;
  QPushButton* btnCancel;
};
