/*
 * Wraps a summary and alias frame in a dialog and passes its calls on to that frame. The dialog
 * holds no choice of its own: the setters fill the frame and the getters read it back. The
 * drilldowns and catalogue are handed straight through as pointers.
 */
#include "views/templates/SummaryAliasDialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "views/drilldowns/SummaryChoiceFrames.h"

// pnlClient belongs to the base class, which is constructed first, so it can already serve as
// parent in the initialiser list.
TdlgSummaries::TdlgSummaries(QWidget* parent)
    : TdlgTallador(parent), fmeSummaries(new TfmeSummaries(pnlClient)) {
  setObjectName(QStringLiteral("dlgSummaries"));
  setWindowTitle(QStringLiteral("Summaries & Aliases"));
  btnOk->setObjectName(QStringLiteral("btnOk"));
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  auto* layout = new QVBoxLayout(pnlClient);
  layout->addWidget(fmeSummaries);
  layout->addStretch();
  resize(340, 130);
}

void TdlgSummaries::Initialise() {
  TdlgTallador::Initialise();
  fmeSummaries->RunInitialise();
}

// The frame is finalised before the base, the reverse of Initialise.
void TdlgSummaries::Finalise() {
  fmeSummaries->RunFinalise();
  TdlgTallador::Finalise();
}

void TdlgSummaries::SetDrilldowns(const TDrilldowns* drilldowns) {
  fmeSummaries->SetDrilldowns(drilldowns);
}

void TdlgSummaries::SetCatalogue(const TCatalogue* catalogue) {
  fmeSummaries->SetCatalogue(catalogue);
}

// The frame's controls are refreshed at once, so they already reflect the summary when
// SetAliasName follows.
void TdlgSummaries::SetSummaryName(std::string_view name) {
  fmeSummaries->SetSummaryName(name);
  fmeSummaries->UpdateControls();
}

void TdlgSummaries::SetAliasName(std::string_view name) {
  fmeSummaries->SetAliasName(name);
  fmeSummaries->UpdateControls();
}

std::string TdlgSummaries::GetSummaryName() const { return fmeSummaries->GetSummaryName(); }

std::string TdlgSummaries::GetAliasName() const { return fmeSummaries->GetAliasName(); }

void TdlgSummaries::UpdateControls() { fmeSummaries->UpdateControls(); }
