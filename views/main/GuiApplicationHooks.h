#pragma once

// The GUI's hooks of the application object (app/ApplicationHooks.h): the
// main window (MainWindows.h) is made as the Qt application's main form;
// while it lives, messages from other instances are served as soon as they
// arrive. The hooks keep the dock guides read at start. Installs the settings' font rule (the forms'
// rule of controls/FontRules.h, with the settings' "Font"). After an upgrade
// of the operating system they run the post-upgrade wizard, and tell of a
// marker they cannot read in a box. Main thread only.

#include <string>

#include <QPointer>

#include "app/OSUpgradeHooks.h"

#include "foundation/objects/AdvObjects.h"

class QSocketNotifier;
class TGuides;
class TfrmSplash;
class TfrmTallador;

class TGuiApplicationHooks final : public TOSUpgradeHooks {
 public:
  TGuiApplicationHooks();
  ~TGuiApplicationHooks() override;

  // The post-upgrade wizard over the older installation's files; a task
  // run gets none (OSUpgradeHooks.h).
  TUpgradeResult RunUpgradeWizard(TTallador& app, const std::string& old_settings) override;

  // The splash: shown without waiting; WaitForSplash pumps the messages
  // until it is finished, then frees it.
  void ShowSplash(TTallador& app) override;
  bool SplashExists() const override;
  void SetSplashStatus(const std::string& text) override;
  void SplashReady(const std::string& text) override;
  bool WaitForSplash(TTallador& app) override;
  void SetSplashProgress(std::function<double()> progress, std::function<void()> stop) override;
  TfrmSplash* Splash() const;
  // The about box, modal over the main window.
  void ShowAbout(TTallador& app) override;
  // The options dialog over the main window, at `page` (the page it was
  // left on after OK).
  bool ShowOptions(TTallador& app, int32_t& page) override;

  bool CreateMainWindow(TTallador& app, bool show) override;
  bool MainWindowExists() const override;
  bool IsWindowShown() const override;
  void ShowMain(TTallador& app) override;
  void RunScheduledTask(TTallador& app, const std::string& id) override;
  void ShowWindow() override;
  void SaveControls(TTallador& app) override;
  void FreeMainWindow() override;
  std::string ActiveDockName() const override;
  void SwitchToDock(const std::string& name) override;
  void UpdateActiveDock() override;
  void GoToPath(const std::string& path) override;
  // Reads the guides file; one that cannot be read leaves the guides made
  // on demand (and is logged).
  void LoadGuides(TTallador& app, const std::string& file) override;
  TGuides& Guides() const { return *guides_; }
  TfrmTallador* MainWindow() const;
  // The "Please Wait" window with its Cancel button.
  std::unique_ptr<TReportProgress> CreateReportProgress(TTallador& app) override;

 protected:
  // The information box.
  void MarkerUnread(TTallador& app, const std::string& text) override;

 private:
  QPointer<TfrmTallador> window_;
  QPointer<TfrmSplash> splash_;
  TRef<TGuides> guides_;
};
