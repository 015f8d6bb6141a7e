/*
 * Validates a template before its report is run and, when that fails, lets the user decide whether
 * to go on. ValidateReportTemplate has the module fill a synopsis, and only a failed validation
 * builds the dialog. The dialog extends the inherited synopsis window with an explanation and its
 * own pair of buttons, and its result becomes the answer to the caller.
 */
#include "views/templates/MinorTemplateSynopsisDialogs.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/LifeCycles.h"
#include "model/selection/Synopses.h"
#include "reports/tasks/TemplateModules.h"

TdlgMinorTemplateSynopsis::TdlgMinorTemplateSynopsis(QWidget* parent)
    : TdlgSynopsis(parent),
      pnlExplanation(new QWidget(pnlClient)),
      lblExplanation(new QLabel(pnlExplanation)),
      btnContinue(new QPushButton(QStringLiteral("Continue"), pnlBottom)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), pnlBottom)) {
  setObjectName(QStringLiteral("dlgMinorTemplateSynopsis"));
  pnlExplanation->setObjectName(QStringLiteral("pnlExplanation"));
  lblExplanation->setObjectName(QStringLiteral("lblExplanation"));
  lblExplanation->setWordWrap(true);
  lblExplanation->setText(QStringLiteral(
      "These problems were found in the template. You may continue to generate the report "
      "anyway, however some pages of the report may not contain any information."));
  auto* explanation = new QVBoxLayout(pnlExplanation);
  explanation->setContentsMargins(0, 0, 0, 8);
  explanation->addWidget(lblExplanation);
  // Above the list: the window's fitted height takes the text in.
  static_cast<QBoxLayout*>(pnlClient->layout())->insertWidget(0, pnlExplanation);
  btnClose->hide();
  btnContinue->setObjectName(QStringLiteral("btnContinue"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnClose->setDefault(false);
  // Enter is meant to choose Continue, so the default moves here from the inherited button, which
  // is hidden.
  btnContinue->setDefault(true);
  auto* buttons = static_cast<QBoxLayout*>(pnlBottom->layout());
  buttons->addWidget(btnContinue);
  buttons->addWidget(btnCancel);
  connect(btnContinue, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

bool ValidateReportTemplate(QWidget* parent, const TTemplateModule& module) {
  TRef<TSynopsis> synopsis = MakeRef<TSynopsis>();
  synopsis->SetName("Template Validation");
  // A template that validates returns here with no window shown.
  if (module.Validate(*synopsis)) return true;
  TLifePtr<TdlgMinorTemplateSynopsis> dialog =
      CreateInitialised<TdlgMinorTemplateSynopsis>(parent);
  // The dialog gets a bare pointer. The synopsis is declared before the dialog, so its reference
  // is released only after the dialog is gone.
  dialog->SetSynopsis(synopsis.get());
  return dialog->Execute();
}
