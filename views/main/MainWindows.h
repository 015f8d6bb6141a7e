#pragma once

// TfrmTallador: the program's main window. It registers the program's docks
// (Home, Storages, Summaries, Reports, Templates, Aliases, Profiles, Tasks;
// "Testing" is offered but never registered), hands each new dock the
// application, the settings, the colours, the guides and the navigation
// history all docks share, restores each dock's saved location, merges the
// active dock's menu into the menu bar (between Views and Tools), carries the
// strip of dock buttons under the active dock's task pad, waits behind a
// tray icon during a scheduled run, and carries the program's commands.
// Its placement, side bar, strip, active dock and the docks' locations are
// kept in the settings. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPixmap>
#include <QRect>

#include "views/docks/DockParents.h"
#include "views/main/DockGroups.h"

class QSystemTrayIcon;
class TDesktopOpenerWatch;
class TGuides;
class TQelTrayIcon;
class TSettings;
class TTallador;
class TVorButtonStrip;
class TdckStorages;
class TdckTallador;

// Where the main window opens: the settings' placement, or four fifths of
// the primary screen's free area, centred, when settings made without a
// screen (a headless "-Task" run) left none.
QRect FirstWindowPlacement(const TSettings& settings);

class TfrmTallador : public TfrmGroup, public TDockOwner {
  Q_OBJECT
 public:
  explicit TfrmTallador(QWidget* parent = nullptr);
  ~TfrmTallador() override;

  // Borrowed; they outlive the window. Set before LoadControls.
  void SetApplication(TTallador* application) { application_ = application; }
  void SetGuides(TGuides* guides) { guides_ = guides; }
  TTallador* Application() const { return application_; }
  THistory& History() const { return *history_; }
  const std::vector<std::string>& ImageNames() const { return Registry().ImageNames(); }

  // Registers an enabled dock (with its strip button); -1 for another.
  int32_t AddDock(const TDockClass& dock_class) override;
  TdckParent* CreateDock(const TDockClass& dock_class) override;
  int32_t GetDockImage(int32_t index) const override { return Registry().ImageOf(index); }
  // The active dock again: its root, with no history entry; another: the
  // switch, its location into the history, and a refresh.
  void SelectDock(int32_t index) override;
  void ShowWindow() override;

  void LoadControls() override;
  void SaveControls() override;
  void Activate() override;
  void Deactivate() override;

  // Interactive start: the saved "Active" dock (else Storages), shown.
  void ShowMain();
  // A run of the scheduled task `id` behind the tray icon (when the
  // desktop has one); closes the window when the task could run and the
  // window is still hidden, shows it when the task could not run.
  void RunScheduledTask(const std::string& id);
  void SelectDockInHome(std::string_view dock_name) override;
  // Shown rather than waiting behind the tray.
  bool IsWindowShown() const { return !tray_mode_; }
  TdckTallador* ActiveTalladorDock() const;

  // --- TDockOwner.
  TDockNavigator* ActiveNavigator() override;
  TDockNavigator* SwitchToDockName(std::string_view name) override;
  void SetChromeEnabled(bool enabled) override;
  void RefreshDockNamed(std::string_view name) override;
  TQelImageList* DockImages() const override { return dock_images_.get(); }

  // --- Commands.
  // The import wizard from the Storages dock.
  void mnuImportWizardClick();
  void mnuReportWizardClick();
  // The storage splitter's wizard.
  void mnuStorageSplitterClick();
  // The upgrade wizard, then the active dock refreshed.
  void mnuUpgradeWizardClick();
  // The storages dock's open, import-new-hits and reload commands.
  void mnuOpenStorageClick();
  void mnuOpenTemplatesClick();
  void mnuImportClick();
  void mnuReloadClick();
  void mnuManageReportsClick();
  void mnuAutoUpdateClick();
  void a1Click();
  void mnuContentsClick();
  void mnuIndexClick();
  void mnuInformationClick();
  void mnuManualClick();
  void mnuSupportClick();
  void mnuWebsiteClick();
  void mnuOptionsClick();
  void mnuAboutClick();
  void mnuShowClick();
  void dockButtonStripClick(int32_t button);

  QMenu* mnuHelpMain() const { return mnuHelp; }
  TVorButtonStrip* dockButtonStrip;
  TQelTrayIcon* pmTray;
  QAction* mnuShow;
  QAction* mnuTrayClose;
  QAction* mnuOpenStorage;
  QAction* mnuImport;
  QAction* mnuReload;
  QAction* mnuOpenTemplates;
  QAction* mnuManageReports;
  QAction* mnuImportWizard;
  QAction* mnuReportWizard;
  QAction* mnuUpgradeWizard;
  QAction* mnuStorageSplitter;
  QAction* mnuAutoUpdate;
  QAction* a1;
  QAction* mnuContents;
  QAction* mnuIndex;
  QAction* mnuSearch;
  QAction* mnuInformation;
  QAction* mnuManual;
  QAction* mnuSupport;
  QAction* mnuWebsite;
  // Alt+Left and Alt+Right: back and forward through the history all docks
  // share, from anywhere in the window.
  QAction* actBack;
  QAction* actForward;

 protected:
  void Initialise() override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  QIcon DockIcon(int32_t image) const override;

 private:
  void BuildMenus();
  // The storages dock; made first when `make`; none when not registered.
  TdckStorages* StoragesDock(bool make);
  void BuildTray();
  void BuildHistoryKeys();
  TDockContext ContextFor() const;
  // FormCloseQuery: false keeps the window open.
  bool CloseQuery();
  // FormClose: false keeps the window open (the save question cancelled).
  bool CloseAnswer();
  void MergeDockMenu(TdckTallador& dock);
  // Appends an image name with its picture.
  void AddImageName(std::string_view name);
  // A failure of an opener no command watches (a report shown after its
  // export, a help page): a box while the window is shown, else (a
  // scheduled run, which nobody watches) a warning in the text log.
  void TellUnwatchedOpenerFailure(const std::string& text);

  TTallador* application_ = nullptr;
  TGuides* guides_ = nullptr;
  TRef<THistory> history_;
  std::vector<QPixmap> strip_images_;
  // Every image name's picture at the side bar's size, by image index.
  std::unique_ptr<TQelImageList> dock_images_;
  std::vector<int32_t> item_values_;  // the dock index of each strip item
  bool tray_mode_ = false;
  bool close_pending_ = false;
  std::unique_ptr<TDesktopOpenerWatch> opener_watch_;
};
