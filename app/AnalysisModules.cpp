/*
 * Plugs the drilldown and report modules into the application through a table of hooks, and works
 * out which summary columns can be sorted by. The wiring and workspace functions look their
 * modules up at the time of the call and do nothing, or answer false, when the module they serve
 * is absent. The sort functions build a temporary report from a drilldown's summary and read the
 * column titles of its view.
 */
#include "app/AnalysisModules.h"

#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/content/ContentActions.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/StoragesModules.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/SummaryViews.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Reports.h"

namespace {

void WireReport(TTallador& app) {
  TReportModule* report = ReportModuleOf(app);
  if (!report) return;
  // The report receives pointers to objects that stay with the other modules and the settings.
  // Without profiles, storages or aliases the matching setters are not called, while the drilldown
  // module is passed on even when it is null.
  report->SetDrilldownModule(DrilldownModuleOf(app));
  if (TProfilesModule* profiles = ProfilesModuleOf(app)) {
    report->SetProfiles(&profiles->Profiles());
    report->SetProfilerSource(profiles);
  }
  report->SetTask(&app.Settings().Drilldowns());
  if (auto* storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages))) {
    report->SetStorages(&storages->Storages());
  }
  if (TAliasesModule* aliases = AliasesModuleOf(app)) report->SetCatalogue(&aliases->Catalogue());
  report->SetMetrics(&app.Settings().Metrics());
  report->SetContentEngine(TRef<TContentEngineBase>(new TContentEngine()));
}

void WireDrilldowns(TTallador& app) {
  TDrilldownModule* drilldowns = DrilldownModuleOf(app);
  if (!drilldowns) return;
  if (TAliasesModule* aliases = AliasesModuleOf(app)) aliases->SetDrilldowns(&drilldowns->Drilldowns());
}

}  // namespace

void InstallAnalysisModuleHooks(TModuleHooks& hooks) {
  // The functions capture nothing and get the application as an argument, so the table can be
  // filled before a module exists.
  hooks[TModuleKind::Drilldown].create = [] { return TRef<TModule>(new TDrilldownModule()); };
  hooks[TModuleKind::Drilldown].wire = &WireDrilldowns;
  hooks[TModuleKind::Report].create = [] { return TRef<TModule>(new TReportModule()); };
  hooks[TModuleKind::Report].wire = &WireReport;

  TWorkspaceHooks& workspace = hooks.workspace;
  workspace.drilldowns_ready = [](TTallador& app) {
    TReportModule* report = ReportModuleOf(app);
    return report && report->CanAnalyse();
  };
  workspace.run_analysis = [](TTallador& app) {
    TReportModule* report = ReportModuleOf(app);
    if (!report) return;
    report->Reset();
    // Finish runs on both paths: when NewAnalysis raises, the report is finished first and the
    // exception then goes on to the caller.
    try {
      report->NewAnalysis();
    } catch (...) {
      report->Finish();
      throw;
    }
    report->Finish();
  };
  workspace.finish_drilldowns = [](TTallador& app) {
    TDrilldownModule* drilldowns = DrilldownModuleOf(app);
    if (!drilldowns) return;
    drilldowns->OfferAllStyles();
    drilldowns->Finish();
  };
  workspace.summary_sort_defaults = [](const TTallador& app, TAdvStringMatch& sort) {
    TDrilldownModule* drilldowns = DrilldownModuleOf(app);
    if (!drilldowns) return;
    TAliasesModule* aliases = AliasesModuleOf(app);
    // The catalogue is optional here: without the aliases module a null pointer is passed and the
    // defaults are still added.
    AddSummarySortDefaults(drilldowns->Drilldowns(), aliases ? &aliases->Catalogue() : nullptr,
                           &app.Settings().Metrics(), sort);
  };
}

TDrilldownModule* DrilldownModuleOf(const TTallador& app) {
  return AdvCast<TDrilldownModule>(app.Module(TModuleKind::Drilldown));
}

TReportModule* ReportModuleOf(const TTallador& app) {
  return AdvCast<TReportModule>(app.Module(TModuleKind::Report));
}

namespace {

// The caption of a sortable column, cut before its first "("; none for a
// caption that is blank or holds "%".
bool SortableCaption(std::string& caption) {
  // Trimming serves the blank test alone. "Hits (all)" becomes "Hits ", with the blank kept at its
  // end, while "Hits (%)" is refused because the "%" is looked for before the cut. A refused
  // caption is not cut.
  if (StringTrim(caption).empty() || caption.find('%') != std::string::npos) return false;
  caption = caption.substr(0, caption.find('('));
  return true;
}

// The captions of the default view of a report of `drilldown`'s summary.
std::vector<std::string> SummaryViewCaptions(const TDrilldown& drilldown, TDrilldowns& drilldowns,
                                             TCatalogue* catalogue, const TMetrics* metrics) {
  std::vector<std::string> captions;
  TRef<TSummaries> summaries = drilldown.CreateSummaries();
  if (!summaries) return captions;
  auto report = MakeRef<TReport>();  // owns the summaries from here
  report->SetDrilldowns(&drilldowns);
  report->SetCatalogue(catalogue);
  report->SetMetrics(metrics);
  report->SetSummaries(summaries.release());
  // The report has its sources and summaries by now, and the view is asked for after processing.
  // The titles are collected as strings because the report is let go when the function returns.
  report->Process();
  TSummaryView* view = report->View();
  if (!view) return captions;
  view->SetupColumns();
  for (int32_t i = 0; i < view->GetColumnCount(); ++i) {
    captions.push_back(view->Columns()->GetColumn(i)->Title());
  }
  return captions;
}

}  // namespace

void AddSummarySortDefaults(TDrilldowns& drilldowns, TCatalogue* catalogue, const TMetrics* metrics,
                            TAdvStringMatch& sort) {
  for (int32_t i = 0; i < drilldowns.Count(); ++i) {
    TDrilldown* drilldown = drilldowns.GetDrilldown(i);
    std::vector<std::string> captions =
        SummaryViewCaptions(*drilldown, drilldowns, catalogue, metrics);
    // The size test comes first so that captions[2] exists when it is read; a drilldown without
    // summaries has no captions and is skipped here. SortableCaption cuts the caption in place,
    // and the cut form is what gets added.
    if (captions.size() <= 2 || !SortableCaption(captions[2])) continue;
    sort.Add(drilldown->GetName(), captions[2]);
  }
}

std::vector<std::string> SummarySortColumns(const TDrilldown& drilldown, TDrilldowns& drilldowns,
                                            TCatalogue* catalogue, const TMetrics* metrics) {
  std::vector<std::string> columns;
  std::vector<std::string> captions = SummaryViewCaptions(drilldown, drilldowns, catalogue, metrics);
  // Index 2 is the third column. The captions "No", "Page", "Hits (all)" and "Share %" give a
  // single entry, "Hits ".
  for (std::size_t i = 2; i < captions.size(); ++i) {
    if (SortableCaption(captions[i])) columns.push_back(captions[i]);
  }
  return columns;
}
