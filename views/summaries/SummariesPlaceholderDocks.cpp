#include "views/summaries/SummariesPlaceholderDocks.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "app/AnalysisModules.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/ReportModules.h"
#include "views/summaries/ReportFrames.h"

TdckSummariesPlaceholder::TdckSummariesPlaceholder(QWidget* parent)
    : TdckPlaceholder("Summaries", parent), fmeReports(new TfmeReports(pnlMiddle)) {
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(fmeReports, 1);
  fmeReports->hide();
  // The dock paints its middle in the settings' colour; the table keeps the
  // system's window and base colours, as its alternate rows expect.
  // (Set role by role: a palette with no role set would inherit the dock's.)
  QPalette system = QApplication::palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
    system.setColor(role, QApplication::palette().color(role));
  }
  fmeReports->setPalette(system);
  fmeReports->setAutoFillBackground(true);
  CurrentSummaries = [this] { return DefaultCurrentSummaries(); };
}

TdckSummariesPlaceholder::~TdckSummariesPlaceholder() = default;

void TdckSummariesPlaceholder::Initialise() {
  TdckPlaceholder::Initialise();
  fmeReports->RunInitialise();
}

void TdckSummariesPlaceholder::Finalise() {
  fmeReports->RunFinalise();
  shown_.reset();
  TdckPlaceholder::Finalise();
}

TSummaries* TdckSummariesPlaceholder::DefaultCurrentSummaries() const {
  TTallador* app = Context().application;
  TReportModule* report = app ? ReportModuleOf(*app) : nullptr;
  TLevel* level = report ? report->Levels().GetCurrent() : nullptr;
  return level ? level->GetCurrentSummaries() : nullptr;
}

void TdckSummariesPlaceholder::BindFrame() {
  const TDockContext& context = Context();
  fmeReports->SetSettings(context.settings);
  if (TTallador* app = context.application) {
    if (TReportModule* report = ReportModuleOf(*app)) {
      fmeReports->SetCatalogue(report->Catalogue());
      fmeReports->SetProfiles(report->GetProfiles());
    }
    if (TDrilldownModule* drilldowns = DrilldownModuleOf(*app)) {
      fmeReports->SetDrilldowns(&drilldowns->Drilldowns());
    }
    fmeReports->SetBrowse(BrowseModuleOf(*app));
  }
}

void TdckSummariesPlaceholder::UpdateControls() {
  TdckPlaceholder::UpdateControls();
  TSummaries* current = CurrentSummaries ? CurrentSummaries() : nullptr;
  const bool table = current && !Navigator().IsGuideLocation();
  if (current != shown_.get()) {
    shown_ = TRef<TSummaries>::Linked(current);
    BindFrame();
    fmeReports->SetSummaries(current ? AdvLink(current) : nullptr);
    if (current) fmeReports->UpdateControls();
  }
  if (table) lblPlaceholder->hide();
  fmeReports->setVisible(table);
}
