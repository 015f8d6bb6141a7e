#include "views/main/GuiApplicationHooks.h"

#include <QSocketNotifier>

#include "app/Automations.h"
#include "app/Logs.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "controls/FontRules.h"
#include "foundation/widgets/QtApplications.h"
#include "foundation/widgets/QtGuards.h"
#include "views/main/MainWindowShells.h"
#include "views/main/ReportProgressDialogs.h"

TGuiApplicationHooks::TGuiApplicationHooks() {
  SetFontFaceProvider([] {
    TTallador* app = TalladorApplication();
    return app ? app->Settings().Font : std::string();
  });
  TSettings::SetFontRule([](QWidget& control, const std::string& /*face*/) { ApplyFont(&control); });
}

TGuiApplicationHooks::~TGuiApplicationHooks() {
  TSettings::SetFontRule({});
  SetFontFaceProvider({});
}

bool TGuiApplicationHooks::CreateMainWindow(TTallador& app, bool /*show*/) {
  TfrmTalladorShell* window = ::CreateForm<TfrmTalladorShell>(app);
  window->RunInitialise();
  window->SetApplication(&app);
  window->LoadControls();
  window_ = window;
  // The other instances' requests, served from the event loop as they come.
  TAutomation& automation = app.Automation();
  if (automation.Exists()) {
    auto* notifier = new QSocketNotifier(automation.Handle(), QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [&automation] {
      GuardQtCall("TfrmTallador.AutomationMessage", [&] { automation.ProcessMessages(0); });
    });
  }
  return true;
}

bool TGuiApplicationHooks::MainWindowExists() const { return !window_.isNull(); }

bool TGuiApplicationHooks::IsWindowShown() const { return window_ && window_->isVisible(); }

void TGuiApplicationHooks::ShowMain(TTallador& /*app*/) {
  if (window_) window_->show();
}

void TGuiApplicationHooks::RunScheduledTask(TTallador& app, const std::string& id) {
  // Until a tasks dock runs it behind a tray icon, the task runs as it does
  // without a display; the hidden window never shows.
  const auto& run = app.ModuleHooks().workspace.run_task_without_window;
  if (run) {
    app.SetExitCode(run(app, id));
  } else {
    app.Log().Write("The scheduled task '" + id + "' cannot run: the window has no tasks dock yet.",
                    3);
    app.SetExitCode(1);
  }
  app.Terminate();
}

void TGuiApplicationHooks::ShowWindow() {
  if (!window_) return;
  window_->showNormal();
  window_->raise();
  window_->activateWindow();
}

void TGuiApplicationHooks::SaveControls(TTallador& /*app*/) {
  if (window_) window_->SaveControls();
}

void TGuiApplicationHooks::FreeMainWindow() {
  if (!window_) return;
  window_->RunFinalise();
  delete window_.data();
}

std::unique_ptr<TReportProgress> TGuiApplicationHooks::CreateReportProgress(TTallador& /*app*/) {
  return std::make_unique<TQtReportProgress>();
}
