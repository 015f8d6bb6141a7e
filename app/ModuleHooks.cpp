/*
 * Fills the application's hook table for the templates, template, export and resolve modules, and
 * calls the installers that fill in the other kinds. A create hook only makes a bare module; its
 * wire hook later connects it to the settings and to whichever neighbouring modules exist, and
 * apply_settings hands it titles, folders and publishing options. Wiring looks the neighbours up
 * in the application, so the modules must all be made before the first wire hook runs, or a
 * connection is left out without an error. What the wiring passes on are mostly addresses of
 * objects that belong to the settings or to another module.
 */
#include "app/ModuleHooks.h"

#include "app/AnalysisModules.h"
#include "app/ApplicationHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ImportHooks.h"
#include "app/imports/ResolveActions.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/ResolveModules.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/TaskHooks.h"
#include "reports/charts/ChartSettings.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/ExportModules.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/TemplatesModules.h"

namespace {

// Each neighbour is optional: when one is absent its setter is not called and the rest of the
// wiring still goes on. Only a missing template module ends the function early.
void WireTemplate(TTallador& app) {
  TTemplateModule* module = TemplateModuleOf(app);
  if (!module) return;
  TSettings& settings = app.Settings();
  if (auto* templates = AdvCast<TTemplatesModule>(app.Module(TModuleKind::Templates))) {
    module->SetTemplates(&templates->Templates());
  }
  if (TProfilesModule* profiles = ProfilesModuleOf(app)) {
    module->SetProfiles(&profiles->Profiles());
    module->SetProfilerSource(profiles);
  }
  if (TAliasesModule* aliases = AliasesModuleOf(app)) module->SetCatalogue(&aliases->Catalogue());
  if (auto* storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages))) {
    module->SetStorages(&storages->Storages());
  }
  if (TDrilldownModule* drilldowns = DrilldownModuleOf(app)) {
    module->SetDrilldowns(&drilldowns->Drilldowns());
  }
  module->SetSettings(&settings.Emails());
  module->SetMetrics(&settings.Metrics());
  module->SetLastReportTasks(&settings.LastReport(), &settings.LastSimpleReport(),
                             &settings.LastSessionReport());
  // Passed as a plain value, read once at wiring. A program started by a task command makes its
  // reports as scheduled runs.
  module->SetScheduledRun(app.IsTaskCommand());
  // The lambda holds a reference to the application, which must outlive every call of it. It asks
  // for the hooks when it is called, not at wiring.
  module->SetProgressFactory([&app] { return app.Hooks().CreateReportProgress(app); });
}

// The settings and folders the template and export modules publish with.
void ApplyPublishSettings(TTallador& app, TPublishModule& module) {
  const TSettings& settings = app.Settings();
  module.SetProductTitle(app.Title());
  module.SetReportDescription(settings.ReportDescription);
  module.SetStylesFolder(app.ProgramFolderOf("Styles"));
  module.SetReportsFolder(app.UserFolderOf("Reports"));
  module.SetLogo(settings.Logo);
  module.SetCompany(settings.Company);
  // An empty style setting leaves the module with the style it already has; the other values are
  // handed over even when empty.
  if (!settings.ReportStyle.empty()) module.SetReportStyle(settings.ReportStyle);
  module.SetMaxEmailAttachmentSize(settings.MaxEmailAttachmentSize);
}

// Values that both publishing modules need belong in ApplyPublishSettings, which takes their
// common base; only what is set on the module's own type is added here.
void ApplyTemplateSettings(TTallador& app) {
  TTemplateModule* module = TemplateModuleOf(app);
  if (!module) return;
  ApplyPublishSettings(app, *module);
  module->SetHideFilters(app.Settings().HideFilters);
}

// The export module publishes what the summaries dock shows with the
// settings' "Export" publish task; an export is never a scheduled run, so
// it asks before replacing a report.
void WireExport(TTallador& app) {
  TExportModule* module = ExportModuleOf(app);
  if (!module) return;
  TSettings& settings = app.Settings();
  module->SetSettings(&settings.Emails());
  module->SetChartSettings(&settings.Charts());
  module->SetMetrics(&settings.Metrics());
  module->SetPublishTask(&settings.Export());
  if (TAliasesModule* aliases = AliasesModuleOf(app)) module->SetCatalogue(&aliases->Catalogue());
  // Set outside the test above, so the export module has this look-up even when there is no
  // aliases module to give it a catalogue.
  module->SetDefaultAliasLookup(&TAliasesModule::CatalogueForSummary);
  if (TDrilldownModule* drilldowns = DrilldownModuleOf(app)) {
    module->SetDrilldowns(&drilldowns->Drilldowns());
  }
  module->SetReportModule(ReportModuleOf(app));
}

void ApplyExportSettings(TTallador& app) {
  TExportModule* module = ExportModuleOf(app);
  if (!module) return;
  ApplyPublishSettings(app, *module);
  module->SetHideFilters(app.Settings().HideFilters);
}

// The resolve module records host names in the application's catalogue,
// with the shared files' notifications held back while it does.
void WireResolve(TTallador& app) {
  TResolveModule* module = ResolveModuleOf(app);
  if (!module) return;
  if (TAliasesModule* aliases = AliasesModuleOf(app)) module->SetCatalogue(&aliases->Catalogue());
  // The engine keeps a reference to the application through this lambda, so it must not call it
  // once the application is gone.
  module->Engine().SetOnSharedFilesUpdating(
      [&app](bool updating) { app.Hooks().SetSharedFilesUpdating(updating); });
}

}  // namespace

// The names stand in the order of TModuleKind, and the two must be changed together: Template has
// the value 6 and so gives the seventh name. The array's fixed size rejects a surplus name at
// compile time, but a missing one would leave a null pointer at the end.
const char* ModuleKindName(TModuleKind kind) {
  static constexpr const char* kNames[kModuleKindCount] = {
      "Drilldown", "Aliases", "Storages", "Input",  "Report",  "Templates", "Template",
      "Tasks",     "Task",    "Result",   "Resolve", "Export", "Profiles",  "Browse"};
  // A value cast from outside the enumeration, 14 or more, gives an empty string instead of
  // reading past the array.
  const auto index = static_cast<std::size_t>(kind);
  return index < kModuleKindCount ? kNames[index] : "";
}

// Entries left unset here keep their meaning from TModuleHook: the templates module, for one, gets
// no wire hook, so that step passes it by.
void InstallModuleHooks(TModuleHooks& hooks) {
  hooks[TModuleKind::Templates].create = [] { return TRef<TModule>(new TTemplatesModule()); };
  hooks[TModuleKind::Template].create = [] { return TRef<TModule>(new TTemplateModule()); };
  hooks[TModuleKind::Template].wire = &WireTemplate;
  hooks[TModuleKind::Template].apply_settings = &ApplyTemplateSettings;
  hooks[TModuleKind::Export].create = [] { return TRef<TModule>(new TExportModule()); };
  hooks[TModuleKind::Export].wire = &WireExport;
  hooks[TModuleKind::Export].apply_settings = &ApplyExportSettings;
  hooks[TModuleKind::Resolve].create = [] { return TRef<TModule>(new TResolveModule()); };
  hooks[TModuleKind::Resolve].wire = &WireResolve;
  // These run after the assignments above, so an installer that set one of the same entries would
  // replace it.
  InstallAnalysisModuleHooks(hooks);
  InstallImportHooks(hooks);
  InstallWorkspaceModuleHooks(hooks);
  InstallTaskHooks(hooks);
}

// The slot holds the general module type; the cast gives the wire and settings hooks the concrete
// one, and they test the result for null before using it.
TTemplateModule* TemplateModuleOf(const TTallador& app) {
  return AdvCast<TTemplateModule>(app.Module(TModuleKind::Template));
}

TExportModule* ExportModuleOf(const TTallador& app) {
  return AdvCast<TExportModule>(app.Module(TModuleKind::Export));
}

TResolveModule* ResolveModuleOf(const TTallador& app) {
  return AdvCast<TResolveModule>(app.Module(TModuleKind::Resolve));
}
