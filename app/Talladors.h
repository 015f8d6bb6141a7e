#pragma once

// TTallador: the analysis program's application object, the spine of the
// program. It parses the command line, lets one instance of the user's
// program own the workspace (a second start hands its request to the first
// and ends), computes the program's folders and copies the shipped defaults
// and samples on first use, makes the settings and the workspace modules,
// loads the settings file and the workspace, shows the main window and runs
// the message loop, and at the end saves everything and frees it in a fixed
// order. The edition (TalladorAmbertins.h) supplies the product strings.
//
// Command line (switches anywhere, with "-" or "/", case ignored):
//   firstrun               writes the operating-system marker and ends
//   update                 starts the update client and ends
//   -storage FILE          opens the storage after start-up (forwarded)
//   -Task ID               scheduled run of a batch task (forwarded)
//   anything else          interactive start (a running instance is
//                          brought to the front)
// The exit code is 0, or 1 when a scheduled run names an unknown task or
// cannot run its task.
//
// The windows and services that other parts of the program supply (splash,
// main window, options, update client, shared files, guides, the
// operating-system check) and the workspace modules are reached through the
// hooks of ApplicationHooks.h and ModuleHooks.h.
//
// Main thread only, except DepartmentsRebind.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/UpdaterParameters.h"
#include "app/Vorlexes.h"

class TAdvHTMLHelp;
class TApplicationContext;
class TApplicationHooks;
class TAutomation;
class TSharedFiles;
class THeadlessUiServices;
class TTextLog;

class TTallador : public TVorlex, public TSettingsEnvironment {
  ADV_CLASS(TTallador, TVorlex)

  // The operating-system checker's part and the departments flag. `hooks`
  // is borrowed and must outlive the object; none: the defaults. The most
  // derived class's constructor then calls Construct.
  explicit TTallador(TApplicationHooks* hooks = nullptr);

  // --- The application base's steps.
  void Initialise() override;
  void Run() override;
  void Finalise() override;
  void HandleException(TAdvObject* sender, const std::exception& error) override;
  bool HandleHelp(uint32_t command, intptr_t data, bool& call_help) override;
  // "firstrun", else the single-instance check, then the base's Execute
  // when this instance owns the workspace.
  void Execute() override;
  // The platform's pending messages and the other instances' messages.
  void ProcessMessages() override;

  // --- Product strings (the edition overrides).
  virtual std::string GetProductName() { return {}; }
  virtual std::string GetMakerName() { return "Vorlex"; }
  virtual std::string GetFamilyName() { return "Vorlex Tallador"; }
  virtual std::string GetDefaultLoaderName() { return "Vorlex"; }
  virtual std::string GetNewsUrl() { return {}; }
  // The title without blanks.
  virtual std::string GetProductId();
  virtual std::string GetHelpFileName() { return GetProductId() + ".chm"; }
  virtual std::string GetQuickStartFileName() { return GetProductId() + "QuickStart.chm"; }

  // --- The maker's base.
  // The settings' defaults and both folder tables, with the first-use copies.
  void SetDefaults() override;
  void GetSupportInfo(TAdvObject* sender, std::string& subject_prefix, std::string& body) override;

  // --- The program's own steps.
  virtual void Load();
  virtual void Save();
  virtual void SaveAll() { Save(); }
  // Creates the user-data folders "Storages", "Aliases", "Profiles",
  // "Reports", "Templates", "Tasks".
  virtual void CreateFolders();
  virtual void ApplySettings();
  // Brings the program to the front.
  virtual void Activate(TAdvObject* sender);
  // The receivers of the other instances' run-task and open-storage
  // messages (and of "-storage").
  virtual void QueueTask(TAdvObject* sender, const std::string& task_id);
  virtual void OpenStorageFile(TAdvObject* sender, const std::string& file);
  virtual void BeforeMessageLoop() {}
  virtual void ShowAbout();
  virtual void ShowSplash();
  virtual bool WaitForSplash();
  virtual bool ShowOptions();
  // The options dialog opened on `page` (0 General .. 9 Reports) rather than
  // on the page last left with OK; otherwise as ShowOptions.
  bool ShowOptionsOnPage(int32_t page);
  virtual void ShowError(const std::exception& error) { HandleException(this, error); }
  void SetSplashStatus(const std::string& text);
  // True when the update check lets the start go on.
  bool CheckUpdatesAtStart();
  // At least two parameters, and the first without its first character is
  // "Task" ignoring case.
  bool IsTaskCommand() const;
  bool IsWindowShown() const;
  // A switch anywhere on the command line, with "-" or "/", case ignored.
  bool HasSwitch(std::string_view name) const;

  // --- What the rest of the program reaches through the application.
  TSettings& Settings() const { return *settings_; }
  TTextLog& Log() const { return *log_; }
  TAutomation& Automation() const { return *automation_; }
  // The aliases and profiles shared with the other running instances; made
  // by the constructor, its window open while the program runs.
  TSharedFiles& SharedFiles() const { return *shared_files_; }
  TAdvHTMLHelp* Help() const { return help_.get(); }
  // The module of a kind; none when that module is absent (or before
  // Initialise and after Finalise).
  TModule* Module(TModuleKind kind) const { return modules_[static_cast<std::size_t>(kind)].get(); }
  TApplicationHooks& Hooks() const { return *hooks_; }
  TModuleHooks& ModuleHooks() { return module_hooks_; }
  const TModuleHooks& ModuleHooks() const { return module_hooks_; }

  bool SettingsMissing() const { return settings_missing_; }
  // The first run ends once a storage was opened or made from the window.
  void EndFirstRun() { settings_missing_ = false; }
  // Whether Word reports can be made (the converter of the styles folder
  // runs); asked once, when first wanted, since it starts a program.
  bool WordAvailable() const;
  // Set by the task module before a report of a batch task; cleared by the
  // departments criterion (any thread).
  std::atomic<bool>& DepartmentsRebind() { return departments_rebind_; }
  // Whether the summaries dock, when shown, may ask to apply profiles
  // changed since its analysis ran: on once the application is initialised,
  // off while the profiles dock applies them itself.
  bool AskToApplyProfiles() const { return ask_to_apply_profiles_; }
  void SetAskToApplyProfiles(bool ask) { ask_to_apply_profiles_ = ask; }
  int32_t ExitCode() const { return exit_code_; }
  // The code the program ends with (a run that failed sets 1).
  void SetExitCode(int32_t code) { exit_code_ = code; }
  // The folder of a name in the program folder table (not stored) or the
  // user-data table ("Paths"); empty for an unknown name.
  std::string ProgramFolderOf(std::string_view name) const;
  std::string UserFolderOf(std::string_view name) const;
  // The settings file: the "Settings" folder + product id + ".Settings".
  std::string SettingsFileName();
  // The update client's parameters: the client "pendrel" in "Common Program
  // Files", the product folder name, the running program's file name and
  // folder, and the shared program files beside it (the core library, the
  // report viewer's library and stub program).
  TUpdaterParameters CreateUpdaterParameters(uint8_t flags);
  // The update client those parameters start, and what is said when it is
  // not installed: `what` (what could not be done), ": the update client",
  // its path and "is not installed.".
  std::string UpdateClientPath();
  std::string UpdateClientMissingText(const std::string& what);
  // Tells the user that a part of the installation a command needs is
  // missing: `text` (which names the part) in an information box, and as a
  // warning in the text log. Main thread.
  void TellMissingPart(const std::string& text);

  // --- The settings' environment.
  std::string Title() const override;
  std::string DefaultLoaderName() const override;
  void ScreenSize(int32_t& width, int32_t& height) const override;
  void AddSummarySortDefaults(TAdvStringMatch& sort) const override;

  // Defines one object, "Settings".
  void Define(TAdvFiler& filer) override;

 protected:
  // Frees the text log and the single-instance window, and removes the
  // private "Temp" folder.
  ~TTallador() override;
  // The rest of the constructor, once the product strings answer the
  // edition's: the single-instance window named by the title, the settings
  // folder, the text log with its first line, and the shared files (their
  // folder made) with their events bound.
  void Construct();
  TLog* ObjectLog() override;

 private:
  void CreateModules();
  void FreeModules();
  // Finalise's last step, also when the others raised.
  void EndFinalise();
  void WireModules();
  void LoadWorkspace();
  void RepairDefaultLoader();
  void AnalysisOnOpen();
  // False when the run must end here (the upgrade was left unfinished).
  bool UpgradeAfterSystemChange();
  // The single-instance check: true when this start owns the workspace,
  // false when its request went to the running instance (or could not be
  // handed to it). A check that cannot be made leaves this start the owner.
  bool ClaimWorkspace();
  // Hands this start's request to the running instance found.
  void ForwardToRunningInstance();
  // On standard error and in the log; the run ends with 2.
  void ReportFailedStart(const std::string& message);
  void RunMainWindow();
  bool CreateMainWindow();

  TApplicationHooks* hooks_;
  std::unique_ptr<TApplicationHooks> default_hooks_;
  TModuleHooks module_hooks_;
  TRef<TTextLog> log_;
  TRef<TAutomation> automation_;
  TRef<TSharedFiles> shared_files_;
  TRef<TSettings> settings_;
  TRef<TAdvHTMLHelp> help_;
  std::array<TRef<TModule>, kModuleKindCount> modules_;
  std::unique_ptr<TApplicationContext> context_;
  std::unique_ptr<THeadlessUiServices> headless_ui_;
  std::string temp_folder_;
  std::string settings_folder_;
  bool settings_missing_ = false;
  mutable std::optional<bool> word_available_;
  std::atomic<bool> departments_rebind_{false};
  bool ask_to_apply_profiles_ = false;
  int32_t options_page_ = 0;
  int32_t exit_code_ = 0;
  std::string product_id_;
};

// The application object between its Initialise and Finalise; none outside.
TTallador* TalladorApplication();
