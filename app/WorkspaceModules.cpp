/*
 * Fills the hook table for three module kinds with a function that makes the module and one that
 * wires it to the application. Wiring finds the module through the same accessors as the rest of
 * the program, so it does nothing while the application does not yet hold that module.
 */
#include "app/WorkspaceModules.h"

#include "app/ApplicationHooks.h"
#include "app/ModuleHooks.h"
#include "app/Talladors.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/ProfilesModules.h"

namespace {

template <class T>
TRef<TModule> Make() {
  // Each module type gets a plain function of its own, whose address the create hook can hold.
  return TRef<TModule>(new T());
}

void GuardWithSharedFiles(TSharedDocumentModule* module, TTallador& app) {
  if (!module) return;
  // The callback keeps a reference to the application, which must therefore outlive the module's
  // use of it.
  module->SetOnUpdating([&app](bool updating) { app.Hooks().SetSharedFilesUpdating(updating); });
}

}  // namespace

void InstallWorkspaceModuleHooks(TModuleHooks& hooks) {
  hooks[TModuleKind::Aliases].create = &Make<TAliasesModule>;
  hooks[TModuleKind::Aliases].wire = [](TTallador& app) {
    GuardWithSharedFiles(AliasesModuleOf(app), app);
  };
  hooks[TModuleKind::Profiles].create = &Make<TProfilesModule>;
  hooks[TModuleKind::Profiles].wire = [](TTallador& app) {
    GuardWithSharedFiles(ProfilesModuleOf(app), app);
  };
  hooks[TModuleKind::Browse].create = &Make<TBrowseModule>;
  hooks[TModuleKind::Browse].wire = [](TTallador& app) {
    TBrowseModule* browse = BrowseModuleOf(app);
    if (!browse) return;
    browse->SetOnSupportInfo([&app](TAdvObject* sender, std::string& prefix, std::string& body) {
      app.GetSupportInfo(sender, prefix, body);
    });
  };
}

TAliasesModule* AliasesModuleOf(const TTallador& app) {
  return AdvCast<TAliasesModule>(app.Module(TModuleKind::Aliases));
}

TProfilesModule* ProfilesModuleOf(const TTallador& app) {
  return AdvCast<TProfilesModule>(app.Module(TModuleKind::Profiles));
}

TBrowseModule* BrowseModuleOf(const TTallador& app) {
  return AdvCast<TBrowseModule>(app.Module(TModuleKind::Browse));
}
