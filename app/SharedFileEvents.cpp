/*
 * Connects the shared files to the application's modules by filling in the event handlers. The
 * save handlers convert what a module holds into the version-3 lists; the change handlers load the
 * files back through the module. The shared files object decides when a handler runs, and these
 * functions only do the work.
 */
#include "app/SharedFileEvents.h"

#include "app/ApplicationHooks.h"
#include "app/Logs.h"
#include "app/SharedFiles.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "foundation/support/AdvFileRoutines.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringAliases.h"
#include "upgrades/Tallador3Aliases.h"

namespace {

// Pairs the name of a shared file with the workspace group it holds: the kind "Users" carries the
// group "Usernames".
struct TSharedAliasGroup {
  const char* kind;
  const char* group;
};

// In the order they are written and read.
constexpr TSharedAliasGroup kSharedAliasGroups[] = {{"Users", "Usernames"},
                                                    {"Sites", "Sitenames"},
                                                    {"Files", "Files"},
                                                    {"Departments", "Departments"}};

void SaveSharedAliases(TSharedFiles& files, TTallador& app) {
  TAliasesModule* module = AliasesModuleOf(app);
  if (!module) return;
  for (const TSharedAliasGroup& entry : kSharedAliasGroups) {
    const std::string path = files.GetFileName(entry.kind);
    // An empty path means the kind has no file, as when there is no shared folder; the other kinds
    // still go on.
    if (path.empty()) continue;
    // A new list for each group, so no entry of one file can reach the next.
    auto list = MakeRef<Tallador3Upgrades::TTa3Aliases>();
    list->AssignFromAliases(AdvCast<TStringAliases>(module->GetGroup(entry.group)));
    list->SaveToFile(path);
  }
}

void SaveSharedProfiles(TSharedFiles& files, TTallador& app) {
  TProfilesModule* module = ProfilesModuleOf(app);
  const std::string path = files.GetFileName("Profiles");
  if (!module || path.empty()) return;
  auto list = MakeRef<Tallador3Upgrades::TTa3Profiles>();
  list->AssignFrom(module->Profiles());
  list->SaveToFile(path);
}

// The name of the dock is asked for only once a main window exists.
void RefreshActiveDockAfterSharedFiles(TTallador& app) {
  TApplicationHooks& hooks = app.Hooks();
  if (hooks.MainWindowExists() && !hooks.ActiveDockName().empty()) hooks.UpdateActiveDock();
}

void ReadSharedAliases(TSharedFiles& files, TTallador& app) {
  TAliasesModule* module = AliasesModuleOf(app);
  // Unsaved edits win: the files are left unread, so loading cannot overwrite them.
  if (!module || module->Modified()) return;
  for (const TSharedAliasGroup& entry : kSharedAliasGroups) {
    const std::string path = files.GetFileName(entry.kind);
    // A file that cannot be read leaves its group as it was.
    if (!path.empty() && FileExists(path)) module->TryLoadFromFile(path);
  }
  RefreshActiveDockAfterSharedFiles(app);
}

void ReadSharedProfiles(TSharedFiles& files, TTallador& app) {
  TProfilesModule* module = ProfilesModuleOf(app);
  if (!module || module->Modified()) return;
  const std::string path = files.GetFileName("Profiles");
  if (!path.empty() && FileExists(path)) {
    module->TryLoadFromFile(path);  // a failure is in the module's synopsis
    // Set whether or not the load succeeded, so the profiles do not go on under the shared file's
    // name.
    module->Profiles().SetName(module->Folder() + module->FileName());
  }
  RefreshActiveDockAfterSharedFiles(app);
}

}  // namespace

// The handlers hold `app` by reference, so it must outlive their last call.
void BindSharedFileEvents(TSharedFiles& files, TTallador& app) {
  files.OnSaveAliases = [&app](TSharedFiles& sender) { SaveSharedAliases(sender, app); };
  files.OnSaveProfiles = [&app](TSharedFiles& sender) { SaveSharedProfiles(sender, app); };
  files.OnAliasesChanged = [&app](TSharedFiles& sender) { ReadSharedAliases(sender, app); };
  files.OnProfilesChanged = [&app](TSharedFiles& sender) { ReadSharedProfiles(sender, app); };
  files.OnProblem = [&app](TSharedFiles&, const std::string& text) { app.Log().Write(text, 2); };
}
