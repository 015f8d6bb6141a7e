/*
 * Answers the model's requests by passing them to the running application's modules and hooks, to
 * the log or to the upgrade readers. The application is looked up afresh on each call that needs
 * it, so the context keeps no pointer to a module. Outside the application's run such calls return
 * null or do nothing.
 */
#include "app/ApplicationContexts.h"

#include "app/ApplicationHooks.h"
#include "app/Logs.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/StoragesModules.h"
#include "model/storage/StorageLists.h"
#include "upgrades/UpgradeReaders.h"

void TApplicationContext::ReportProblem(const std::string& text) { log_.Write(text, 2); }

TCatalogue* TApplicationContext::ApplicationCatalogue() {
  const TTallador* app = TalladorApplication();
  TAliasesModule* aliases = app ? AliasesModuleOf(*app) : nullptr;
  return aliases ? &aliases->Catalogue() : nullptr;
}

TProfiles* TApplicationContext::ApplicationProfiles() {
  const TTallador* app = TalladorApplication();
  TProfilesModule* profiles = app ? ProfilesModuleOf(*app) : nullptr;
  return profiles ? &profiles->Profiles() : nullptr;
}

TStorage* TApplicationContext::OpenStorage(const std::string& path) {
  const TTallador* app = TalladorApplication();
  auto* storages = app ? AdvCast<TStoragesModule>(app->Module(TModuleKind::Storages)) : nullptr;
  if (!storages) return nullptr;
  // Path is applied first, so the module receives the completed name and not the bare one.
  return storages->OpenStorage(storages->Storages().Path(path));
}

void TApplicationContext::PublishAliases() {
  // The hook passes this on to the application's shared files; without an application the change
  // is not published.
  if (TTallador* app = TalladorApplication()) app->Hooks().PublishAliases(*app);
}

void TApplicationContext::PublishProfiles() {
  if (TTallador* app = TalladorApplication()) app->Hooks().PublishProfiles(*app);
}

bool TApplicationContext::ReadVersion3Aliases(const std::string& path, TStringAliases& group) {
  ReadVersion3AliasFile(path, group);
  // Reached when the reader returns normally. A failure leaves as an exception, so neither this
  // method nor the three readers below answer false.
  return true;
}

bool TApplicationContext::ReadGeneration1Catalogue(const std::string& path,
                                                   TCatalogue& catalogue) {
  ReadGeneration1CatalogueFile(path, catalogue);
  return true;
}

bool TApplicationContext::ReadGeneration1Profiles(const std::string& path, TProfiles& profiles) {
  ReadGeneration1ProfileFile(path, profiles);
  return true;
}

bool TApplicationContext::ReadVersion3Profiles(const std::string& path, TProfiles& profiles) {
  ReadVersion3ProfileFile(path, profiles);
  return true;
}
