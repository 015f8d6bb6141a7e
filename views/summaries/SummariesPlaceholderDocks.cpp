/*
 * Switches the dock's middle between an overview frame, a summary table and the inherited
 * placeholder label. On each UpdateControls the two std::function members say which level or
 * collection is current. A frame is bound again only when that pointer differs from the one
 * remembered in overview_shown_ or shown_, and visibility is set last. The overview wins over the
 * table, and the guide location hides both. Finalise unwinds the frames before the remembered
 * references are dropped.
 */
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
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/ReportFrames.h"

TdckSummariesPlaceholder::TdckSummariesPlaceholder(QWidget* parent)
    : TdckPlaceholder("Summaries", parent),
      fmeReports(new TfmeReports(pnlMiddle)),
      fmeOverview(new TfmeOverview(pnlMiddle)) {
  // The cast is unchecked, so the base dock must have given pnlMiddle a QVBoxLayout. At most one
  // of the two frames is visible at a time, so equal stretch lets that one take the room.
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(fmeReports, 1);
  static_cast<QVBoxLayout*>(pnlMiddle->layout())->addWidget(fmeOverview, 1);
  fmeReports->hide();
  fmeOverview->hide();
  // The dock paints its middle in the settings' colour; the table keeps the
  // system's window and base colours, as its alternate rows expect.
  // (Set role by role: a palette with no role set would inherit the dock's.)
  QPalette system = QApplication::palette();
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
    system.setColor(role, QApplication::palette().color(role));
  }
  for (QWidget* frame : {static_cast<QWidget*>(fmeReports), static_cast<QWidget*>(fmeOverview)}) {
    frame->setPalette(system);
    // Qt leaves a child widget's background unpainted by default, so without this the dock's
    // colour would show through despite the palette.
    frame->setAutoFillBackground(true);
  }
  // Both members are plain assignable functions, so an owner may replace or empty them after
  // construction; UpdateControls tests them before calling.
  CurrentSummaries = [this] { return DefaultCurrentSummaries(); };
  OverviewLevel = [this] { return DefaultOverviewLevel(); };
}

TdckSummariesPlaceholder::~TdckSummariesPlaceholder() = default;

void TdckSummariesPlaceholder::Initialise() {
  TdckPlaceholder::Initialise();
  fmeReports->RunInitialise();
  fmeOverview->RunInitialise();
}

void TdckSummariesPlaceholder::Finalise() {
  fmeReports->RunFinalise();
  // The overview frame lets go of its level while overview_shown_ still holds it; the references
  // are reset only once both frames have finalised.
  fmeOverview->SetLevel(nullptr);
  fmeOverview->RunFinalise();
  shown_.reset();
  overview_shown_.reset();
  TdckPlaceholder::Finalise();
}

// Walks application, report module, current level and current summary; a gap at any step gives
// null, which leaves the table unbound and hidden.
TSummaries* TdckSummariesPlaceholder::DefaultCurrentSummaries() const {
  TTallador* app = Context().application;
  TReportModule* report = app ? ReportModuleOf(*app) : nullptr;
  TLevel* level = report ? report->Levels().GetCurrent() : nullptr;
  return level ? level->GetCurrentSummaries() : nullptr;
}

// Two indices must agree: the report module stands on level 0, and that level's own Current() is
// negative. Once the level has a current summary, say index 0, this gives null and the table gets
// its turn.
TLevel* TdckSummariesPlaceholder::DefaultOverviewLevel() const {
  TTallador* app = Context().application;
  TReportModule* report = app ? ReportModuleOf(*app) : nullptr;
  if (!report || report->Levels().Current() != 0) return nullptr;
  TLevel* first = report->Levels().GetCurrent();
  return first && first->Current() < 0 ? first : nullptr;
}

// The return value tells whether there is a level, not whether anything was rebuilt. A null level
// that replaces another also runs through the block, which unbinds the frame.
bool TdckSummariesPlaceholder::ShowOverview(TLevel* level) {
  if (level != overview_shown_.get()) {
    overview_shown_ = TRef<TLevel>::Linked(level);
    const TDockContext& context = Context();
    // Metrics, catalogue and drilldowns go in before SetLevel and UpdateControls, so the frame has
    // them when it builds the level's overview.
    fmeOverview->SetMetrics(context.settings ? &context.settings->Metrics() : nullptr);
    if (TTallador* app = context.application) {
      if (TReportModule* report = ReportModuleOf(*app)) fmeOverview->SetCatalogue(report->Catalogue());
      if (TDrilldownModule* drilldowns = DrilldownModuleOf(*app)) {
        fmeOverview->SetDrilldowns(&drilldowns->Drilldowns());
      }
    }
    fmeOverview->SetLevel(level);
    fmeOverview->UpdateControls();
  }
  return level != nullptr;
}

// Runs before each new collection is bound. Without an application the frame keeps the modules it
// was given earlier; only the settings are passed on regardless.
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
  const bool guide = Navigator().IsGuideLocation();
  // ShowOverview stands before the guide test on purpose of its side effect: the frame follows the
  // level even while the guide hides it.
  const bool overview = ShowOverview(OverviewLevel ? OverviewLevel() : nullptr) && !guide;
  // While the overview shows, the collection counts as null, so the table is unbound and is built
  // again on return. At the guide it is still asked for, so the table stays bound but hidden.
  TSummaries* current = !overview && CurrentSummaries ? CurrentSummaries() : nullptr;
  const bool table = current && !guide;
  if (current != shown_.get()) {
    shown_ = TRef<TSummaries>::Linked(current);
    BindFrame();
    fmeReports->SetSummaries(current ? AdvLink(current) : nullptr);
    if (current) fmeReports->UpdateControls();
  }
  // The base's UpdateControls has already run, so this hide has the last word on the label in this
  // pass.
  if (table || overview) lblPlaceholder->hide();
  fmeReports->setVisible(table);
  fmeOverview->setVisible(overview);
}
