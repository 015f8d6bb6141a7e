// TTallador: the run from the splash to the message loop, loading and saving
// the workspace, and the settings handed to the modules.

#include "app/Talladors.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/ApplicationHooks.h"
#include "app/Logs.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "app/TalladorFolders.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "model/selection/StringSets.h"
#include "model/storage/StorageWorkFiles.h"
#include "reports/tasks/DocumentModules.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/ToolbarSettings.h"

namespace {

// The document modules: their kind, extension, program folder and file.
struct TDocumentPlace {
  // The key for Module(); a kind whose module is absent, or isn't a document module, is passed
  // over by the loops that use this table.
  TModuleKind kind;
  // Set once in WireModules, before the settings are read.
  const char* extension;
  // A name in the program folder table, not a path: ApplySettings resolves it through
  // ProgramFolderOf each time it runs.
  const char* folder;
  const char* file;
};
// Result and Tasks share the folder "Default Tasks", so their file names must stay different.
constexpr TDocumentPlace kDocumentPlaces[] = {
    {TModuleKind::Templates, ".Templates", "Default Templates", "Default.Templates"},
    {TModuleKind::Profiles, ".Profiles", "Default Profiles", "Default.Profiles"},
    {TModuleKind::Result, ".Results", "Default Tasks", "Default.Results"},
    {TModuleKind::Tasks, ".Tasks", "Default Tasks", "Default.Tasks"},
    {TModuleKind::Aliases, ".Aliases", "Default Aliases", "Default.Aliases"},
};

// The user-data folders Load makes.
constexpr const char* kLoadFolders[] = {"Aliases", "Profiles", "Reports",
                                        "Storages", "Tasks",   "Templates"};
// The user-data folders CreateFolders makes.
constexpr const char* kCreatedFolders[] = {"Storages", "Aliases", "Profiles",
                                           "Reports",  "Templates", "Tasks"};

// The updater's flags: quiet and no questions (the "update" switch), the
// check at start, and the download the user accepted.
constexpr uint32_t kUpdateSwitchFlags = 25;
// 11 is 1 + 2 + 8. CheckUpdatesAtStart uses the code that comes back from this run.
constexpr uint32_t kUpdateCheckFlags = 11;
constexpr uint32_t kUpdateDownloadFlags = 4;

constexpr char kUpdatesQuestion[] =
    "There are software updates currently available.\r\n"
    "Would you like to download and install them now?";
// Begins with a blank because the title is put in front of it.
constexpr char kNoDisplayMessage[] =
    " has no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set): "
    "the workspace was loaded and saved. Start it in a desktop session, "
    "or with -Task and a batch task's id for an unattended run.";

// Gives null for an absent module as well as for one of another class, so callers need a single
// test.
TDocumentModule* AsDocument(TModule* module) { return dynamic_cast<TDocumentModule*>(module); }

// The folders the workspace writes storages into: the storages folder,
// those of the storages it keeps open, the splitter's last output folder,
// and the batch tasks' split folders. Each once, ending with "/".
std::vector<std::string> StorageWriteFolders(TTallador& app) {
  // These sources are filled by the settings file and the loaded tasks, so the list is complete
  // only after LoadWorkspace.
  std::vector<std::string> folders = {app.UserFolderOf("Storages"), app.Settings().SplitFolder};
  const TStringSet& open = app.Settings().Storages();
  for (int32_t i = 0; i < open.Count(); ++i) folders.push_back(PathFolder(open.GetString(i)));
  if (const auto& split_folders = app.ModuleHooks().workspace.split_folders) {
    for (std::string& folder : split_folders(app)) folders.push_back(std::move(folder));
  }
  std::vector<std::string> distinct;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    // The delimiter is added before the comparison, so "/data" and "/data/" count as one folder.
    // The comparison is by exact text, and the first occurrence keeps its place.
    std::string each = PathIncludeTrailingDelimiter(folder);
    if (std::find(distinct.begin(), distinct.end(), each) == distinct.end()) {
      distinct.push_back(std::move(each));
    }
  }
  return distinct;
}

// Working files of splits whose process was killed: nothing else removes
// them. No split of this process has begun yet.
void RemoveStaleStorageWorkFilesOf(TTallador& app) {
  for (const std::string& folder : StorageWriteFolders(app)) {
    const int32_t removed = RemoveStaleStorageWorkFiles(folder);
    if (removed > 0) {
      app.Log().Write(Format("Removed %d working files of unfinished storage splits from %s",
                             {removed, folder}),
                      1);
    }
  }
}

}  // namespace

// The order matters: defaults first, then the upgrade check, then Load, which reads the settings
// file over the defaults. Every return before RunMainWindow leaves without Save, so the workspace
// files are written only once the start has got that far.
void TTallador::Run() {
  const bool task = IsTaskCommand();
  if (HasSwitch("update")) {
    if (hooks_->RunUpdateClient(*this, kUpdateSwitchFlags, false) ==
        TApplicationHooks::kUpdateClientMissing) {
      log_->Write(UpdateClientMissingText("No update was started"), 2);
    }
    return;
  }
  if (!task) ShowSplash();
  // Reset here and Finish after Load bracket the loading; finish_drilldowns, when set, takes the
  // place of Finish.
  if (TModule* drilldown = Module(TModuleKind::Drilldown)) drilldown->Reset();
  SetDefaults();
  if (!UpgradeAfterSystemChange()) return;
  Load();
  if (!task && !CheckUpdatesAtStart()) return;
  SetSplashStatus("Starting Application...");
  if (module_hooks_.workspace.finish_drilldowns) {
    module_hooks_.workspace.finish_drilldowns(*this);
  } else if (TModule* drilldown = Module(TModuleKind::Drilldown)) {
    drilldown->Finish();
  }
  // An error from the window or the message loop must not cost the user's work: the workspace is
  // saved first and the error then goes on to the caller.
  try {
    RunMainWindow();
  } catch (...) {
    Save();
    throw;
  }
  Save();
}

// Chooses how the run goes on. With a main window, the task or the window is started and the
// message loop entered. Without one, a known task goes to run_task_without_window if that hook is
// set; any other task ends with exit code 1, and an interactive start only reports that it has no
// display, leaving the exit code alone.
void TTallador::RunMainWindow() {
  const bool task = IsTaskCommand();
  const TAdvParameters& parameters = *Parameters();
  // Opened before the window is made, so the storage is already in the workspace when the window
  // first appears.
  if (parameters.GetCount() > 1 && AsciiEqualsIgnoreCase(parameters.GetParameter(0), "-storage")) {
    OpenStorageFile(this, parameters.GetParameter(1));
  }
  std::string task_name;
  // Parameter 1 is there to read because IsTaskCommand requires at least two parameters.
  const std::string task_id = task ? parameters.GetParameter(1) : std::string();
  const auto& find_task = module_hooks_.workspace.find_task;
  // The look-up fills task_name with the task's name or, when it fails, possibly with its reason,
  // which the failure branch below prints.
  const bool task_known = task && find_task && find_task(*this, task_id, task_name);
  // An unknown task gets no window, which leads it to the failure branch below.
  if (!task || task_known) CreateMainWindow();
  if (hooks_->SplashExists()) hooks_->SplashReady(GetTitle() + " ready");
  // A false answer ends the run before a window is shown; Run still saves the workspace
  // afterwards.
  if (!WaitForSplash()) return;
  // A second attempt for an interactive start whose first attempt gave no window. A task isn't
  // tried again and goes to the branches without a window.
  if (!hooks_->MainWindowExists() && !task) CreateMainWindow();
  if (hooks_->MainWindowExists()) {
    if (task) {
      hooks_->RunScheduledTask(*this, task_id);
    } else {
      hooks_->ShowMain(*this);
    }
    BeforeMessageLoop();
    // The base's Run is the message loop, so the task or the window must have been started before
    // it; this call returns when the program is closing.
    TVorlex::Run();
  } else if (task && task_known && module_hooks_.workspace.run_task_without_window) {
    exit_code_ = module_hooks_.workspace.run_task_without_window(*this, task_id);
  } else if (task) {
    // Without a main window nothing can run a task: a known one fails too.
    // An unknown one: the look-up's reason, when it gave one.
    if (!task_known && !task_name.empty()) {
      std::fprintf(stderr, "%s\n", task_name.c_str());
      log_->Write(task_name, 3);
    }
    log_->Write("The scheduled task '" + task_id +
                    (task_known ? "' cannot run: the program has no window to run it in."
                                : "' is not known."),
                3);
    exit_code_ = 1;
  } else {
    const std::string message = GetTitle() + kNoDisplayMessage;
    std::fprintf(stderr, "%s\n", message.c_str());
    log_->Write(message, 2);
  }
}

// The form's visibility is set before the hook makes it, so that a task's window doesn't appear.
// Both calls in RunMainWindow ignore the result and ask MainWindowExists instead.
bool TTallador::CreateMainWindow() {
  const bool task = IsTaskCommand();
  if (help_) help_->SetOwner(0);  // the desktop's
  SetShowMainForm(!task);
  return hooks_->CreateMainWindow(*this, !task);
}

// Must run before Load, since a completed wizard writes the settings file that Load then reads. An
// outcome other than the two tested lets the start go on without writing the marker.
bool TTallador::UpgradeAfterSystemChange() {
  const std::string marker = ProgramFolder() + GetProductId() + ".osv";
  if (!hooks_->VersionChanged(*this, marker)) return true;
  using TResult = TApplicationHooks::TUpgradeResult;
  const TResult result = hooks_->RunUpgradeWizard(*this, ProgramFolder() + GetProductId() + ".Settings");
  if (result == TResult::CompletedWriteMarker) {
    // The marker is written only for this outcome, so a wizard left early doesn't count as done.
    hooks_->SaveVersionFile(*this, marker);
    SaveObject(*this, SettingsFileName());
  } else if (result == TResult::Unfinished) {
    // The program does not run until the wizard is completed: a scheduler
    // or a script learns it from the exit code and standard error; a task
    // run, which nobody watches, shows no box either.
    const std::string message =
        "You exited the 'Post Operating System Upgrade Wizard' without completing it.\n\r\n\r" +
        GetTitle() + " will not run on your new Operating System until a user completes this wizard.";
    std::fprintf(stderr, "%s\n", message.c_str());
    exit_code_ = 1;
    if (IsTaskCommand()) {
      log_->Write(message, 3);
      return false;
    }
    Error("Post OS Upgrade Wizard", message);
  }
  return true;
}

// --- Load and save ------------------------------------------------------------------

void TTallador::Load() {
  // The steps depend on each other: modules are wired, the settings read, ApplySettings gives the
  // modules their folders and file names, and only then can LoadWorkspace read the documents.
  WireModules();
  TToolbarSettings& toolbar = settings_->Toolbar();
  // Set before the settings file is read, so that values stored there can replace them.
  toolbar.Location = 0;
  toolbar.Size = 0;
  toolbar.Captions = 1;
  SetSplashStatus("Loading Settings...");
  // A settings file that can't be loaded counts as a first run; EndFirstRun clears the flag later.
  settings_missing_ = !LoadObject(*this, SettingsFileName());
  // A loader folder of older versions, left empty in the program folder.
  FolderForce(ProgramFolderOf("Configuration"));
  const std::string obsolete = ProgramFolder() + "Loaders";
  std::vector<std::string> files;
  ListFiles(obsolete + "/", files, kFileAttributeHidden | kFileAttributeSystem, "*");
  // Removed only when the listing found no files; a folder still in use is left as it is.
  if (FolderExists(obsolete) && files.empty()) FolderDelete(obsolete);
  for (const char* name : kLoadFolders) FolderForce(UserFolderOf(name));
  SetSplashStatus("Loading Guides...");
  const std::string guides = ProgramFolderOf("Help") + GetProductId() + ".Guides";
  if (FileExists(guides)) hooks_->LoadGuides(*this, guides);
  SetSplashStatus("Applying Settings...");
  // Must come before LoadWorkspace, because the document modules get the folder and file name they
  // load from here.
  ApplySettings();
  LoadWorkspace();
  // Waits for LoadWorkspace because the batch tasks' split folders are among those searched, and
  // comes before anything in this run can begin a split whose files it would take for stale ones.
  RemoveStaleStorageWorkFilesOf(*this);
  SetSplashStatus("Checking shared files...");
  // Called once LoadWorkspace has switched the shared-files updating flag off again.
  hooks_->ProfilesChanged(*this);
  hooks_->AliasesChanged(*this);
  RepairDefaultLoader();
  // Last, since the analysis needs the loaded storages, the applied settings and a valid loader.
  AnalysisOnOpen();
}

// Extensions are set before the hooks run, so a module's own wiring finds its document module
// prepared. Absent modules and empty hooks are skipped.
void TTallador::WireModules() {
  for (const TDocumentPlace& place : kDocumentPlaces) {
    if (TDocumentModule* document = AsDocument(Module(place.kind))) {
      document->SetExtension(place.extension);
    }
  }
  for (const TModuleHook& hook : module_hooks_.modules) {
    if (hook.wire) hook.wire(*this);
  }
}

void TTallador::LoadWorkspace() {
  struct TStep {
    TModuleKind kind;
    const char* status;
  };
  // The loading order. Result has no status text, so the splash goes on showing "Loading Tasks..."
  // during that step.
  static constexpr TStep kSteps[] = {{TModuleKind::Storages, "Loading Storages..."},
                                     {TModuleKind::Profiles, "Loading Profiles..."},
                                     {TModuleKind::Aliases, "Loading Aliases..."},
                                     {TModuleKind::Templates, "Loading Templates..."},
                                     {TModuleKind::Tasks, "Loading Tasks..."},
                                     {TModuleKind::Result, nullptr}};
  // Held on for the whole load and switched off on both ways out; if it stayed on after a failed
  // load, the shared files would be left marked as updating.
  hooks_->SetSharedFilesUpdating(true);
  try {
    for (const TStep& step : kSteps) {
      if (step.status) SetSplashStatus(step.status);
      const TModuleHook& hook = module_hooks_[step.kind];
      // A load hook replaces the document module's own Load, it doesn't add to it; Save follows
      // the same rule.
      if (hook.load) {
        hook.load(*this);
      } else if (TDocumentModule* document = AsDocument(Module(step.kind))) {
        document->Load();
      }
    }
  } catch (...) {
    hooks_->SetSharedFilesUpdating(false);
    throw;
  }
  hooks_->SetSharedFilesUpdating(false);
}

// Keeps the default loader among the registered classes. If the settings name "X" and the classes
// are "A" and "Vorlex", "Vorlex" is taken; with "A" alone it becomes "A"; with none it becomes
// empty. Names must match in case. Without the hook the setting is left untouched.
void TTallador::RepairDefaultLoader() {
  const auto& names_of = module_hooks_.workspace.loader_class_names;
  if (!names_of) return;
  const std::vector<std::string> names = names_of(*this);
  auto registered = [&](const std::string& name) {
    for (const std::string& each : names) {
      if (each == name) return true;
    }
    return false;
  };
  if (registered(settings_->Loader)) return;
  if (registered("Vorlex")) {
    settings_->Loader = "Vorlex";
  } else {
    settings_->Loader = names.empty() ? std::string() : names.front();
  }
}

void TTallador::AnalysisOnOpen() {
  const TWorkspaceHooks& workspace = module_hooks_.workspace;
  // The analysis shows its progress on the splash and is stopped from there, so it isn't started
  // without one, nor for a scheduled task.
  if (!settings_->AnalysisOnOpen || IsTaskCommand() || !hooks_->SplashExists()) return;
  if (!workspace.drilldowns_ready || !workspace.drilldowns_ready(*this)) return;
  if (!workspace.open_storage_loaders || workspace.open_storage_loaders(*this).empty()) return;
  TModule* report = Module(TModuleKind::Report);
  if (!report || !workspace.run_analysis) return;
  SetSplashStatus("Preparing analysis...");
  // Both callbacks hold the bare module pointer, so they have to be cleared again below, before
  // the module can be freed.
  hooks_->SetSplashProgress([report] { return report->Progress(); },
                            [report] { report->Stop(); });
  // For the length of the analysis the idle event handles pending messages; without it the splash
  // couldn't repaint or pass on a stop while the main thread is busy.
  report->SetOnIdle([this] { ProcessMessages(); });
  try {
    report->Reset();
    workspace.run_analysis(*this);
  } catch (...) {
    // A failed analysis is in the report module's synopsis; the start goes on.
  }
  // Reached after a failure too, because the handler above swallows it: the splash callbacks are
  // cleared, the idle event goes back to the module's own Idle, and Finish closes what Reset
  // began.
  hooks_->SetSplashProgress({}, {});
  report->SetOnIdle([report] { report->Idle(); });
  report->Finish();
}

// Runs at start and again after each accepted options dialog, so what is done here, and in the
// apply_settings hooks, must bear repeating.
void TTallador::ApplySettings() {
  // First, so the user folders exist before a module is pointed at them; the options may just have
  // changed their paths.
  CreateFolders();
  if (help_) help_->SetName(ProgramFolderOf("Help") + GetHelpFileName());
  for (const TDocumentPlace& place : kDocumentPlaces) {
    if (TDocumentModule* document = AsDocument(Module(place.kind))) {
      document->SetFolder(ProgramFolderOf(place.folder));
      document->SetFileName(place.file);
    }
  }
  // After the document loop, so a hook can replace the default folder and file name set there.
  for (const TModuleHook& hook : module_hooks_.modules) {
    if (hook.apply_settings) hook.apply_settings(*this);
  }
}

void TTallador::CreateFolders() {
  for (const char* name : kCreatedFolders) settings_->Paths().Force(name);
}

// Also called by Run while an error is on its way out, so it can't count on a main window or on
// every module being there.
void TTallador::Save() {
  CreateFolders();
  static constexpr TModuleKind kSaveOrder[] = {TModuleKind::Storages, TModuleKind::Templates,
                                               TModuleKind::Tasks,    TModuleKind::Result,
                                               TModuleKind::Profiles, TModuleKind::Aliases};
  for (TModuleKind kind : kSaveOrder) {
    const TModuleHook& hook = module_hooks_[kind];
    if (hook.save) {
      hook.save(*this);
    } else if (TDocumentModule* document = AsDocument(Module(kind))) {
      document->Save();
    }
  }
  // Shared files that cannot be written must not cost the window's
  // placement and the settings: their failure is raised once those are
  // saved.
  std::exception_ptr publish_failure;
  // Both are tried even when the first fails, and only the first failure is kept.
  for (auto publish : {&TApplicationHooks::PublishProfiles, &TApplicationHooks::PublishAliases}) {
    try {
      (hooks_->*publish)(*this);
    } catch (...) {
      if (!publish_failure) publish_failure = std::current_exception();
    }
  }
  // Before SaveObject, so that the window's placement is part of the settings written next.
  if (hooks_->MainWindowExists()) hooks_->SaveControls(*this);
  SaveObject(*this, SettingsFileName());
  if (publish_failure) std::rethrow_exception(publish_failure);
}

// --- Splash and update check ----------------------------------------------------------

void TTallador::ShowSplash() { hooks_->ShowSplash(*this); }

void TTallador::SetSplashStatus(const std::string& text) {
  // Callers needn't ask whether a splash is up: task runs, which show none, pass through the same
  // loading code.
  if (hooks_->SplashExists()) hooks_->SetSplashStatus(text);
}

bool TTallador::WaitForSplash() {
  // A task run shows no splash, so there is nothing to wait for.
  if (IsTaskCommand()) return true;
  return hooks_->WaitForSplash(*this);
}

// Only an accepted download gives false, and Run then ends without opening the window or saving. A
// disabled check, a missing client, no updates or a "No" all let the start go on.
bool TTallador::CheckUpdatesAtStart() {
  if (!settings_->CheckUpdatesOnStartup) return true;
  SetSplashStatus("Checking for Product Updates...");
  const int32_t code = hooks_->RunUpdateClient(*this, kUpdateCheckFlags, true);
  if (code == TApplicationHooks::kUpdateClientMissing) {
    log_->Write(UpdateClientMissingText("Product updates were not checked for at start"), 2);
    return true;
  }
  // Only the lowest bit says that updates are available: 1 or 3 leads to the question, 0 or 2 goes
  // on with the start.
  if (code == 0 || (code & 1) == 0) return true;
  if (MessageBox(kUpdatesQuestion, TMsgDlgType::Information, {TMsgDlgBtn::Yes, TMsgDlgBtn::No},
                 0) != TModalResult::Yes) {
    return true;
  }
  hooks_->RunUpdateClient(*this, kUpdateDownloadFlags, false);
  return false;
}
