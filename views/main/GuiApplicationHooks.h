#pragma once

// The GUI's hooks of the application object (app/ApplicationHooks.h): the
// main window is the plain window shell (MainWindowShells.h), made as the Qt
// application's main form; while it lives, messages from other instances are
// served as soon as they arrive. Installs the settings' font rule (the forms'
// rule of controls/FontRules.h, with the settings' "Font"). Main thread only.

#include <string>

#include <QPointer>

#include "app/ApplicationHooks.h"

class QSocketNotifier;
class TfrmTalladorShell;

class TGuiApplicationHooks final : public TApplicationHooks {
 public:
  TGuiApplicationHooks();
  ~TGuiApplicationHooks() override;

  bool CreateMainWindow(TTallador& app, bool show) override;
  bool MainWindowExists() const override;
  bool IsWindowShown() const override;
  void ShowMain(TTallador& app) override;
  // The shell has no tasks dock: the run is logged as failed (exit code 1)
  // and ends at once instead of waiting behind a hidden window.
  void RunScheduledTask(TTallador& app, const std::string& id) override;
  void ShowWindow() override;
  void SaveControls(TTallador& app) override;
  void FreeMainWindow() override;
  // The "Please Wait" window with its Cancel button.
  std::unique_ptr<TReportProgress> CreateReportProgress(TTallador& app) override;

 private:
  QPointer<TfrmTalladorShell> window_;
};
