// The storages dock's widgets, refresh, locations, task pad, popups and busy
// state.

#include "views/storages/StoragesDocks.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/imports/ImportProgressReaders.h"
#include "app/WorkspaceModules.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Periods.h"
#include "model/selection/Metrics.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/tasks/ReportModules.h"
#include "views/docks/GuideFrames.h"
#include "views/import/InputsFrames.h"
#include "views/home/HomeDocks.h"
#include "views/import/StorageFrames.h"
#include "views/storages/StorageImports.h"
#include "views/storages/StorageUpgradeRunners.h"

namespace {

// The dock's topic in the help file.
constexpr int kStoragesHelpContext = 2;
// Step of one level in the location drop-down: Storages and Guide stand at 16, the open storages
// beneath Storages at 32.
constexpr int32_t kStoragesLocationIndent = 16;  // one picture of the drop-down

}  // namespace

// The hook lives in a local static, made at the first call and empty until someone assigns to the
// returned reference. One assignment therefore serves any dock that asks, whether it was made
// before or after.
TStoragesWizardHook& TdckStorages::WizardHook() {
  static TStoragesWizardHook hook;
  return hook;
}

// Members are initialised in the order the header declares them, not in the order of this list.
// pnlLocked has to stay declared before lblLockedStorage there, because the label takes it as its
// parent.
TdckStorages::TdckStorages(QWidget* parent)
    : TdckDocument(parent),
      fmeStorages(new TfmeStorages(pnlMiddle)),
      fmeInputs(new TfmeInputs(pnlMiddle)),
      pnlLocked(new QWidget(pnlMiddle)),
      lblLockedStorage(new QLabel(pnlLocked)),
      mnuCheck(new QAction(QStringLiteral("Import"), this)),
      mnuExpand(new QAction(QStringLiteral("Expand"), this)),
      mnuCollapse(new QAction(QStringLiteral("Collapse"), this)),
      pmStorages(new QMenu(this)),
      mnuDown(new QAction(QStringLiteral("Drilldown"), this)),
      mnuAddStorage(new QAction(QStringLiteral("New"), this)),
      mnuOpen(new QAction(QStringLiteral("Open"), this)),
      mnuProperties(new QAction(QStringLiteral("Edit"), this)),
      mnuDrop(new QAction(QStringLiteral("Close"), this)),
      mnuRemove(new QAction(QStringLiteral("Delete data"), this)) {
  setObjectName(QStringLiteral("dckStorages"));
  // Storage work may free a storage on its worker: only pointers are let go
  // there, the rows on this thread.
  current_watch_.SetCallback([this](TResetKind) {
    current_ = nullptr;
    fmeInputs->SetInputs(nullptr);
    // Queued, so the refresh runs later from this thread's event loop. By then UpdateControls may
    // have chosen another storage, hence the second look at current_. Qt drops the call if the
    // dock is gone first.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!current_ && fmeInputs->isVisibleTo(this)) fmeInputs->UpdateControls();
        },
        Qt::QueuedConnection);
  });
  BuildFrames();
  BuildPopups();
}

TdckStorages::~TdckStorages() {
  // Data members such as ilTasks_ are destroyed right after this body, child widgets only later,
  // in the QWidget destructor. Without this step the pad could still point at a picture list that
  // no longer exists.
  padTasks->SetImages(nullptr);  // the pictures go before the pad
}

void TdckStorages::BuildFrames() {
  // The cast is not checked: the base has to have given pnlMiddle a QVBoxLayout before this runs.
  // The frames share stretch 1, so whichever one is shown fills the space.
  auto* middle = static_cast<QVBoxLayout*>(pnlMiddle->layout());
  middle->addWidget(fmeStorages, 1);
  middle->addWidget(fmeInputs, 1);
  middle->addWidget(pnlLocked, 1);
  fmeStorages->vewStorages->setAccessibleName(QStringLiteral("Storages"));
  fmeStorages->vewStorages->SetMultiSelect(true);
  fmeStorages->vewStorages->SetAcceptFiles(true);
  fmeInputs->vewInputs->SetAcceptFiles(true);
  const std::pair<TQelView*, QString> views[] = {{fmeStorages->vewStorages, QStringLiteral("storages")},
                                                 {fmeInputs->vewInputs, QStringLiteral("inputs")}};
  // The names are put together from the table: the storage list's bars become "Scroll the storages
  // sideways" and "Scroll the storages".
  for (const auto& [view, what] : views) {
    view->horizontalScrollBar()->setAccessibleName(QStringLiteral("Scroll the ") + what +
                                                   QStringLiteral(" sideways"));
    view->verticalScrollBar()->setAccessibleName(QStringLiteral("Scroll the ") + what);
  }
  pnlLocked->setObjectName(QStringLiteral("pnlLocked"));
  lblLockedStorage->setObjectName(QStringLiteral("lblLockedStorage"));
  lblLockedStorage->setText(QStringLiteral(
      "The selected storage is locked and its contents can not be viewed.\r\n"
      "Click the up arrow to return to the storages list."));
  lblLockedStorage->setAlignment(Qt::AlignCenter);
  lblLockedStorage->setWordWrap(true);
  lblLockedStorage->setAccessibleName(QStringLiteral("Locked storage"));
  lblLockedStorage->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  // After the flags, which set a click-only focus: the panel is reached by Tab.
  lblLockedStorage->setFocusPolicy(Qt::StrongFocus);
  auto* locked = new QVBoxLayout(pnlLocked);
  locked->addWidget(lblLockedStorage, 1);
  // All three start hidden; UpdateControls shows the one that fits the location.
  fmeStorages->hide();
  fmeInputs->hide();
  pnlLocked->hide();

  TQelView* storages = fmeStorages->vewStorages;
  storages->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdckStorages.mnuPropertiesClick", [this] { mnuPropertiesClick(); });
  };
  // A new selection changes which commands apply but not the location, so the task pad is
  // refreshed without a full UpdateControls.
  storages->SetOnSelect([this](TQelView*, int32_t) {
    GuardQtCall("TdckStorages.UpdateTaskpad", [this] { RefreshTaskpad(); });
  });
  storages->OnLink = [this](TQelView*, int32_t, const std::string&) {
    GuardQtCall("TdckStorages.fmeStoragesvewStoragesLink", [this] { btnDown->trigger(); });
  };
  storages->OnDropFiles = [this](TQelView*, TDropHandle drop) {
    GuardQtCall("TdckStorages.fmeStoragesvewStoragesDropFiles", [this, drop] {
      RefreshAfter(OpenDroppedFiles(drop));
    });
  };
  storages->SetPopupMenu(pmStorages);
  // Insert, F2 and Delete on the list run New, Edit and Close, when the
  // popup's rules let them.
  storages->OnKeyDown = [this](TQelView*, QKeyEvent* event) {
    // Keys with a modifier are left alone, so Shift+Delete, for example, does not close a storage.
    if (event->modifiers() != Qt::NoModifier) return;
    QAction* item = event->key() == Qt::Key_Insert ? mnuAddStorage
                    : event->key() == Qt::Key_F2   ? mnuProperties
                    : event->key() == Qt::Key_Delete ? mnuDrop
                                                     : nullptr;
    if (!item) return;
    // The refresh has to come before the isEnabled test, or the test could go by a state left from
    // an earlier selection.
    RefreshTaskpad();
    if (item->isEnabled()) item->trigger();
  };
  TQelView* inputs = fmeInputs->vewInputs;
  inputs->OnDblClick = [this](TQelView*) {
    GuardQtCall("TdckStorages.mnuEditClick", [this] { mnuEditClick(); });
  };
  inputs->SetOnSelect([this](TQelView*, int32_t) {
    GuardQtCall("TdckStorages.UpdateTaskpad", [this] { RefreshTaskpad(); });
  });
  // Files dropped here are imported into the storage shown, while those dropped on the storage
  // list are opened as storages.
  inputs->OnDropFiles = [this](TQelView*, TDropHandle drop) {
    GuardQtCall("TdckStorages.fmeInputsvewInputsDropFiles", [this, drop] {
      RefreshAfter(ImportDroppedFiles(drop));
    });
  };
  inputs->SetPopupMenu(pmDocument);
}

void TdckStorages::BuildPopups() {
  // pmDocument: Import, -, Add, Edit (default), Delete, -, Expand, Collapse.
  mnuCheck->setObjectName(QStringLiteral("mnuCheck"));
  mnuExpand->setObjectName(QStringLiteral("mnuExpand"));
  mnuCollapse->setObjectName(QStringLiteral("mnuCollapse"));
  // Taken before anything is inserted, so that Import and the separator both go in front of the
  // same old first item and keep their order. On an empty menu it is null, and insertAction then
  // appends.
  QAction* first = pmDocument->actions().isEmpty() ? nullptr : pmDocument->actions().first();
  pmDocument->insertAction(first, mnuCheck);
  pmDocument->insertSeparator(first);
  pmDocument->setDefaultAction(mnuEdit);
  pmDocument->addSeparator();
  pmDocument->addAction(mnuExpand);
  pmDocument->addAction(mnuCollapse);
  connect(pmDocument, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TdckStorages.pmDocumentPopup", [this] { pmDocumentPopup(); }); });
  const std::pair<QAction*, void (TdckStorages::*)()> document[] = {
      {mnuCheck, &TdckStorages::mnuCheckClick},
      {mnuExpand, &TdckStorages::mnuExpandClick},
      {mnuCollapse, &TdckStorages::mnuCollapseClick}};
  for (const auto& [action, handler] : document) {
    // The handler is captured by value because the table is a local array, gone long before the
    // action is triggered.
    connect(action, &QAction::triggered, this, [this, handler] {
      GuardQtCall("TdckStorages.pmDocumentClick", [this, handler] { (this->*handler)(); });
    });
  }

  // pmStorages: Drilldown, -, New (Insert), Open, Edit (F2, default),
  // Close (Delete), Delete data.
  pmStorages->setObjectName(QStringLiteral("pmStorages"));
  // Captions and handlers are paired here and their names do not match: New runs mnuSaveClick,
  // Close runs mnuPurgeClick, and Delete data runs mnuRemoveClick. Drilldown has no handler in the
  // table, since it is connected below to trigger btnDown.
  const std::tuple<QAction*, const char*, QKeySequence, void (TdckStorages::*)()> storages[] = {
      {mnuDown, "mnuDown", QKeySequence(), nullptr},
      {mnuAddStorage, "mnuAddStorage", QKeySequence(Qt::Key_Insert), &TdckStorages::mnuSaveClick},
      {mnuOpen, "mnuOpen", QKeySequence(), &TdckStorages::mnuOpenClick},
      {mnuProperties, "mnuProperties", QKeySequence(Qt::Key_F2), &TdckStorages::mnuPropertiesClick},
      {mnuDrop, "mnuDrop", QKeySequence(Qt::Key_Delete), &TdckStorages::mnuPurgeClick},
      {mnuRemove, "mnuRemove", QKeySequence(), &TdckStorages::mnuRemoveClick}};
  for (const auto& [action, name, key, handler] : storages) {
    action->setObjectName(QString::fromLatin1(name));
    pmStorages->addAction(action);
    if (action == mnuDown) pmStorages->addSeparator();
    // The menu shows the key; the storage list's key handler runs it.
    if (!key.isEmpty()) action->setShortcut(key);
    if (handler) {
      // Copying the pointer in name is enough: it points to a string literal, which outlives the
      // table.
      connect(action, &QAction::triggered, this, [this, handler, name] {
        GuardQtCall(name, [this, handler] { (this->*handler)(); });
      });
    }
  }
  pmStorages->setDefaultAction(mnuProperties);
  mnuDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  connect(mnuDown, &QAction::triggered, this,
          [this] { GuardQtCall("TdckStorages.btnDownClick", [this] { btnDown->trigger(); }); });
  connect(pmStorages, &QMenu::aboutToShow, this,
          [this] { GuardQtCall("TdckStorages.pmStoragesPopup", [this] { pmStoragesPopup(); }); });
}

// Finalise undoes the steps here that reach outside the dock, namely the upgrade runner's Install
// and Home's import command. Anything further registered here needs its counterpart there.
void TdckStorages::Initialise() {
  BuildTaskpad();
  TdckDocument::Initialise();
  fmeStorages->RunInitialise();
  fmeInputs->RunInitialise();
  fmeInputs->SetShowUsed(true);
  upgrade_runner_ = std::make_unique<TStoragesUpgradeRunner>(*this);
  upgrade_runner_->Install();
  // Home's "Import log files" runs this dock's import command.
  TdckHome::StoragesImportCommand() = [this] {
    // Home's command holds a bare pointer to this dock, so it must be cleared before the dock goes
    // away; Finalise does that first.
    GuardQtCall("TdckStorages.mnuImportClick", [this] { mnuImportClick(); });
  };
  setProperty(kHelpContextProperty, kStoragesHelpContext);
}

// The input module is bound once, when the imports are made, but the storage, browse module and
// help are set again at every call. Fetch the imports through here after a change of location; a
// pointer kept from earlier may still be aimed at the previous storage. Null when no input module
// was there to make them with.
TStorageImports* TdckStorages::Imports() {
  TInputModule* input = InputModule();
  if (!imports_ && input) {
    TStorageImports::THost host;
    host.begin_action = [this] {
      // The run starts before the action and, in end_action, ends after it, so the whole action
      // falls inside the run.
      StartImportRun();
      BeginAction();
    };
    host.end_action = [this] {
      // EndImportRun sits in a destructor so that it runs after EndAction and also when EndAction
      // throws. Otherwise the dock could stay in its import state after a failure.
      struct TEndRun {
        TdckStorages* dock;
        ~TEndRun() { dock->EndImportRun(); }
      } end_run{this};
      EndAction();
    };
    host.leave_busy_level = [this] { SetBusy(false); };
    host.show_status = [this] { ProgressUpdated(); };
    host.terminating = [this] {
      // The application is looked up when the question is asked, not when the host is built; with
      // no application the answer is false.
      TTallador* app = Context().application;
      return app && app->Terminated();
    };
    imports_ = std::make_unique<TStorageImports>(*input, std::move(host));
    imports_->SetOwner(this);
  }
  if (imports_) {
    imports_->SetStorage(current_);
    imports_->SetBrowse(BrowseModule());
    imports_->SetHelp(Context().help);
  }
  return imports_.get();
}

// What refers to this dock or to the modules is let go first, then the frames, and the base comes
// last. The imports hold a reference to the input module and callbacks into the dock, so they must
// not outlive this step.
void TdckStorages::Finalise() {
  TdckHome::StoragesImportCommand() = nullptr;
  imports_.reset();
  // The runner is made in Initialise, so it is null if that never got so far.
  if (upgrade_runner_) upgrade_runner_->Uninstall();
  fmeInputs->RunFinalise();
  fmeStorages->RunFinalise();
  TdckDocument::Finalise();
}

// --- Modules -----------------------------------------------------------------------

TStoragesModule* TdckStorages::StoragesModule() const {
  // The modules are looked up through the context at each call and not kept. Without an
  // application the answer is null, and callers have to be ready for that.
  TTallador* app = Context().application;
  return app ? AdvCast<TStoragesModule>(app->Module(TModuleKind::Storages)) : nullptr;
}

TInputModule* TdckStorages::InputModule() const {
  TTallador* app = Context().application;
  return app ? AdvCast<TInputModule>(app->Module(TModuleKind::Input)) : nullptr;
}

TReportModule* TdckStorages::ReportModule() const {
  TTallador* app = Context().application;
  return app ? AdvCast<TReportModule>(app->Module(TModuleKind::Report)) : nullptr;
}

TBrowseModule* TdckStorages::BrowseModule() const {
  TTallador* app = Context().application;
  return app ? BrowseModuleOf(*app) : nullptr;
}

// The names keep the order and number of the open storages. UpdateControls uses an index into this
// list as an index into the storages, so sorting it or skipping an entry would select the wrong
// one.
std::vector<std::string> TdckStorages::OpenNames() const {
  std::vector<std::string> names;
  if (TStoragesModule* module = StoragesModule()) {
    const TStorages& open = module->Storages();
    for (int32_t i = 0; i < open.Count(); ++i) {
      names.push_back(open.DisplayName(open.GetStorage(i)->Path()));
    }
  }
  return names;
}

void TdckStorages::SetCurrent(TStorage* storage) {
  // Pointer and watch are always set together: the watch's callback clears current_ when the
  // storage is freed, and a pointer set without it could be left dangling.
  current_ = storage;
  current_watch_.Watch(storage);
}

// --- Refresh -----------------------------------------------------------------------

void TdckStorages::UpdateControls() {
  const bool guide = Navigator().IsGuideLocation();
  TStoragesModule* storages = StoragesModule();
  std::vector<std::string> parts;
  const TAdvStrings& location = Location().Parts();
  for (int32_t i = 0; i < location.Count(); ++i) parts.push_back(location.GetString(i));
  // The location is matched by display name. With A and B open, "Storages | B" gives 1; a negative
  // index means that no storage is shown, as at the list and the guide.
  const int32_t current = CurrentStorageFor(parts, guide, OpenNames());
  // Done before the panels and the drop-down, because the panel choice, GetLocationIndex and
  // GetLocationText all read current_.
  SetCurrent(storages && current >= 0 ? storages->Storages().GetStorage(current) : nullptr);
  const TStoragesPanel panel =
      StoragesPanelFor(guide, current_ != nullptr, current_ && current_->Locked());
  // The four tests compare one value, so at most one panel is visible at a time.
  fmeGuide->setVisible(panel == TStoragesPanel::Guide);
  fmeStorages->setVisible(panel == TStoragesPanel::Storages);
  fmeInputs->setVisible(panel == TStoragesPanel::Inputs);
  pnlLocked->setVisible(panel == TStoragesPanel::Locked);
  TdckDocument::UpdateControls();
  TTallador* app = Context().application;
  TMetrics* metrics = app ? &app->Settings().Metrics() : nullptr;
  // Null is passed on when the module is missing, so that the frame does not keep storages from an
  // earlier refresh.
  fmeStorages->SetStorages(storages ? &storages->Storages() : nullptr);
  fmeStorages->SetMetrics(metrics);
  fmeInputs->SetMetrics(metrics);
  fmeInputs->SetLoaderEngine(storages ? &storages->LoaderEngine() : nullptr);
  fmeInputs->SetBrowseModule(BrowseModule());
  fmeInputs->SetHelpObject(Context().help);
  fmeInputs->SetInputModule(InputModule());
  // While an import runs the tree belongs to the worker: the frame keeps
  // showing what it took before the run.
  if (!importing_) fmeInputs->SetInputs(current_ ? current_->Inputs() : nullptr);
  // isVisibleTo asks whether the frame would show if the dock did, so the chosen frame is
  // refreshed even while the dock itself is hidden. Plain isVisible would skip it then.
  if (fmeStorages->isVisibleTo(this)) fmeStorages->UpdateControls();
  if (fmeInputs->isVisibleTo(this)) fmeInputs->UpdateControls();
  UpdateLocations();
  RefreshTaskpad();
  // Last, so that summaries appear over widgets that already show the new state.
  ShowPendingResults();
}

void TdckStorages::ShowPendingResults() {
  // Not inside an action: its ending shows them.
  if (IsBusy()) return;
  if (TInputModule* input = InputModule()) ShowInputsSummary(input->Synopsis());
  if (TStoragesModule* storages = StoragesModule()) ShowSynopsis(storages->Synopsis());
}

// --- Locations ---------------------------------------------------------------------

void TdckStorages::AddFixedLocations() {
  // The row order is a contract with LocationSelected and GetLocationIndex: the base's rows,
  // Storages, the open storages in list order, then Guide. With A and B open this adds four rows:
  // Storages, A, B, Guide.
  TdckDocument::AddFixedLocations();
  TQelComboItem* root = cboLocations->AddItem("Storages");
  root->Image = 2;
  root->Indent = kStoragesLocationIndent;
  if (TStoragesModule* module = StoragesModule()) {
    const TStorages& open = module->Storages();
    for (int32_t i = 0; i < open.Count(); ++i) {
      TStorage* storage = open.GetStorage(i);
      TQelComboItem* item = cboLocations->AddItem(open.DisplayName(storage->Path()));
      // A storage may have no periods; its row then gets no remark.
      if (storage->Periods()) item->Remark = storage->Periods()->Description();
      item->Image = 3;
      item->Indent = 2 * kStoragesLocationIndent;
    }
  }
  TQelComboItem* guide = cboLocations->AddItem("Guide");
  guide->Image = 1;
  guide->Indent = kStoragesLocationIndent;
}

int32_t TdckStorages::GetLocationIndex() const {
  // The navigator answers questions without changing; only its accessor is
  // not const.
  const bool guide = const_cast<TdckStorages*>(this)->Navigator().IsGuideLocation();
  TStoragesModule* module = StoragesModule();
  // The Guide row follows the storages, so its index moves with the number open and the count has
  // to be passed along.
  const int32_t open = module ? module->Storages().Count() : 0;
  const int32_t current = module && current_ ? module->Storages().IndexOfStorage(current_) : -1;
  return StoragesLocationIndex(guide, current, open);
}

std::string TdckStorages::GetLocationText() const {
  const bool guide = const_cast<TdckStorages*>(this)->Navigator().IsGuideLocation();
  TStoragesModule* module = StoragesModule();
  std::string name;
  if (module && current_) name = module->Storages().DisplayName(current_->Path());
  // Null stands for no current storage. If one is current but the storages module is missing, an
  // empty name is passed instead, which is not the same.
  return StoragesLocationText(guide, current_ ? &name : nullptr);
}

void TdckStorages::LocationSelected(int32_t index) {
  // The row is interpreted from the drop-down's own item count, so it fits the rows the user saw.
  const TStoragesLocationChoice choice =
      StoragesLocationChoice(index, cboLocations->Items()->Count());
  switch (choice.kind) {
    case TStoragesLocationChoice::TKind::Home:
      Navigator().GoHome();
      break;
    case TStoragesLocationChoice::TKind::Guide:
      Navigator().ShowGuide();
      break;
    case TStoragesLocationChoice::TKind::Root:
      Navigator().GoToRoot();
      break;
    case TStoragesLocationChoice::TKind::Storage:
      // The drop-down may be older than the storage list, so the number is checked against the
      // storages open now; one too high does nothing.
      if (TStoragesModule* module = StoragesModule();
          module && choice.storage < module->Storages().Count()) {
        SelectStorage(module->Storages().GetStorage(choice.storage));
      }
      break;
  }
}

// This only navigates. current_ is left as it is, and UpdateControls later finds the storage again
// by the display name put into the location, so both must take the name from DisplayName.
void TdckStorages::SelectStorage(TStorage* storage) {
  TStoragesModule* module = StoragesModule();
  if (storage && module) {
    const std::string parts[] = {"Storages", module->Storages().DisplayName(storage->Path())};
    Navigator().GoToParts(parts);
  } else {
    const std::string parts[] = {"Storages"};
    Navigator().GoToParts(parts);
  }
}

void TdckStorages::GoDown() {
  if (!fmeStorages->isVisibleTo(this) || !fmeStorages->HasFocusedStorage()) return;
  TStoragesModule* module = StoragesModule();
  // A row of the list is used directly as an index into the open storages, so the list has to show
  // them in the module's order.
  const int32_t row = fmeStorages->vewStorages->ItemIndex();
  if (module && row >= 0 && row < module->Storages().Count()) {
    SelectStorage(module->Storages().GetStorage(row));
  }
}

// --- Selections --------------------------------------------------------------------

std::vector<TStorage*> TdckStorages::SelectedStorages() const {
  std::vector<TStorage*> selected;
  TStoragesModule* module = StoragesModule();
  if (!module) return selected;
  const TStorages& open = module->Storages();
  const TQelView* view = fmeStorages->vewStorages;
  for (int32_t row = 0; row < open.Count(); ++row) {
    if (view->IsSelected(row)) selected.push_back(open.GetStorage(row));
  }
  // The focused row counts only when nothing is selected: with rows 0 and 2 selected and focus on
  // 1 the answer is 0 and 2; with none selected it is 1.
  const int32_t focused = view->ItemIndex();
  if (selected.empty() && focused >= 0 && focused < open.Count()) {
    selected.push_back(open.GetStorage(focused));
  }
  return selected;
}

// Unlike SelectedStorages, there is no fallback to the focused row: with nothing selected the
// result is empty.
std::vector<TInput*> TdckStorages::SelectedInputs() const {
  std::vector<TInput*> selected;
  for (int32_t row = 0; row < fmeInputs->RowCount(); ++row) {
    if (fmeInputs->vewInputs->IsSelected(row)) selected.push_back(fmeInputs->GetInputAt(row));
  }
  return selected;
}

TStorage* TdckStorages::GetSelectedStorage() const {
  // Inside a storage that storage wins, whatever row the hidden list has focused. SelectedStorages
  // does not look at current_ at all.
  if (current_) return current_;
  TStoragesModule* module = StoragesModule();
  const int32_t row = fmeStorages->vewStorages->ItemIndex();
  if (!module || row < 0 || row >= module->Storages().Count()) return nullptr;
  return module->Storages().GetStorage(row);
}

// --- Busy state --------------------------------------------------------------------

void TdckStorages::SetBusy(bool flag) {
  TdckDocument::SetBusy(flag);
  // The state is asked for again after the base has counted the call, since busy levels nest:
  // after two SetBusy(true) and one SetBusy(false) the dock is still busy, and flag alone would
  // enable the list too early.
  const bool busy = IsBusy();
  // In Qt a disabled parent disables its children, so the panel stays enabled and the storage list
  // is switched off by itself. The input tree can still be scrolled during an import and loses
  // just its popup.
  pnlMiddle->setEnabled(true);
  fmeStorages->setEnabled(!busy);
  fmeInputs->vewInputs->SetPopupMenu(busy ? nullptr : pmDocument);
}
