/*
 * Builds a dialog with one prompted line of text, and AskName wraps its whole use: create, fill,
 * run and read back. The label and the edit sit on pnlClient, the panel of the base dialog, which
 * also supplies the buttons.
 */
#include "views/filters/NameDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/LifeCycles.h"
#include "foundation/widgets/QtStrings.h"

TdlgName::TdlgName(QWidget* parent)
    : TdlgTallador(parent),
      lblTitle(new QLabel(QStringLiteral("Name:"), pnlClient)),
      edtName(new QLineEdit(pnlClient)) {
  setObjectName(QStringLiteral("dlgName"));
  setWindowTitle(QStringLiteral("Name"));
  lblTitle->setObjectName(QStringLiteral("lblTitle"));
  edtName->setObjectName(QStringLiteral("edtName"));
  lblTitle->setBuddy(edtName);
  edtName->setAccessibleName(QStringLiteral("Name"));
  edtName->setMinimumWidth(260);
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QHBoxLayout(pnlClient);
  layout->addWidget(lblTitle);
  layout->addWidget(edtName, 1);
}

std::string TdlgName::GetName() const { return ToStdString(edtName->text()); }

void TdlgName::SetName(std::string_view name) { edtName->setText(ToQString(name)); }

void TdlgName::SetPrompt(std::string_view prompt) {
  lblTitle->setText(ToQString(prompt));
  // Screen readers get the prompt too, in place of the name set in the constructor.
  edtName->setAccessibleName(ToQString(prompt));
}

void TdlgName::showEvent(QShowEvent* event) {
  TdlgTallador::showEvent(event);
  // Done at each showing, so typing replaces the text that SetName put in.
  edtName->setFocus();
  edtName->selectAll();
}

bool AskName(QWidget* parent, std::string_view caption, std::string_view prompt,
             std::string& text) {
  TLifePtr<TdlgName> dialog = CreateInitialised<TdlgName>(parent);
  dialog->setWindowTitle(ToQString(caption));
  dialog->SetPrompt(prompt);
  dialog->SetName(text);
  // Cancel returns before text is written, so the caller's string keeps its value.
  if (!dialog->Execute()) return false;
  text = dialog->GetName();
  return true;
}
