/*
 * Shows a template's name and description for editing and holds back OK until the name is
 * acceptable. LoadControls and SaveControls copy between the template and the two edits, while
 * done intercepts the closing and asks FormCloseQuery, which takes its verdict from
 * TemplateNameProblem. EditTemplateProperties creates the dialog, lends it the template and
 * catalogue, and runs it; both must be set before Execute.
 */
#include "views/templates/TemplateDialogs.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/LifeCycles.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/templates/Templates.h"
#include "views/templates/TemplateCatalogueRules.h"

// The two edits are created without a parent; adding them to the group boxes' layouts gives them
// one, and with it their owner.
TdlgTemplate::TdlgTemplate(QWidget* parent)
    : TdlgTallador(parent), edtName(new QLineEdit), memDescription(new QPlainTextEdit) {
  setObjectName(QStringLiteral("dlgTemplate"));
  setWindowTitle(QStringLiteral("Template Properties"));
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Name"));
  memDescription->setObjectName(QStringLiteral("memDescription"));
  memDescription->setAccessibleName(QStringLiteral("Description"));
  // Tab moves on to the next control instead of being typed into the description.
  memDescription->setTabChangesFocus(true);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* name_panel = new QGroupBox(QStringLiteral("Name"), pnlClient);
  name_panel->setObjectName(QStringLiteral("pnlName"));
  (new QVBoxLayout(name_panel))->addWidget(edtName);
  auto* description_panel = new QGroupBox(QStringLiteral("Description"), pnlClient);
  description_panel->setObjectName(QStringLiteral("pnlDescription"));
  (new QVBoxLayout(description_panel))->addWidget(memDescription);
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(name_panel);
  layout->addWidget(description_panel, 1);
  resize(420, 300);
}

void TdlgTemplate::LoadControls() {
  if (!template_) return;
  edtName->setText(ToQString(template_->Name()));
  memDescription->setPlainText(ToQString(template_->Description()));
}

// Writes the name without checking it again, so it relies on FormCloseQuery having accepted the
// text.
void TdlgTemplate::SaveControls() {
  if (!template_) return;
  template_->SetName(ToStdString(edtName->text()));
  template_->SetDescription(ToStdString(memDescription->toPlainText()));
}

// Without a template there is nothing to check and closing is allowed. After a refusal the focus
// goes back to the name, ready for correction.
bool TdlgTemplate::FormCloseQuery() {
  if (!template_) return true;
  const std::string problem =
      TemplateNameProblem(templates_, *template_, ToStdString(edtName->text()));
  if (problem.empty()) return true;
  ShowInformation(problem, 0);
  edtName->setFocus();
  return false;
}

void TdlgTemplate::done(int result) {
  if (result == QDialog::Accepted) {
    // Starts as false so that OK closes the dialog only when the query has run through and agreed.
    // Any other result, such as Cancel, skips the check, so an unusable name cannot trap the user.
    bool may_close = false;
    GuardQtCall("TdlgTemplate.FormCloseQuery", [&] { may_close = FormCloseQuery(); });
    if (!may_close) return;
  }
  TdlgTallador::done(result);
}

// Selecting the whole name lets typing replace it straight away.
void TdlgTemplate::showEvent(QShowEvent* event) {
  TdlgTallador::showEvent(event);
  edtName->setFocus();
  edtName->selectAll();
}

// The dialog keeps only pointers to the template and catalogue, and it is gone when this returns.
// A null `templates` turns off the check for duplicate names.
bool EditTemplateProperties(QWidget* parent, TTemplate& template_, const TTemplates* templates,
                            int32_t help_topic) {
  TLifePtr<TdlgTemplate> dialog = CreateInitialised<TdlgTemplate>(parent);
  dialog->setProperty(kHelpContextProperty, help_topic);
  dialog->SetTemplate(&template_);
  dialog->SetTemplates(templates);
  return dialog->Execute();
}
