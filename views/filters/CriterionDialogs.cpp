/*
 * Joins a TCriterionEditor, which holds the criterion's copy and the values, to a TCriterionPanel
 * that shows them in a dialog. Loading fills the editor and then the panel; saving writes the
 * editor's state into the dialog's own criterion, where the owner reads it.
 */
#include "views/filters/CriterionDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "controls/CheckBoxes.h"
#include "views/filters/CriterionPanels.h"

TdlgCriterion::TdlgCriterion(QWidget* parent)
    : TdlgTallador(parent), panel(new TCriterionPanel(editor_, false, pnlClient)) {
  setObjectName(QStringLiteral("dlgCriterion"));
  setWindowTitle(QStringLiteral("Filter Properties"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  resize(420, 460);
  // The dialog uses its own alias rule, which lists names without reading the analysis.
  panel->OnAliasesChange = [this] { editor_.DialogAliasesChanged(); };
}

TdlgCriterion::~TdlgCriterion() = default;

void TdlgCriterion::LoadControls() {
  // The editor goes first, as the panel is filled from it.
  editor_.LoadDialog();
  panel->LoadFromEditor();
}

void TdlgCriterion::SaveControls() { editor_.Save(); }

void TdlgCriterion::UpdateControls() { panel->UpdateControls(); }

void TdlgCriterion::UpdateLayout() { panel->UpdateControls(); }

void TdlgCriterion::AddValue() { panel->btnAddClick(); }
void TdlgCriterion::DeleteValue() { panel->btnDeleteClick(); }
void TdlgCriterion::EditValue() { panel->btnEditClick(); }

void TdlgCriterion::showEvent(QShowEvent* event) {
  TdlgTallador::showEvent(event);
  panel->rbInclude->setFocus();
}
