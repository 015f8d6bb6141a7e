/*
 * Joins one criterion editor, which holds the state, to the panel that shows it. Loading fills the
 * editor first and then copies it into the widgets. Saving reads no widget, because the panel has
 * already passed the user's choices to the editor.
 */
#include "views/filters/CriterionFrames.h"

#include <QVBoxLayout>

#include "app/AnalysisModules.h"
#include "app/Talladors.h"
#include "foundation/support/UiServices.h"
#include "reports/tasks/ReportModules.h"
#include "views/filters/CriterionPanels.h"

TfmeCriterion::TfmeCriterion(QWidget* parent)
    : TfmeTallador(parent), panel(new TCriterionPanel(editor_, true, this)) {
  setObjectName(QStringLiteral("fmeCriterion"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(panel);
  panel->OnAliasesChange = [this] { editor_.AliasesChanged(); };
  panel->OnDisplayKnown = [this] { btnDisplayPreviousClick(); };
}

TfmeCriterion::~TfmeCriterion() = default;

void TfmeCriterion::Initialise() {
  TfmeTallador::Initialise();
  // The module is looked up when the editor asks, not now, so the answer follows the application's
  // state; without an application or a report module it is none.
  editor_.SetAnalysis([]() -> TLevels* {
    TTallador* app = TalladorApplication();
    TReportModule* reports = app ? ReportModuleOf(*app) : nullptr;
    return reports ? &reports->Levels() : nullptr;
  });
}

void TfmeCriterion::LoadControls() {
  editor_.LoadFrame();
  panel->LoadFromEditor();
}

void TfmeCriterion::SaveControls() { editor_.Save(); }

void TfmeCriterion::UpdateControls() {
  panel->pnlAliases->setVisible(true);
  panel->UpdateControls();
}

void TfmeCriterion::UpdateLayout() { panel->UpdateControls(); }

void TfmeCriterion::AddValue() { panel->btnAddClick(); }
void TfmeCriterion::DeleteValue() { panel->btnDeleteClick(); }
void TfmeCriterion::EditValue() { panel->btnEditClick(); }

void TfmeCriterion::btnDisplayPreviousClick() {
  // The earlier busy state comes back on both paths, so a frame that was already busy stays so. It
  // is restored before the message box, which would otherwise open under the busy state.
  const bool was_busy = GetBusy();
  SetBusy(true);
  bool fine = true;
  try {
    fine = editor_.DisplayKnown();
  } catch (...) {
    SetBusy(was_busy);
    throw;
  }
  SetBusy(was_busy);
  if (!fine) {
    UiServices().MessageBox(std::string(kNoKnownValuesWarning), TMsgDlgType::Warning,
                            {TMsgDlgBtn::OK}, 0);
  }
}
