// The storages dock's task pad, Details text and popups.

#include <QAction>
#include <QScrollBar>
#include <QStyle>
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/Containers.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Inputs.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Metrics.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "views/import/ImportWizardRuns.h"
#include "views/import/InputsFrames.h"
#include "views/import/StorageFrames.h"
#include "views/storages/StorageUpgradeRunners.h"
#include "views/storages/StoragesDocks.h"

namespace {

// One entry of the handler table: the method to call and the name under which GuardQtCall runs it.
struct TStoragesTask {
  const char* name;
  void (TdckStorages::*handler)();
};

// The task pad's handlers, by group and action in the presenter's order.
const std::vector<std::vector<TStoragesTask>>& StoragesTaskHandlers() {
  // BuildTaskpad indexes this table by group and action without a bounds check, so it must have at
  // least the groups and actions of StoragesPadFor, in the same order. An action inserted in the
  // presenter needs its entry at the same place here, or later clicks run the wrong handler. The
  // empty last list is for a group without actions.
  static const std::vector<std::vector<TStoragesTask>> handlers = {
      {{"mnuImportClick", &TdckStorages::mnuImportClick},
       {"mnuImportSQL", &TdckStorages::mnuImportSQL},
       {"mnuCheckAllClick", &TdckStorages::mnuCheckAllClick},
       {"mnuReloadAllClick", &TdckStorages::mnuReloadAllClick},
       {"mnuReviewClick", &TdckStorages::mnuReviewClick},
       {"mnuEditClick", &TdckStorages::mnuEditClick},
       {"mnuDeleteClick", &TdckStorages::mnuDeleteClick}},
      {{"mnuSaveClick", &TdckStorages::mnuSaveClick},
       {"mnuOpenClick", &TdckStorages::mnuOpenClick},
       {"mnuPropertiesClick", &TdckStorages::mnuPropertiesClick},
       {"mnuPurgeClick", &TdckStorages::mnuPurgeClick}},
      {{"mnuClearClick", &TdckStorages::mnuClearClick},
       {"mnuRemoveClick", &TdckStorages::mnuRemoveClick},
       {"btnSplitStorageClick", &TdckStorages::btnSplitStorageClick}},
      {{"btnOpenDataFile", &TdckStorages::btnOpenDataFile},
       {"btnOpenOldStorage", &TdckStorages::btnOpenOldStorage}},
      {}};
  return handlers;
}

}  // namespace

void TdckStorages::BuildTaskpad() {
  // The task pictures by image number (ilTasks).
  static constexpr QStyle::StandardPixmap kTaskPictures[] = {
      QStyle::SP_FileDialogNewFolder,  // 0 new storage
      QStyle::SP_FileIcon,
      QStyle::SP_DriveHDIcon,
      QStyle::SP_DialogOpenButton,     // 3 import
      QStyle::SP_FileDialogDetailedView,  // 4 properties
      QStyle::SP_DialogCloseButton,    // 5 close, delete
      QStyle::SP_FileIcon,
      QStyle::SP_ArrowUp,              // 7 upgrade
      QStyle::SP_FileIcon,
      QStyle::SP_BrowserReload,        // 9 import new hits
      QStyle::SP_FileIcon,
      QStyle::SP_MediaSeekBackward,    // 11 reload
      QStyle::SP_FileIcon,
      QStyle::SP_FileIcon,
      QStyle::SP_FileIcon,
      QStyle::SP_FileIcon,
      QStyle::SP_MessageBoxWarning,    // 16 issues
      QStyle::SP_DirOpenIcon,          // 17 open
      QStyle::SP_FileIcon,
      QStyle::SP_FileIcon,
      QStyle::SP_FileIcon,
      QStyle::SP_TrashIcon,            // 21 delete data
      QStyle::SP_DialogResetButton,    // 22 clear
      QStyle::SP_ToolBarHorizontalExtensionButton};  // 23 split
  ilTasks_ = std::make_unique<TQelImageList>(16, 16);
  for (QStyle::StandardPixmap picture : kTaskPictures) {
    // Pictures are added in array order, so the position is the image number: an action with image
    // 9 gets the reload picture. The plain file icons hold the places of other numbers; removing
    // one would shift all the pictures after it.
    ilTasks_->Add(style()->standardIcon(picture).pixmap(16, 16));
  }
  // The pad is handed a bare pointer. The list is a member so that it lives on after this method.
  padTasks->SetImages(ilTasks_.get());
  // Five groups may not fit: the pad scrolls.
  padTasks->ScrollBar()->setAccessibleName(QStringLiteral("Scroll the tasks"));
  // A default view is enough here, since only the shape of the pad, its names and its images are
  // taken. Visibility and current captions come later from ApplyPad, which finds groups and
  // actions by their index and so depends on the order made here.
  const TStoragesPad pad = StoragesPadFor(TStoragesView{});
  const auto& handlers = StoragesTaskHandlers();
  for (std::size_t g = 0; g < pad.groups.size(); ++g) {
    TQelGroup* group = padTasks->Groups().Add();
    group->Name = pad.groups[g].name;
    for (std::size_t a = 0; a < pad.groups[g].actions.size(); ++a) {
      TQelAction* action = group->Actions.Add();
      action->Name = pad.groups[g].actions[a].caption;
      action->Image = pad.groups[g].actions[a].image;
      // Copied into the click handler by value, because the handler runs long after this loop has
      // ended.
      const TStoragesTask task = handlers[g][a];
      action->OnClick = [this, task](TQelAction*) {
        GuardQtCall(task.name, [this, task] { (this->*task.handler)(); });
      };
    }
  }
}

// --- Task pad and popups -----------------------------------------------------------

TStoragesView TdckStorages::GatherView() const {
  // Gathers the dock's state into plain values. StoragesPadFor and StoragesPopupsFor decide from
  // these alone, so a new condition for the pad or a popup needs its field filled in here.
  TStoragesView view;
  // This method is const and Navigator() is not, hence the cast; the location is only asked for.
  view.guide = const_cast<TdckStorages*>(this)->Navigator().IsGuideLocation();
  view.storages_visible = fmeStorages->isVisibleTo(this);
  view.inputs_visible = fmeInputs->isVisibleTo(this);
  TStoragesModule* module = StoragesModule();
  // Without a module the count is 0, which makes the focus test and the loop below come out empty
  // without further checks.
  const int32_t open = module ? module->Storages().Count() : 0;
  const TQelView* storages = fmeStorages->vewStorages;
  const int32_t row = storages->ItemIndex();
  // Rows of the list and storages of the module share one index. With three storages open, row 2
  // is a focused storage, while -1 (no row) and 3 are not.
  view.focused_storage = row >= 0 && row < open;
  for (int32_t i = 0; i < open; ++i) {
    if (storages->IsSelected(i)) ++view.selected_storages;
  }
  // The module needs no null test here: a focused storage means a row below the count, and the
  // count is above 0 only with a module.
  view.focused_locked = view.focused_storage && module->Storages().GetStorage(row)->Locked();
  view.has_current = current_ != nullptr;
  if (current_) {
    view.current_locked = current_->Locked();
    view.current_inputs = current_->Inputs() ? current_->Inputs()->Count() : 0;
    // While an import runs the worker owns the inputs: their issues are
    // read again when it ends.
    view.current_issues = !importing_ && current_->Inputs() && current_->Inputs()->HasIssues();
  }
  // Outside this block the input fields keep their defaults. During an import this also stops
  // DetailsHtml from reading the focused input, since focused_input stays false.
  if (view.inputs_visible && !importing_) {
    if (TInput* input = fmeInputs->GetFocusedInput()) {
      view.focused_input = true;
      view.focused_kind = input->Kind();
      const auto* container = AdvCast<TContainer>(input);
      // Both conditions are needed: the input is a container, and it holds at least one entry. An
      // empty folder gives false.
      view.focused_container_with_entries = container && container->Inputs()->Count() > 0;
    }
    view.selected_inputs = static_cast<int32_t>(SelectedInputs().size());
  }
  view.upgrades_available = StorageUpgradeClasses().Registered();
  view.splitter_available = true;
  return view;
}

// Reads view_ and pad_ as RefreshTaskpad last left them, so it must run after both are set. The
// text describes the current storage, or else the one focused in the list, and below it the
// focused input.
std::string TdckStorages::DetailsHtml() const {
  TStorageDetails storage;
  TInputDetails input;
  TTallador* app = Context().application;
  const TMetrics* metrics = app ? &app->Settings().Metrics() : nullptr;
  // The units come from the user's settings; without an application there are none, and fixed
  // values are used.
  const int32_t unit = metrics ? metrics->SizeUnit : 2;
  const int32_t count_unit = metrics ? metrics->HitsFormat : 0;
  TStoragesModule* module = StoragesModule();
  TStorage* shown = current_;
  if (!shown && view_.storages_visible && view_.focused_storage && module) {
    // The row is asked for again instead of being kept in view_. It is still in range because
    // RefreshTaskpad gathers the view and calls this in one go.
    shown = module->Storages().GetStorage(fmeStorages->vewStorages->ItemIndex());
  }
  if (shown) {
    storage.file_name = PathFilename(shown->Path());
    // A storage may have no loader, and then its format reads "Unknown".
    storage.format = shown->Loader() ? shown->Loader()->FormatName() : std::string("Unknown");
    storage.data_size = FormatSizeWithUnit(unit, shown->GetSize());
    storage.log_size = FormatSizeWithUnit(unit, shown->GetInputSize());
    storage.hits = FormatCountColumn(count_unit, static_cast<int64_t>(shown->GetHits()));
    // The number of files and folders comes from the inputs, so during an import both stay empty;
    // sizes and hits are asked of the storage itself.
    if (!importing_ && shown->Inputs()) {
      storage.files = FormatCountColumn(count_unit, shown->Inputs()->GetFileCount());
      storage.folders = FormatCountColumn(count_unit, shown->Inputs()->Count());
    }
  }
  if (view_.focused_input) {
    if (TInput* focused = fmeInputs->GetFocusedInput()) {
      input.name = focused->Location();
      input.size = FormatSizeWithUnit(unit, focused->GetSize());
      input.hits = FormatCountColumn(count_unit, static_cast<int64_t>(focused->GetHits()));
      // Only a generic folder has a mask to show; for other inputs both fields keep their
      // defaults.
      if (const auto* folder = AdvCast<TGenericFolder>(focused)) {
        input.folder = true;
        input.mask = folder->Mask();
      }
    }
  }
  return StoragesDetailsHtml(view_, pad_, storage, input);
}

// The steps build on each other: gather the view, plan the pad from it, correct the plan, then
// apply it. Applying before the correction would show the database import without a loader for it.
void TdckStorages::RefreshTaskpad() {
  TdckDocument::RefreshTaskpad();
  // While an import's worker owns the storage's inputs the pad keeps what
  // it showed; it is rebuilt when the run ends.
  if (importing_) {
    // Repaints only. Since GatherView and ApplyPad are skipped, captions, Details and popups keep
    // their state from before the import.
    padTasks->update();
    return;
  }
  view_ = GatherView();
  pad_ = StoragesPadFor(view_);
  // The database import needs a database loader class.
  TStoragesModule* module = StoragesModule();
  pad_.groups[kStoragesFiles].actions[kStoragesImportDatabase].visible =
      module && HasDatabaseLoader(module->LoaderEngine());
  ApplyPad();
  padTasks->update();
}

// Changes captions and visibility in place and adds or removes nothing, so the handlers set by
// BuildTaskpad stay attached. The loops stop at the shorter of pad and plan.
void TdckStorages::ApplyPad() {
  btnDown->setEnabled(pad_.drill_down && !IsBusy());
  TQelGroups& groups = padTasks->Groups();
  for (int32_t g = 0; g < groups.Count() && g < static_cast<int32_t>(pad_.groups.size()); ++g) {
    TQelGroup& group = *groups.GetItem(g);
    const TStoragesPadGroup& plan = pad_.groups[static_cast<std::size_t>(g)];
    group.Visible = plan.visible;
    for (int32_t a = 0; a < group.Actions.Count() && a < static_cast<int32_t>(plan.actions.size());
         ++a) {
      TQelAction& action = *group.Actions.GetItem(a);
      action.Name = plan.actions[static_cast<std::size_t>(a)].caption;
      action.Visible = plan.actions[static_cast<std::size_t>(a)].visible;
    }
  }
  if (groups.Count() > kStoragesDetails) {
    // Done after the loop over the groups, when the captions are up to date. The Details group has
    // text in place of actions.
    groups.GetItem(kStoragesDetails)->Description = DetailsHtml();
  }
  ApplyPopups();
  // The main window's "Import new hits" and "Reload all hits".
  for (const char* name : {"mnuImport", "mnuReload"}) {
    // The two actions belong to the window and are looked up by object name. When the dock sits in
    // a window without them, the lookup gives null and nothing happens.
    if (QAction* item = window()->findChild<QAction*>(QString::fromLatin1(name))) {
      item->setVisible(pad_.main_import);
    }
  }
}

// The Details text has its own links; "format" opens the storage's properties, and other links or
// groups are ignored.
void TdckStorages::padTasksLink(int32_t group, const std::string& link) {
  if (group == kStoragesDetails && link == "format") mnuPropertiesClick();
}

// The selection may have changed since the last refresh, so the state is gathered again just
// before the menu is seen. The storages menu below does the same. During an import the items keep
// their earlier state.
void TdckStorages::pmDocumentPopup() { RefreshTaskpad(); }

void TdckStorages::pmStoragesPopup() { RefreshTaskpad(); }

void TdckStorages::ApplyPopups() {
  const TStoragesPopups popups = StoragesPopupsFor(view_, pad_);
  // The four items that add, check, edit or delete inputs are also held back while the dock is
  // busy. The others follow the presenter's answer alone.
  mnuAdd->setEnabled(popups.add && !IsBusy());
  mnuCheck->setEnabled(popups.check && !IsBusy());
  mnuEdit->setEnabled(popups.edit && !IsBusy());
  mnuDelete->setEnabled(popups.remove_input && !IsBusy());
  mnuExpand->setEnabled(popups.expand);
  mnuCollapse->setEnabled(popups.collapse);
  mnuDown->setEnabled(popups.down);
  mnuAddStorage->setEnabled(popups.add_storage);
  mnuDrop->setEnabled(popups.drop);
  mnuProperties->setEnabled(popups.properties);
  mnuRemove->setVisible(true);
  mnuRemove->setEnabled(popups.delete_data);
}

