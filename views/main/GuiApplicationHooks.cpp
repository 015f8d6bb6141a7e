/*
 * Joins the application object to its Qt windows and boxes. Start-up runs ShowSplash, the status
 * and progress calls, then WaitForSplash; CreateMainWindow makes the main window that the later
 * calls pass their work to, and FreeMainWindow takes it down. Both windows are held in QPointers,
 * which turn null when Qt deletes the window, so the forwarding methods test the pointer and do
 * nothing, or return an empty answer, when it is gone.
 */
#include "views/main/GuiApplicationHooks.h"

#include <QGuiApplication>
#include <QIcon>
#include <QSocketNotifier>

#include "app/AnalysisModules.h"
#include "app/Automations.h"
#include "app/Guides.h"
#include "app/Logs.h"
#include "app/ModuleHooks.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/Settings.h"
#include "app/SharedFiles.h"
#include "app/Talladors.h"
#include "controls/LifeCycles.h"
#include "foundation/support/UiServices.h"
#include "app/modules/BrowseModules.h"
#include "controls/FontRules.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtApplications.h"
#include "foundation/widgets/QtGuards.h"
#include "reports/tasks/DrilldownModules.h"
#include "views/docks/DockTalladors.h"
#include "views/docks/ProgressFrames.h"
#include "views/main/AboutWindows.h"
#include "views/main/MainWindows.h"
#include "views/main/ProgramIcons.h"
#include "views/main/ReportProgressDialogs.h"
#include "views/main/SplashWindows.h"
#include "views/options/DataDrilldowns.h"
#include "views/options/DialogOptions.h"
#include "views/upgrades/OSUpgradeWizards.h"

TGuiApplicationHooks::TGuiApplicationHooks() : guides_(new TGuides()) {
  // Looks the application up at each call, so the provider holds no pointer that could go stale;
  // with no application it answers an empty face.
  SetFontFaceProvider([] {
    TTallador* app = TalladorApplication();
    return app ? app->Settings().Font : std::string();
  });
  TSettings::SetFontRule([](QWidget& control, const std::string& /*face*/) { ApplyFont(&control); });
}

TGuiApplicationHooks::~TGuiApplicationHooks() {
  // Both hooks are set outside this object and would outlast it, so the destructor puts empty
  // functions in place of the constructor's lambdas.
  TSettings::SetFontRule({});
  SetFontFaceProvider({});
}

namespace {

TBrowseModule* HooksBrowseModule(TTallador& app) {
  return AdvCast<TBrowseModule>(app.Module(TModuleKind::Browse));
}

// Serves the messages sent to an open window while `owner` lives.
void ServeMessagesFromEventLoop(QObject& owner, TAdvWindow& window, const char* name) {
  // A window that was never made has no handle to watch.
  if (!window.Exists()) return;
  // As a child of `owner` the notifier is deleted with it, which ends the watching.
  auto* notifier = new QSocketNotifier(window.Handle(), QSocketNotifier::Read, &owner);
  // `window` is captured by reference and `name` as a bare pointer, so both must outlive `owner`;
  // the callers pass string literals as names.
  QObject::connect(notifier, &QSocketNotifier::activated, &owner, [&window, name] {
    GuardQtCall(name, [&] { window.ProcessMessages(0); });
  });
}

}  // namespace

void TGuiApplicationHooks::ShowSplash(TTallador& app) {
  // The program's icon from the first window on: the splash shows it too.
  const QIcon icon = ShippedProgramIcon(app.ProgramFolderOf("Icons"), "Tallador");
  if (!icon.isNull()) QGuiApplication::setWindowIcon(icon);
  auto* splash = new TfrmSplash();
  // Closing must not delete the splash, since WaitForSplash still reads its result afterwards and
  // deletes it itself.
  splash->setAttribute(Qt::WA_DeleteOnClose, false);
  splash->RunInitialise();
  splash->Title = app.GetTitle();
  splash->VersionText = app.GetVersion();
  splash->ModeText = app.ModeText();
  splash->ExtraCaption = app.GetExtraCaption();
  splash->Browse = HooksBrowseModule(app);
  splash->ColourNormal = app.Settings().ColourNormal;
  // Runs after the fields above are filled in and before the window is shown, so the first picture
  // already has the texts and colour.
  splash->UpdateControls();
  splash->show();
  splash_ = splash;
}

TfrmSplash* TGuiApplicationHooks::Splash() const { return splash_.data(); }

TfrmTallador* TGuiApplicationHooks::MainWindow() const { return window_.data(); }

bool TGuiApplicationHooks::SplashExists() const { return !splash_.isNull(); }

void TGuiApplicationHooks::SetSplashStatus(const std::string& text) {
  if (splash_) splash_->SetStatus(text);
}

void TGuiApplicationHooks::SplashReady(const std::string& text) {
  if (splash_) splash_->SetReady(text);
}

// False comes only from a splash that finished with a result other than OK. No splash at all, or
// one deleted while the messages were pumped, counts as true.
bool TGuiApplicationHooks::WaitForSplash(TTallador& app) {
  if (!splash_) return true;
  while (splash_ && !splash_->Finished()) app.ProcessMessages();
  // The pumped messages may have deleted the splash, so it is tested again before its result is
  // read.
  if (!splash_) return true;
  const bool ok = splash_->result() == static_cast<int>(TModalResult::OK);
  TfrmSplash* splash = splash_.data();
  // Cleared before the finalising, so that SplashExists, SetSplashStatus and the like no longer
  // find a splash that is being taken down.
  splash_.clear();
  splash->RunFinalise();
  delete splash;
  return ok;
}

void TGuiApplicationHooks::SetSplashProgress(std::function<double()> progress,
                                             std::function<void()> stop) {
  if (!splash_) return;
  // Read before the move below, since a moved-from std::function need not keep its state. An empty
  // `progress` ends the busy state.
  const bool busy = static_cast<bool>(progress);
  splash_->fmeProgress->OnProgress = std::move(progress);
  splash_->OnStop = std::move(stop);
  splash_->SetBusy(busy);
}

void TGuiApplicationHooks::ShowAbout(TTallador& app) {
  auto about = CreateInitialised<TfrmAbout>(window_.data());
  about->Title = app.GetTitle();
  about->VersionText = app.GetVersion();
  about->ModeText = app.ModeText();
  about->ExtraCaption = app.GetExtraCaption();
  about->ProgramFolder = app.ProgramFolder();
  about->Browse = HooksBrowseModule(app);
  about->Execute();
}

void TGuiApplicationHooks::MarkerUnread(TTallador& /*app*/, const std::string& text) {
  ShowInformation(text, 0);
}

TApplicationHooks::TUpgradeResult TGuiApplicationHooks::RunUpgradeWizard(
    TTallador& app, const std::string& old_settings) {
  // A task run goes to the base class's method, so no wizard window is opened for it.
  if (app.IsTaskCommand()) return TOSUpgradeHooks::RunUpgradeWizard(app, old_settings);
  TOSUpgrade& checker = PrepareUpgrade(app, old_settings);
  return RunOSUpgradeWizard(app, checker, nullptr);
}

bool TGuiApplicationHooks::ShowOptions(TTallador& app, int32_t& page) {
  TLifePtr<TdlgOptions> dialog(new TdlgOptions(window_.data()));
  dialog->SetSettings(&app.Settings());
  TDrilldownModule* drilldowns = DrilldownModuleOf(app);
  TAliasesModule* aliases = AliasesModuleOf(app);
  // A module the application lacks is passed as null, so the dialog has to cope without either
  // one.
  dialog->SetDrilldowns(drilldowns ? &drilldowns->Drilldowns() : nullptr,
                        aliases ? &aliases->Catalogue() : nullptr);
  dialog->SetProductNames(app.GetFamilyName(), app.GetTitle());
  dialog->RunInitialise();
  dialog->SetPageIndex(page);
  // Anything but an accepted dialog leaves `page` as the caller gave it.
  if (!dialog->Execute()) return false;
  page = dialog->PageIndex();
  return true;
}

bool TGuiApplicationHooks::CreateMainWindow(TTallador& app, bool show) {
  // Set before the form is made, as it tells the platform whether the main form is to be shown.
  app.Platform().SetShowMainForm(show);
  // The drilldown pictures live as long as the window (pixmaps need the Qt
  // GUI application, which a run without a display never makes).
  CreateDrilldownsData();
  TfrmTallador* window = ::CreateForm<TfrmTallador>(app);
  window->RunInitialise();
  // The application and the guides must be set before LoadControls: that method stops early
  // without an application, and each dock made later gets both through its context.
  window->SetApplication(&app);
  window->SetGuides(guides_.get());
  window->LoadControls();
  // Set only after LoadControls, so MainWindowExists is still false while the controls load, and a
  // box opened through these hooks in that time has no parent window.
  window_ = window;
  // The other instances' requests and news of the shared files, served from
  // the event loop as they come.
  ServeMessagesFromEventLoop(*window, app.Automation(), "TfrmTallador.AutomationMessage");
  ServeMessagesFromEventLoop(*window, app.SharedFiles(), "TfrmTallador.SharedFilesMessage");
  return true;
}

bool TGuiApplicationHooks::MainWindowExists() const { return !window_.isNull(); }

bool TGuiApplicationHooks::IsWindowShown() const {
  // Asks two things: that the window is not waiting behind the tray, and that Qt has it visible.
  return window_ && window_->IsWindowShown() && window_->isVisible();
}

void TGuiApplicationHooks::ShowMain(TTallador& /*app*/) {
  if (window_) window_->ShowMain();
}

void TGuiApplicationHooks::RunScheduledTask(TTallador& /*app*/, const std::string& id) {
  if (window_) window_->RunScheduledTask(id);
}

void TGuiApplicationHooks::ShowWindow() {
  if (window_) window_->ShowWindow();
}

std::string TGuiApplicationHooks::ActiveDockName() const {
  return window_ && window_->ActiveDock() ? window_->ActiveDock()->DockName() : std::string();
}

void TGuiApplicationHooks::SwitchToDock(const std::string& name) {
  if (window_) window_->SwitchToDockName(name);
}

void TGuiApplicationHooks::UpdateActiveDock() {
  if (window_) window_->UpdateControls();
}

void TGuiApplicationHooks::GoToPath(const std::string& path) {
  if (!window_) return;
  // Only a TdckTallador has a navigator to take the path; with another kind of dock active the
  // call does nothing.
  if (TdckTallador* dock = window_->ActiveTalladorDock()) dock->Navigator().GoToPath(path);
}

void TGuiApplicationHooks::LoadGuides(TTallador& app, const std::string& file) {
  try {
    // Fills the object already held instead of replacing it, so the bare pointer given to the main
    // window by SetGuides stays valid.
    guides_->LoadFromGuidesFile(file);
  } catch (const std::exception& error) {
    app.Log().Write("The guides file " + file + " could not be read: " + error.what(), 2);
  }
}

void TGuiApplicationHooks::SaveControls(TTallador& /*app*/) {
  if (window_) window_->SaveControls();
}

void TGuiApplicationHooks::FreeMainWindow() {
  if (window_) {
    // Finalised while still whole, then deleted, which makes `window_` null by itself. The
    // drilldown pictures go last, as they were made before the window, and are freed even when
    // there is none.
    window_->RunFinalise();
    delete window_.data();
  }
  FreeDrilldownsData();
}

std::unique_ptr<TReportProgress> TGuiApplicationHooks::CreateReportProgress(TTallador& /*app*/) {
  return std::make_unique<TQtReportProgress>();
}
