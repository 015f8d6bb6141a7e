#include "app/ModuleHooks.h"

#include "app/AnalysisModules.h"
#include "app/WorkspaceModules.h"
#include "app/modules/ImportHooks.h"
#include "reports/templates/TemplatesModules.h"

const char* ModuleKindName(TModuleKind kind) {
  static constexpr const char* kNames[kModuleKindCount] = {
      "Drilldown", "Aliases", "Storages", "Input",  "Report",  "Templates", "Template",
      "Tasks",     "Task",    "Result",   "Resolve", "Export", "Profiles",  "Browse"};
  const auto index = static_cast<std::size_t>(kind);
  return index < kModuleKindCount ? kNames[index] : "";
}

void InstallModuleHooks(TModuleHooks& hooks) {
  hooks[TModuleKind::Templates].create = [] { return TRef<TModule>(new TTemplatesModule()); };
  InstallAnalysisModuleHooks(hooks);
  InstallImportHooks(hooks);
  InstallWorkspaceModuleHooks(hooks);
}
