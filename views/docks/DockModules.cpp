/*
 * Maps a dock name to the module kinds it uses and checks those kinds against an application. The
 * table is built once, on the first call, and callers get their own copy of a row's list.
 */
#include "views/docks/DockModules.h"

#include <string>

#include "app/Talladors.h"
#include "foundation/objects/AsciiCase.h"

std::vector<TModuleKind> DockModuleKinds(std::string_view dock_name) {
  using K = TModuleKind;
  struct TDockModules {
    std::string_view dock;
    std::vector<TModuleKind> kinds;
  };
  static const TDockModules kTable[] = {
      {"Storages", {K::Storages, K::Input, K::Report, K::Browse}},
      {"Summaries", {K::Report, K::Template, K::Resolve, K::Export}},
      {"Reports", {K::Report, K::Template}},
      {"Templates", {K::Templates, K::Template, K::Browse, K::Report}},
      {"Aliases", {K::Aliases, K::Resolve, K::Report}},
      {"Profiles", {K::Profiles}},
      {"Tasks", {K::Tasks, K::Task, K::Result}},
  };
  for (const TDockModules& row : kTable) {
    if (AsciiEqualsIgnoreCase(row.dock, dock_name)) return row.kinds;
  }
  return {};
}

std::vector<TModuleKind> MissingDockModules(const TTallador& application,
                                            std::string_view dock_name) {
  std::vector<TModuleKind> missing;
  // For "Reports", an application with a Report module but no Template module gives just Template;
  // an unknown dock name gives an empty list.
  for (TModuleKind kind : DockModuleKinds(dock_name)) {
    if (!application.Module(kind)) missing.push_back(kind);
  }
  return missing;
}

TModule* ApplicationModuleOf(const TTallador* application, TModuleKind kind) {
  return application ? application->Module(kind) : nullptr;
}
