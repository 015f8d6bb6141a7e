#pragma once

// The parts of the program's start-up and shut-down that other parts supply:
// the splash and about windows, the main window, the options dialog, the
// update client, the shared alias and profile files, the dock guides and the
// check for an operating-system upgrade. The application object calls them
// at fixed points of its steps (Talladors.h); each default lets the run go
// on as if the part were there and had nothing to do:
//
// - no splash counts as a splash closed with OK;
// - the update client is the one installed in "Common Program Files"
//   (UpdaterParameters.h); without it nothing starts and the check says so
//   in the text log;
// - the operating-system check sees no change (the program's hooks keep
//   the marker, OSUpgradeHooks.h);
// - the shared files are the application's own, whatever the run;
// - without a main window the program has nothing to show: an interactive
//   start says so and ends after saving.
//
// The GUI installs its own hooks (deriving from this class, overriding what
// it has); tests install recording ones. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "reports/tasks/ReportProgresses.h"

class TTallador;

class TApplicationHooks {
 public:
  TApplicationHooks() = default;
  TApplicationHooks(const TApplicationHooks&) = delete;
  TApplicationHooks& operator=(const TApplicationHooks&) = delete;
  virtual ~TApplicationHooks() = default;

  // --- The operating-system upgrade check.
  // Writes the marker file of the running system ("firstrun").
  virtual void SaveVersionFile(TTallador& /*app*/, const std::string& /*marker*/) {}
  // Reads the marker; true when the system's major version changed since.
  virtual bool VersionChanged(TTallador& /*app*/, const std::string& /*marker*/) { return false; }
  // What the post-upgrade wizard ended with.
  enum class TUpgradeResult : uint8_t { Unfinished, Completed, CompletedWriteMarker };
  // Runs the post-upgrade wizard with the older settings file `old_settings`.
  virtual TUpgradeResult RunUpgradeWizard(TTallador& /*app*/, const std::string& /*old_settings*/) {
    return TUpgradeResult::Completed;
  }

  // --- The update client: its exit code (the launch without waiting answers
  // 0), or kUpdateClientMissing when the client is not installed (nothing
  // is started then). `flags` are the updater parameters' flags; `window`
  // the handle of the window that asked (0: none).
  static constexpr int32_t kUpdateClientMissing = -1;
  virtual int32_t RunUpdateClient(TTallador& app, uint32_t flags, bool wait, uint32_t window = 0);

  // --- The splash window.
  virtual void ShowSplash(TTallador& /*app*/) {}
  virtual bool SplashExists() const { return false; }
  virtual void SetSplashStatus(const std::string& /*text*/) {}
  // Turns the loading label bold with the status `text` ("<title> ready").
  virtual void SplashReady(const std::string& /*text*/) {}
  // Waits until the splash has finished, frees it and answers whether it
  // closed with OK. No splash: true.
  virtual bool WaitForSplash(TTallador& /*app*/) { return true; }
  // Shows the progress bar fed by `progress` with a stop button calling
  // `stop`; empty functions unbind both and hide the bar.
  virtual void SetSplashProgress(std::function<double()> /*progress*/,
                                 std::function<void()> /*stop*/) {}

  // --- The about box and the options dialog.
  virtual void ShowAbout(TTallador& /*app*/) {}
  // Runs the options dialog at `page` (updated to the page shown last);
  // true when confirmed.
  virtual bool ShowOptions(TTallador& /*app*/, int32_t& /*page*/) { return false; }

  // --- The main window.
  // Makes the main window and loads its controls; `show` tells whether the
  // GUI shows it when the loop starts. False: the program has none.
  virtual bool CreateMainWindow(TTallador& /*app*/, bool /*show*/) { return false; }
  virtual bool MainWindowExists() const { return false; }
  // Shown rather than waiting behind the tray icon.
  virtual bool IsWindowShown() const { return false; }
  virtual void ShowMain(TTallador& /*app*/) {}
  // Runs a scheduled task behind the tray icon; the window closes when done.
  virtual void RunScheduledTask(TTallador& /*app*/, const std::string& /*id*/) {}
  // Brings the window to the front (Activate).
  virtual void ShowWindow() {}
  // Placement and view settings into the settings (Save).
  virtual void SaveControls(TTallador& /*app*/) {}
  // The active dock: its name ("" for none), a switch to another by name,
  // its refresh, and a move to a location ("Storages | <title>").
  virtual std::string ActiveDockName() const { return {}; }
  virtual void SwitchToDock(const std::string& /*name*/) {}
  virtual void UpdateActiveDock() {}
  virtual void GoToPath(const std::string& /*path*/) {}
  virtual void FreeMainWindow() {}

  // --- The shared alias and profile files: the application's (SharedFiles.h)
  // in every run. Opening its window fails only when the runtime folder
  // cannot be had; the run goes on without hearing from the other
  // instances (logged). The guard is the running application's; none: no
  // change.
  virtual void OpenSharedFiles(TTallador& app);
  virtual void CloseSharedFiles(TTallador& app);
  virtual void SetSharedFilesUpdating(bool updating);
  virtual void ProfilesChanged(TTallador& app);
  virtual void AliasesChanged(TTallador& app);
  virtual void PublishProfiles(TTallador& app);
  virtual void PublishAliases(TTallador& app);

  // --- The progress window of a report run (the template module's); none:
  // the run shows nothing and cannot be cancelled.
  virtual std::unique_ptr<TReportProgress> CreateReportProgress(TTallador& /*app*/) {
    return nullptr;
  }

  // --- The dock guides: loads them from the guides file (which exists).
  virtual void LoadGuides(TTallador& /*app*/, const std::string& /*file*/) {}
};
