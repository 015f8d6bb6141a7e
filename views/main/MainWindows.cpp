/*
 * Runs the main window around one active dock at a time. LoadControls places the window and
 * registers the docks, each with a factory that makes it when it is needed; CreateDock then gives
 * it its context and saved location. Activate lends the active dock the menu bar and the one
 * button strip, and Deactivate takes its menu out again. Docks, strip buttons and pictures are
 * numbered separately, and AddDock keeps the links between them. SetApplication must come before
 * LoadControls, which otherwise leaves out the docks and the placement.
 */
#include "views/main/MainWindows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Logs.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "controls/ButtonStrips.h"
#include "controls/QelImageLists.h"
#include "controls/SideBars.h"
#include "controls/TrayIcons.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Locations.h"
#include "views/aliases/AliasesDocks.h"
#include "views/docks/DesktopOpeners.h"
#include "views/docks/DockTalladors.h"
#include "views/docks/PlaceholderDocks.h"
#include "views/home/HomeDocks.h"
#include "views/home/TestDocks.h"
#include "views/main/ProgramIcons.h"
#include "views/main/ReportWizardRoads.h"
#include "views/profiles/ProfilesDocks.h"
#include "views/reports/ReportsDocks.h"
#include "views/storages/StoragesDockWizards.h"
#include "views/storages/StoragesDocks.h"
#include "views/summaries/SummariesDocks.h"
#include "views/tasks/TaskDialogs.h"
#include "views/tasks/TasksDocks.h"
#include "views/templates/TemplatesDocks.h"
#include "views/upgrades/UpgradeWizards.h"
#include "views/users/WizardResolveGroups.h"

namespace {

// Matches the exact name, capitals included; a name not in the table gets the plain file picture.
QStyle::StandardPixmap MainDockPixmap(std::string_view name) {
  struct TNamedPixmap {
    std::string_view name;
    QStyle::StandardPixmap pixmap;
  };
  static constexpr TNamedPixmap kPixmaps[] = {{"Home", QStyle::SP_DirHomeIcon},
                                              {"Storages", QStyle::SP_DriveHDIcon},
                                              {"Summaries", QStyle::SP_FileDialogContentsView},
                                              {"Reports", QStyle::SP_FileIcon},
                                              {"Templates", QStyle::SP_FileDialogDetailedView},
                                              {"Aliases", QStyle::SP_DirLinkIcon},
                                              {"Profiles", QStyle::SP_FileDialogInfoView},
                                              {"Tasks", QStyle::SP_BrowserReload},
                                              {"Testing", QStyle::SP_MessageBoxQuestion},
                                              {"Guide", QStyle::SP_MessageBoxInformation}};
  for (const TNamedPixmap& each : kPixmaps) {
    if (each.name == name) return each.pixmap;
  }
  return QStyle::SP_FileIcon;
}

TColor TColorOfSetting(uint32_t value) { return static_cast<TColor>(value); }

}  // namespace

TfrmTallador::TfrmTallador(QWidget* parent)
    : TfrmGroup(parent),
      dockButtonStrip(new TVorButtonStrip(this)),
      pmTray(new TQelTrayIcon(this)),
      history_(new THistory()),
      dock_images_(std::make_unique<TQelImageList>(32, 32)) {
  setObjectName(QStringLiteral("frmTallador"));
  dockButtonStrip->setObjectName(QStringLiteral("dockButtonStrip"));
  dockButtonStrip->setAccessibleName(QStringLiteral("Docks"));
  dockButtonStrip->SetButtonHeight(24);
  // The strip is given the address of the vector itself, so AddDock may resize the vector later
  // without the address changing.
  dockButtonStrip->SetImages(&strip_images_);
  dockButtonStrip->OnClick = [this](QObject*, int32_t button) {
    GuardQtCall("TfrmTallador.dockButtonStripClick", [&] { dockButtonStripClick(button); });
  };
  // Stays hidden until MergeDockMenu moves it into a dock, as it has no place of its own in the
  // window.
  dockButtonStrip->hide();
  BuildMenus();
  BuildTray();
  BuildHistoryKeys();
  opener_watch_ = std::make_unique<TDesktopOpenerWatch>(
      this, [this](const std::string& text) { TellUnwatchedOpenerFailure(text); });
}

// Defined here because the header only declares TDesktopOpenerWatch, and the unique_ptr needs the
// full type to delete it.
TfrmTallador::~TfrmTallador() = default;

void TfrmTallador::TellUnwatchedOpenerFailure(const std::string& text) {
  if (IsWindowShown()) {
    ShowInformation(text, 0);
  } else if (application_) {
    application_->Log().Write(text, 2);
  }
}

void TfrmTallador::Initialise() {
  TfrmGroup::Initialise();
  history_->Clear();
}

QIcon TfrmTallador::DockIcon(int32_t image) const {
  const std::vector<std::string>& names = Registry().ImageNames();
  // An image number out of range gives an empty name, for which MainDockPixmap returns its
  // fallback picture.
  const std::string name = image >= 0 && image < static_cast<int32_t>(names.size())
                               ? names[static_cast<std::size_t>(image)]
                               : "";
  return style()->standardIcon(MainDockPixmap(name));
}

// A click on the icon and the "Console" entry lead to the same mnuShowClick. The hint and the
// picture set here are first values, which LoadControls replaces when it has the title and a
// shipped icon.
void TfrmTallador::BuildTray() {
  pmTray->setObjectName(QStringLiteral("pmTray"));
  pmTray->SetHint(QStringLiteral("Scheduled Tasks"));
  pmTray->SetImage(style()->standardIcon(QStyle::SP_ComputerIcon));
  mnuShow = pmTray->addAction(QStringLiteral("Console"));
  mnuShow->setObjectName(QStringLiteral("mnuShow"));
  pmTray->setDefaultAction(mnuShow);
  pmTray->addSeparator();
  mnuTrayClose = pmTray->addAction(QStringLiteral("Close"));
  mnuTrayClose->setObjectName(QStringLiteral("mnuTrayClose"));
  pmTray->OnClick = [this](QObject*) {
    GuardQtCall("TfrmTallador.mnuShowClick", [this] { mnuShowClick(); });
  };
  connect(mnuShow, &QAction::triggered, this,
          [this] { GuardQtCall("TfrmTallador.mnuShowClick", [this] { mnuShowClick(); }); });
  connect(mnuTrayClose, &QAction::triggered, this,
          [this] { GuardQtCall("TfrmTallador.mnuCloseClick", [this] { mnuCloseClick(); }); });
}

void TfrmTallador::BuildHistoryKeys() {
  actBack = new QAction(QStringLiteral("Back"), this);
  actBack->setObjectName(QStringLiteral("actBack"));
  actBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  actForward = new QAction(QStringLiteral("Forward"), this);
  actForward->setObjectName(QStringLiteral("actForward"));
  actForward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  for (QAction* key : {actBack, actForward}) {
    key->setShortcutContext(Qt::WindowShortcut);
    // The two actions stand in no menu, so they must be added to the window itself for their
    // shortcuts to work.
    addAction(key);
  }
  connect(actBack, &QAction::triggered, this, [this] {
    GuardQtCall("TfrmTallador.actBackExecute", [this] {
      // There is no navigator when no dock is active or the active one is not a TdckTallador; the
      // key then does nothing.
      if (TDockNavigator* navigator = ActiveNavigator()) navigator->GoBack();
    });
  });
  connect(actForward, &QAction::triggered, this, [this] {
    GuardQtCall("TfrmTallador.actForwardExecute", [this] {
      if (TDockNavigator* navigator = ActiveNavigator()) navigator->GoForward();
    });
  });
}

// Builds a fresh context at each call. The colours are read from the settings at that moment,
// while the settings and the history are passed as pointers to the shared objects. Without an
// application, the fields that come from it keep their defaults.
TDockContext TfrmTallador::ContextFor() const {
  TDockContext context;
  context.application = application_;
  context.history = history_.get();
  context.guides = guides_;
  // The method is const, but a dock needs an owner it can give orders to.
  context.owner = const_cast<TfrmTallador*>(this);
  if (application_) {
    const TSettings& settings = application_->Settings();
    context.settings = &application_->Settings();
    context.help = application_->Help();
    context.colour_normal = settings.ColourNormal;
    context.colour_pale = settings.ColourPale;
    context.colour_dark = settings.ColourDark;
    context.colour_taskpad_back = settings.ColourTaskpadBack;
    context.colour_taskpad_header = settings.ColourTaskpadHeader;
  }
  return context;
}

// --- Docks -------------------------------------------------------------------------

void TfrmTallador::AddImageName(std::string_view name) {
  Registry().AddImageName(name);
  const auto image = static_cast<int32_t>(Registry().ImageNames().size()) - 1;
  // Adds a picture only when the list is exactly one short: with three names and two pictures
  // `image` is 2 and so is the count. When the pictures are already there, as when names are
  // registered again, nothing is added twice.
  if (dock_images_->Count() == image) dock_images_->Add(DockIcon(image).pixmap(32, 32));
}

// The image name goes in before the test, so a dock that is refused still takes an image name.
// Dock index and image number can therefore differ and must not be used for each other.
int32_t TfrmTallador::AddDock(const TDockClass& dock_class) {
  AddImageName(dock_class.name);
  if (!IsEnabledDockName(dock_class.name)) return -1;
  const int32_t index = TfrmGroup::AddDock(dock_class);
  const int32_t image = GetDockImage(index);
  // Grows the vector up to the image number and leaves empty pixmaps for those passed over: with
  // three entries and image 4 it becomes five long, and entry 3 stays empty.
  if (static_cast<int32_t>(strip_images_.size()) <= image) strip_images_.resize(image + 1);
  strip_images_[static_cast<std::size_t>(image)] = DockIcon(image).pixmap(16, 16);
  TVorButtonStripItem& item = dockButtonStrip->AddItem(dock_class.name, image);
  // The strip item carries the image number; the dock index goes into `item_values_` below, added
  // in step with the items so that a button's position finds its dock.
  item.Value = image;
  item_values_.push_back(index);
  return index;
}

TdckParent* TfrmTallador::CreateDock(const TDockClass& dock_class) {
  TdckParent* dock = TfrmGroup::CreateDock(dock_class);
  if (auto* working = dynamic_cast<TdckTallador*>(dock)) {
    // The context comes first, then the location remembered by SaveControls, so the dock opens
    // where it was left. A dock without a saved location keeps its own first one.
    working->SetContext(ContextFor());
    if (application_) {
      TLocations& saved = application_->Settings().Locations();
      const int32_t place = IndexOfSavedLocation(saved, dock->DockName());
      if (place >= 0) working->Location().Assign(saved.GetLocation(place));
    }
  }
  return dock;
}

TdckTallador* TfrmTallador::ActiveTalladorDock() const {
  // Null both when no dock is active and when the active one is of another class, so callers need
  // a single test.
  return dynamic_cast<TdckTallador*>(ActiveDock());
}

void TfrmTallador::SelectDock(int32_t index) {
  if (index == ActiveDockIndex()) {
    // Choosing the active dock again returns before the history and the refresh below are reached.
    if (TdckTallador* dock = ActiveTalladorDock()) dock->Navigator().ReturnToRoot();
    return;
  }
  SwitchToDock(index);
  // Asked only after the switch, so this is the new dock. The history is given the address of the
  // dock's own location.
  if (TdckTallador* dock = ActiveTalladorDock()) history_->Visit(&dock->Location());
  UpdateControls();
}

TDockNavigator* TfrmTallador::ActiveNavigator() {
  TdckTallador* dock = ActiveTalladorDock();
  return dock ? &dock->Navigator() : nullptr;
}

TDockNavigator* TfrmTallador::SwitchToDockName(std::string_view name) {
  TfrmGroup::SwitchToDockName(name);
  // Answers for whichever dock is active after the switch, without checking that it is the one
  // named.
  return ActiveNavigator();
}

void TfrmTallador::SelectDockInHome(std::string_view dock_name) {
  if (auto* home = dynamic_cast<TdckHome*>(GetDock(IndexOfDockName("Home"))))
    home->SelectRow(dock_name);
}

void TfrmTallador::RefreshDockNamed(std::string_view name) {
  if (TdckParent* dock = GetDock(IndexOfDockName(name))) dock->UpdateControls();
}

void TfrmTallador::SetChromeEnabled(bool enabled) {
  sbViews->setEnabled(enabled);
  for (QAction* item : menuBar()->actions()) item->setEnabled(enabled);
  actBack->setEnabled(enabled);
  actForward->setEnabled(enabled);
  // A close that was put off while the controls were disabled is carried out now. The flag is
  // cleared first, so it is asked for only once.
  if (enabled && close_pending_) {
    close_pending_ = false;
    // Queued, so that the window closes from the event loop after the present caller has returned,
    // and not in the middle of its work.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }
}

void TfrmTallador::Activate() {
  TfrmGroup::Activate();
  // Follows the base class's part; a dock that is not a TdckTallador has no menu to merge and does
  // not get the strip.
  if (TdckTallador* dock = ActiveTalladorDock()) MergeDockMenu(*dock);
}

void TfrmTallador::MergeDockMenu(TdckTallador& dock) {
  QAction* root = dock.pmMenu->menuAction();
  // The test keeps a second activation from inserting or naming the menu again. The new entry goes
  // in just before Tools.
  if (!menuBar()->actions().contains(root)) {
    root->setText(ToQString(dock.DockName()));
    root->setObjectName(QStringLiteral("mnuDock"));
    menuBar()->insertAction(mnuTools->menuAction(), root);
  }
  // The tag changes from kPopupRootTag to kPopupRootMergedTag once the icons are set, so this step
  // runs once for each dock's menu.
  if (root->property("tag").toInt() == kPopupRootTag) {
    // The items keep the dock's task images; the main menu shows them once.
    for (QAction* item : dock.pmMenu->actions()) {
      // An item without an "image" property counts as -1 and keeps its icon setting.
      const int image = item->property("image").isValid() ? item->property("image").toInt() : -1;
      if (image >= 0) item->setIconVisibleInMenu(true);
    }
    root->setProperty("tag", kPopupRootMergedTag);
  }
  dockButtonStrip->SetColor(
      TColorOfSetting(application_ ? application_->Settings().ColourNormal : 0));
  // All docks share the one strip, so it moves to the left panel of the active dock. Qt hides a
  // widget when its parent changes, which is why show() has to follow.
  dockButtonStrip->setParent(dock.pnlLeft);
  dock.pnlLeft->layout()->addWidget(dockButtonStrip);
  dockButtonStrip->show();
}

void TfrmTallador::Deactivate() {
  const QList<QAction*> items = menuBar()->actions();
  // Searches from the right and removes the first entry tagged as a dock's menu, then stops. The
  // entry only leaves the bar; the menu still belongs to its dock and can be merged again. `items`
  // is a copy of the list, so the removal does not disturb the loop.
  for (auto it = items.crbegin(); it != items.crend(); ++it) {
    if ((*it)->property("tag").toInt() >= kPopupRootTag) {
      menuBar()->removeAction(*it);
      break;
    }
  }
  TfrmGroup::Deactivate();
}

void TfrmTallador::changeEvent(QEvent* event) {
  TfrmGroup::changeEvent(event);
  // Other events, and a state change before a dock is active, need no new layout.
  if (event->type() != QEvent::WindowStateChange || !ActiveDock()) return;
  // Maximised or restored: every dock made so far fits the new size.
  GuardQtCall("TfrmTallador.WMSysCommand", [this] {
    for (int32_t i = 0; i < CreatedDocks().Count(); ++i) {
      if (TdckParent* dock = CreatedDocks().Get(i)) dock->UpdateLayout();
    }
  });
}

void TfrmTallador::dockButtonStripClick(int32_t button) {
  // A button number outside the list is ignored. Otherwise the button's position is turned into
  // the dock index that AddDock stored for it.
  if (button < 0 || button >= static_cast<int32_t>(item_values_.size())) return;
  SelectDock(item_values_[static_cast<std::size_t>(button)]);
}

// --- Load and save -----------------------------------------------------------------

namespace {

// The placement that settings made without a screen left behind: empty, or
// (by earlier versions) four fifths of a made-up 800 x 600 screen.
bool UnplacedWindowSettings(const TSettings& settings) {
  if (settings.WindowWidth <= 0 || settings.WindowHeight <= 0) return true;
  // These are the numbers the made-up screen yields: 800 * 4 / 5 = 640 and 600 * 4 / 5 = 480,
  // centred at (800 - 640) / 2 = 80 and (600 - 480) / 2 = 60. A window that was put at exactly
  // this place by hand is placed afresh too.
  return settings.WindowLeft == 80 && settings.WindowTop == 60 && settings.WindowWidth == 640 &&
         settings.WindowHeight == 480;
}

}  // namespace

QRect FirstWindowPlacement(const TSettings& settings) {
  if (!UnplacedWindowSettings(settings)) {
    return QRect(settings.WindowLeft, settings.WindowTop, settings.WindowWidth,
                 settings.WindowHeight);
  }
  // Four fifths of the screen the window opens on, centred, as a first
  // start with a screen places it.
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the fallback area gives 80, 60, 640 x 480 again, which UnplacedWindowSettings
  // recognises, so such a placement is not kept once a screen is there.
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  const QSize size = area.size() * 4 / 5;
  // With a free area of 1920 x 1040 at (0, 0), the size is 1536 x 832 and the corner lies at (192,
  // 104). Adding the area's own corner keeps the window clear of a bar at the left or top edge.
  return QRect(area.topLeft() +
                   QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
               size);
}

void TfrmTallador::LoadControls() {
  TfrmGroup::LoadControls();
  if (!application_) return;
  const TSettings& settings = application_->Settings();
  // Set before the window state, so that a maximised window has the saved placement to go back to.
  setGeometry(FirstWindowPlacement(settings));
  setWindowState(settings.WindowMaximised ? Qt::WindowMaximized : Qt::WindowNoState);
  setWindowTitle(ToQString(application_->GetTitle()));
  // The shipped icons; without them the style's pictures stay.
  const std::string icons = application_->ProgramFolderOf("Icons");
  const QIcon program_icon = ShippedProgramIcon(icons, "Tallador");
  if (!program_icon.isNull()) {
    QApplication::setWindowIcon(program_icon);  // the dialogs' too
    setWindowIcon(program_icon);
  }
  const QIcon tray_icon = ShippedProgramIcon(icons, "TalladorTray");
  if (!tray_icon.isNull()) pmTray->SetImage(tray_icon);
  SetSidebarVisible(settings.Sidebar);
  pmTray->SetHint(ToQString(application_->GetTitle() + " Scheduled Tasks"));
  sbViews->SetColor(TColorOfSetting(settings.ColourNormal));
  // The docks are registered anew below, so earlier entries must go first or each name would be
  // there twice.
  Registry().Clear();
  // The storages dock's import commands run the import wizard road.
  InstallStorageWizardRoad();
  // The report commands of the docks and the Tools menu run the report
  // wizard road.
  InstallReportWizardRoad();
  // The aliases dock's "Import Windows Users" imports into the alias shown.
  TdckAliases::ImportWindowsUsers() = [](TdckAliases& dock, TCatalogue&, TGroupAliases& alias) {
    // Looked up when the command runs, so the function holds no application pointer; without an
    // application it answers false.
    TTallador* application = TalladorApplication();
    return application && TwizResolveGroups::RunFor(&dock, *application, 0, alias.Name(), nullptr);
  };
  for (std::string_view name : kOfferedDockNames) {
    const std::string dock_name(name);
    // The factory runs later, when the dock is first needed, so it holds its own copy of the name;
    // the loop's string is gone by then. A name without a class here gets a placeholder dock.
    AddDock({dock_name, [dock_name](QWidget* owner) -> TdckParent* {
               if (dock_name == "Home") return new TdckHome(owner);
               if (dock_name == "Storages") return new TdckStorages(owner);
               if (dock_name == "Testing") return new TdckTest(owner);
               if (dock_name == "Summaries") return new TdckSummaries(owner);
               if (dock_name == "Reports") return new TdckReportMgmt(owner);
               if (dock_name == "Templates") return new TdckTemplates(owner);
               if (dock_name == "Aliases") return new TdckAliases(owner);
               if (dock_name == "Profiles") return new TdckProfiles(owner);
               if (dock_name == "Tasks") {
                 auto* tasks = new TdckTasks(owner);
                 // The dock is handed its editor as a function, so the task dialog is chosen here
                 // and not in the dock.
                 tasks->SetTaskEditor([](QWidget* parent, TBatchTasks& all, TBatchTask& task,
                                         bool with_cancel) {
                   return TdlgTask::Execute(parent, all, task, with_cancel);
                 });
                 return tasks;
               }
               return new TdckPlaceholder(dock_name, owner);
             }});
  }
  dockButtonStrip->SetCollapsed(settings.DockStripCollapsed);
  // Comes after the loop, when every button is in the strip and the collapsed state is known.
  dockButtonStrip->AdjustHeight();
  // Added after the docks' names: the guide gets a picture and an image number but no dock or
  // strip button.
  AddImageName(kGuideImageName);
  // A start without a settings file may follow an earlier version's
  // installation: its data can be taken over. A scheduled run asks nothing.
  if (application_->SettingsMissing() && !application_->IsTaskCommand()) {
    // Comes last, so the window already has its placement, title and registered docks when the
    // wizard opens over it.
    OfferUpgradeWizard(*application_, this);
  }
}

void TfrmTallador::SaveControls() {
  TfrmGroup::SaveControls();
  if (!application_) return;
  TSettings& settings = application_->Settings();
  settings.WindowMaximised = isMaximized();
  // For a maximised window the placement to keep is the one it would be restored to; the
  // screen-filling size would otherwise be loaded as the normal one next time.
  const QRect placement = isMaximized() ? normalGeometry() : geometry();
  settings.WindowLeft = placement.left();
  settings.WindowTop = placement.top();
  settings.WindowWidth = placement.width();
  settings.WindowHeight = placement.height();
  settings.Sidebar = GetSidebarVisible();
  settings.DockStripCollapsed = dockButtonStrip->Collapsed();
  // With no dock active the name saved earlier stays.
  if (ActiveDock()) settings.Active = ActiveDock()->DockName();
  // Goes only through the docks made in this run; for a dock that was never opened nothing is
  // written, and its location from an earlier run stays. Docks of other classes have no location
  // and are passed over.
  for (int32_t i = 0; i < CreatedDocks().Count(); ++i) {
    if (auto* dock = dynamic_cast<TdckTallador*>(CreatedDocks().Get(i))) {
      RememberLocation(settings.Locations(), dock->Location());
    }
  }
}
