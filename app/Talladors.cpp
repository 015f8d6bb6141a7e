/*
 * Carries the application from start to end: Construct prepares the log, the single-instance link
 * and the shared files; Execute decides whether this start runs at all; Initialise and Finalise
 * build and take down what a run needs. Execute first claims the workspace, and a start that finds
 * another instance hands over its request and ends. The settings object exists only between
 * Initialise and Finalise, so the folder lookups and the sync question test for it. Modules and
 * windows are reached through hooks, and SetDefaults fills the folder tables that the rest reads.
 */
#include "app/Talladors.h"

#include <cstdio>

#include "app/ApplicationContexts.h"
#include "app/ApplicationHooks.h"
#include "app/Automations.h"
#include "app/Logs.h"
#include "app/OfficeProbes.h"
#include "app/SharedFileEvents.h"
#include "app/SharedFiles.h"
#include "app/TalladorFolders.h"
#include "app/UnattendedAnswers.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/UiServices.h"
#include "foundation/volumes/ReportViewers.h"
#include "model/ModelContext.h"
#include "platform/Folders.h"
#include "platform/PrivateFolders.h"
#include "platform/Programs.h"
#include "reports/tasks/Modules.h"
#include "reports/tasks/Paths.h"

namespace {

// Returns a reference so that Initialise and EndFinalise can set the pointer through it.
TTallador*& GlobalTallador() {
  static TTallador* application = nullptr;
  return application;
}

// The order Finalise frees the modules in.
constexpr TModuleKind kFreeOrder[] = {
    TModuleKind::Input,    TModuleKind::Tasks,    TModuleKind::Task,      TModuleKind::Result,
    TModuleKind::Template, TModuleKind::Report,   TModuleKind::Templates, TModuleKind::Resolve,
    TModuleKind::Export,   TModuleKind::Aliases,  TModuleKind::Profiles,  TModuleKind::Storages,
    TModuleKind::Browse,   TModuleKind::Drilldown};

}  // namespace

// Null before Initialise and again after EndFinalise, so callers outside a run must test it.
TTallador* TalladorApplication() { return GlobalTallador(); }

// Hooks passed in are borrowed and must outlive this object; the default ones are owned through
// default_hooks_.
TTallador::TTallador(TApplicationHooks* hooks) : hooks_(hooks) {
  if (!hooks_) {
    default_hooks_ = std::make_unique<TApplicationHooks>();
    hooks_ = default_hooks_.get();
  }
  InstallModuleHooks(module_hooks_);
}

// Kept out of the constructor because the title, maker and product name come from virtual methods:
// during TTallador's own constructor, an edition's overrides would not be called yet. The handlers
// bound here use log_, which is set further down, so no request may be served before this method
// ends.
void TTallador::Construct() {
  Platform().SetTitle(GetTitle());
  automation_.reset(new TAutomation());
  automation_->SetName(GetTitle());
  // Each request of another start is logged before it is carried out.
  automation_->OnRunTask = [this](TAdvObject* sender, const std::string& id) {
    log_->Write("Another start asks to run the task " + id, 1);
    QueueTask(sender, id);
  };
  automation_->OnOpenStorage = [this](TAdvObject* sender, const std::string& file) {
    log_->Write("Another start asks to open the storage " + file, 1);
    OpenStorageFile(sender, file);
  };
  automation_->OnActivate = [this](TAdvObject* sender) {
    log_->Write("Another start asks to be shown", 1);
    Activate(sender);
  };
  // The temporary folder is passed empty: SetDefaults makes it later, and only the settings and
  // shared folders are used here.
  const TTalladorFolders folders =
      ComputeTalladorFolders(ProgramFolder(), GetMakerName(), GetProductName(), {});
  settings_folder_ = folders.settings;
  if (!settings_folder_.empty()) {
    FolderForce(settings_folder_);
    log_ = StartProgramLog(settings_folder_, GetMakerName(), GetProductName());
  } else {
    log_.reset(new TTextLog());  // no home folder: a log without a file
    log_->SetFilter(TLog::kAllLevels);
  }
  shared_files_.reset(new TSharedFiles(folders.shared, GetMakerName()));
  // Before Initialise and after Finalise there are no settings, so the answer is false and nothing
  // is synchronised.
  shared_files_->OnSyncEnabled = [this](TSharedFiles&) { return settings_ && settings_->SyncData; };
  BindSharedFileEvents(*shared_files_, *this);
}

TTallador::~TTallador() {
  shared_files_.reset();  // its window closes first
  log_.reset();
  automation_.reset();
  // The folder exists only if SetDefaults made it, so a start that merely handed over its request
  // deletes nothing.
  if (!temp_folder_.empty()) FolderDelete(temp_folder_);
}

TLog* TTallador::ObjectLog() { return log_.get(); }

// Drops the spaces and nothing else: "Vorlex Tallador Ambertin 4.3" would give
// "VorlexTalladorAmbertin4.3", which is why an edition that wants a shorter id overrides this.
std::string TTallador::GetProductId() {
  std::string id = GetTitle();
  std::erase(id, ' ');
  return id;
}

// Accepts the name at any position and in any case, so "-firstrun" and "/FirstRun" both match. The
// size test leaves out a lone "-" or "/".
bool TTallador::HasSwitch(std::string_view name) const {
  const TAdvParameters& parameters = *Parameters();
  for (int32_t i = 0; i < parameters.GetCount(); ++i) {
    const std::string parameter = parameters.GetParameter(i);
    if (parameter.size() > 1 && (parameter[0] == '-' || parameter[0] == '/') &&
        AsciiEqualsIgnoreCase(std::string_view(parameter).substr(1), name)) {
      return true;
    }
  }
  return false;
}

// Needs the switch and a task id after it; "-Task" alone is no task command. The test for an empty
// first parameter comes before substr(1), which would throw on an empty string.
bool TTallador::IsTaskCommand() const {
  const TAdvParameters& parameters = *Parameters();
  if (parameters.GetCount() < 2) return false;
  const std::string first = parameters.GetParameter(0);
  return !first.empty() && AsciiEqualsIgnoreCase(std::string_view(first).substr(1), "Task");
}

bool TTallador::IsWindowShown() const {
  return hooks_->MainWindowExists() && hooks_->IsWindowShown();
}

// --- Execute, Initialise, Finalise -------------------------------------------------

void TTallador::Execute() {
  // Handled before the workspace is claimed, so the installation's call neither contacts a running
  // instance nor opens a window.
  if (HasSwitch("firstrun")) {
    // The installation runs this: a marker it could not write must fail it.
    try {
      hooks_->SaveVersionFile(*this, ProgramFolder() + GetProductId() + ".osv");
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      log_->Write(error.what(), 3);
      exit_code_ = 1;
    }
    return;
  }
  // A scheduler's start that its trigger does not count ends here, before it
  // could reach a running instance.
  const auto& start_counts = module_hooks_.workspace.task_start_counts;
  if (IsTaskCommand() && start_counts && !start_counts(*this)) return;
  hooks_->OpenSharedFiles(*this);
  // Failures end in the log and in exit code 2 rather than leaving Execute, so the closing calls
  // below are reached in either case.
  try {
    if (ClaimWorkspace()) TVorlex::Execute();
  } catch (const std::exception& error) {
    ReportFailedStart(std::string("The run failed: ") + error.what());
  } catch (...) {
    ReportFailedStart("The run failed.");
  }
  automation_->Close();
  hooks_->CloseSharedFiles(*this);
}

void TTallador::ReportFailedStart(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  log_->Write(message, 3);
  exit_code_ = 2;
}

// True means that this start must run the program. The lock is held from before the search until
// after the opening, so two starts at the same moment cannot both find nobody and both open.
// Found: the request is forwarded, the lock released and the answer false. Not found: this start
// opens its own link, releases the lock and answers true.
bool TTallador::ClaimWorkspace() {
  bool found = false;
  std::string failure;
  try {
    automation_->Acquire();
    try {
      automation_->Find();
      found = automation_->Exists();
      if (!found) automation_->Open();
    } catch (...) {
      // Gives the lock back before the failure is passed on; otherwise later starts would wait on
      // a lock that nobody uses.
      automation_->Release();
      throw;
    }
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown failure";
  }
  if (!failure.empty()) {
    // No instance could be looked for (a runtime folder that cannot hold
    // the lock or the socket): rather than run nothing, which a scheduled
    // run would take for success, this start owns the workspace, unseen by
    // later starts, and says so.
    automation_->Close();
    const std::string message = "The single-instance check failed: " + failure +
                                ". This start runs as the owning instance.";
    std::fprintf(stderr, "%s\n", message.c_str());
    log_->Write(message, 2);
    return true;
  }
  if (found) ForwardToRunningInstance();
  automation_->Release();
  return !found;
}

// A task command sends its id, "-storage" with a file sends the file, and everything else,
// including either switch without its value, only asks the running instance to show itself. A
// failure sets exit code 2 through ReportFailedStart, and this start still does not run.
void TTallador::ForwardToRunningInstance() {
  const TAdvParameters& parameters = *Parameters();
  const bool task = IsTaskCommand();
  try {
    if (task) {
      const std::string id = parameters.GetParameter(1);
      automation_->SendTask(id);
      // Told, so that a scheduled start that ran nothing itself is not
      // taken for a lost run.
      const std::string message =
          "The task '" + id + "' was handed to the running instance of " + GetTitle() + ".";
      std::fprintf(stderr, "%s\n", message.c_str());
      log_->Write(message, 1);
    } else if (parameters.GetCount() > 1 &&
               AsciiEqualsIgnoreCase(parameters.GetParameter(0), "-storage")) {
      automation_->SendStorage(parameters.GetParameter(1));
    } else {
      automation_->SendActivate();
    }
  } catch (const std::exception& error) {
    // The running instance owns the workspace: this start may not run in
    // its place.
    const std::string request =
        task ? "task '" + parameters.GetParameter(1) + "'" : std::string("request");
    ReportFailedStart("The " + request + " could not be handed to the running instance of " +
                      GetTitle() + ": " + error.what());
  }
}

// The probe runs at the first call and its answer is reused. It is given the "Styles" folder, so
// the folder tables should be filled before anyone asks.
bool TTallador::WordAvailable() const {
  if (!word_available_) word_available_ = OfficeAvailable(ProgramFolderOf("Styles"));
  return *word_available_;
}

// The order matters: the context is built on the settings and the log, and must be installed as
// the model context before CreateModules runs the modules' create hooks.
void TTallador::Initialise() {
  TVorlex::Initialise();
  GlobalTallador() = this;
  SetModeText("");
  settings_.reset(new TSettings());
  settings_->SetEnvironment(this);
  HTMLHelpLoad();
  help_.reset(new TAdvHTMLHelp());
  // An installation without its help still answers every help command.
  help_->SetOnMissingPage([this](const std::string& page) {
    TellMissingPart("The help page \"" + page + "\" is not installed.");
  });
  context_ = std::make_unique<TApplicationContext>(*settings_, *log_);
  SetModelContext(context_.get());
  // Without the GUI's services, questions get the headless answers, and
  // each is kept in the log.
  TUiServices* installed = SetUiServices(nullptr);
  if (installed) {
    SetUiServices(installed);
  } else {
    headless_ui_ = std::make_unique<THeadlessUiServices>();
    headless_ui_->SetOnAnswer([this](const std::string& message, TMsgDlgType, TModalResult answer) {
      log_->Write(UnattendedAnswerLine(message, answer), 1);
    });
    SetUiServices(headless_ui_.get());
  }
  CreateModules();
  ask_to_apply_profiles_ = true;
}

// A kind without a create hook keeps an empty slot, so users of modules_ must expect null.
void TTallador::CreateModules() {
  for (std::size_t i = 0; i < kModuleKindCount; ++i) {
    const TModuleHook& hook = module_hooks_.modules[i];
    if (hook.create) modules_[i] = hook.create();
  }
}

// Follows kFreeOrder and not the order of creation; a kind missing from that list would not be
// freed here.
void TTallador::FreeModules() {
  for (TModuleKind kind : kFreeOrder) modules_[static_cast<std::size_t>(kind)].reset();
}

// Windows go before the modules and the modules before the settings, so nothing is freed while a
// later step may still use it. EndFinalise runs on both paths, and a failure is passed on after
// it.
void TTallador::Finalise() {
  try {
    if (help_ && HTMLHelpBound()) help_->CloseAll();
    hooks_->FreeMainWindow();
    help_.reset();
    FreeModules();
    settings_.reset();
  } catch (...) {
    EndFinalise();
    throw;
  }
  EndFinalise();
}

// The context and the headless services are uninstalled before they are destroyed, so no global
// pointer is left to a dead object. Services that the GUI installed are not touched, because
// headless_ui_ is then null.
void TTallador::EndFinalise() {
  TVorlex::Finalise();
  GlobalTallador() = nullptr;
  HTMLHelpUnload();
  SetModelContext(nullptr);
  context_.reset();
  if (headless_ui_) {
    SetUiServices(nullptr);
    headless_ui_.reset();
  }
}

// Logged first, so the record exists whatever the inherited handling does.
void TTallador::HandleException(TAdvObject* sender, const std::exception& error) {
  log_->Write(error.what(), 3);
  TVorlex::HandleException(sender, error);
}

bool TTallador::HandleHelp(uint32_t command, intptr_t data, bool& call_help) {
  return help_ ? help_->HandleHelp(command, data, call_help) : false;
}

// Requests from other starts and from other instances are served here, on the thread that runs the
// event loop. Either window may be closed, hence the tests.
void TTallador::ProcessMessages() {
  TVorlex::ProcessMessages();
  if (automation_->Exists()) automation_->ProcessMessages(0);
  if (shared_files_->Exists()) shared_files_->ProcessMessages(0);
}

// --- Folders, settings environment, stored form -----------------------------------

TUpdaterParameters TTallador::CreateUpdaterParameters(uint8_t flags) {
  TUpdaterParameters parameters(UpdateClientPath());
  parameters.flags = flags;
  parameters.product_folder_name = GetProductName();
  const std::string program = platform::RunningProgramPath();
  // For "/opt/t/bin/App" the last slash is at 10, which gives the name "App" and the folder
  // "/opt/t/bin/". Without a slash the whole text is the name and the folder is empty.
  const std::size_t slash = program.rfind('/');
  parameters.program_file_name = program.substr(slash == std::string::npos ? 0 : slash + 1);
  parameters.program_folder =
      slash == std::string::npos ? std::string() : program.substr(0, slash + 1);
  // The program's shared files lie beside it here (the viewer's library and
  // stub program are registered from there at the first run).
  const std::string& folder = parameters.program_folder;
  parameters.shared_program_files = {folder + "libtallador_core.so", folder + "libVxReportBho.so",
                                     folder + kReportStubName};
  return parameters;
}

std::string TTallador::UpdateClientPath() {
  std::string common = ProgramFolderOf("Common Program Files");
  // The "update" switch is served before the folder tables are filled.
  if (common.empty()) common = CommonProgramFilesFolder(GetMakerName());
  return common + "pendrel";
}

std::string TTallador::UpdateClientMissingText(const std::string& what) {
  return what + ": the update client \"" + UpdateClientPath() + "\" is not installed.";
}

void TTallador::TellMissingPart(const std::string& text) {
  log_->Write(text, 2);
  ShowInformation(text, 0);
}

// Empty without settings; callers such as UpdateClientPath rely on this to choose their fallback.
std::string TTallador::ProgramFolderOf(std::string_view name) const {
  return settings_ ? settings_->ProgramPaths().GetMatch(name) : std::string();
}

std::string TTallador::UserFolderOf(std::string_view name) const {
  return settings_ ? settings_->Paths().GetMatch(name) : std::string();
}

std::string TTallador::SettingsFileName() {
  return ProgramFolderOf("Settings") + GetProductId() + ".Settings";
}

// The cast is needed because GetTitle is a virtual method that is not const, while the caller
// holds a const object.
std::string TTallador::Title() const { return const_cast<TTallador*>(this)->GetTitle(); }

std::string TTallador::DefaultLoaderName() const {
  return const_cast<TTallador*>(this)->GetDefaultLoaderName();
}

void TTallador::ScreenSize(int32_t& width, int32_t& height) const {
  // Without a screen (a headless "-Task" run) nothing is made up: the
  // placement stays empty, and the first window places itself on the
  // screen it opens on.
  if (!UiServices().ScreenSize(width, height)) {
    width = 0;
    height = 0;
  }
}

// Without the hook, the sort order is left as the caller passed it.
void TTallador::AddSummarySortDefaults(TAdvStringMatch& sort) const {
  if (module_hooks_.workspace.summary_sort_defaults) {
    module_hooks_.workspace.summary_sort_defaults(*this, sort);
  }
}

void TTallador::Define(TAdvFiler& filer) {
  TVorlex::Define(filer);
  filer.Field("Settings").DefineObject(settings_);
}

// Needs the settings from Initialise. The temporary folder is made once and kept when defaults are
// set again, since the destructor deletes only the one it remembers. It must exist before the
// folders are computed, because its path goes into the program table. The tables are filled after
// the settings' own defaults, so the computed paths are the ones that stay.
void TTallador::SetDefaults() {
  TVorlex::SetDefaults();
  settings_->SetDefaults();
  if (temp_folder_.empty()) {
    temp_folder_ = platform::MakePrivateFolder(platform::TempFolder(), "tallador-");
  }
  const TTalladorFolders folders =
      ComputeTalladorFolders(ProgramFolder(), GetMakerName(), GetProductName(), temp_folder_);
  FillFolderTables(folders, settings_->ProgramPaths(), settings_->Paths());
  CopyFirstUseFiles(folders);
  settings_->ProfileOnImport = false;
}
