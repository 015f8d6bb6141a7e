#pragma once

// The workspace modules each dock works with. The main window hands a new
// dock the application, whose modules the dock reaches by kind; a module
// the application lacks hides the dock's commands that need it. Qt-free.

#include <string_view>
#include <vector>

#include "app/ModuleHooks.h"
#include "foundation/objects/AdvObjects.h"
#include "reports/tasks/Modules.h"

class TTallador;

// The kinds a dock uses; none for "Home" (it uses the application itself)
// and for a name that is not a dock.
std::vector<TModuleKind> DockModuleKinds(std::string_view dock_name);
// The kinds of the dock that the application has no module of.
std::vector<TModuleKind> MissingDockModules(const TTallador& application,
                                            std::string_view dock_name);

// The application's module of `kind`; none without an application.
TModule* ApplicationModuleOf(const TTallador* application, TModuleKind kind);

// The module a dock works with: `set` when the dock was handed one (tests
// hand their own), else the application's module of `kind` as `Module`.
template <typename Module>
Module* DockModuleOf(Module* set, const TTallador* application, TModuleKind kind) {
  return set ? set : AdvCast<Module>(ApplicationModuleOf(application, kind));
}
