// The storages dock's storage commands: open, new, close, properties,
// clearing and deleting data, the conversions of older files, and the
// guide's links.

#include <QFileDialog>

#include "app/ApplicationHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/StoragesModules.h"
#include "controls/QelView.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/ReportModules.h"
#include "views/splitter/StorageSplitterWizards.h"
#include "views/docks/DockDocuments.h"
#include "views/import/StorageFrames.h"
#include "views/storages/PeriodsDialogs.h"
#include "views/storages/PurgeDialogs.h"
#include "views/storages/StorageDialogs.h"
#include "views/storages/StorageUpgradeRunners.h"
#include "views/storages/StoragesDockCommands.h"
#include "views/storages/StoragesDocks.h"

namespace {

// The options dialog's page of the folders.
constexpr int32_t kStoragesOptionsLocationsPage = 7;
// The help topic on storages.
constexpr uint32_t kStoragesAboutHelp = 2;

// On the worker: `change` on each storage, in order, until stopped; a
// storage's own change is not broken off.
template <class Change>
void ChangeEachStorage(TWorkAction& action, const std::vector<TStorage*>& storages, Change&& change) {
  const int64_t count = static_cast<int64_t>(storages.size());
  // The stop is looked at between storages only. Three storages report 0 of 3, 1 of 3 and 2 of 3
  // before each change and 3 of 3 at the end; the last report is also made after a stop.
  for (int64_t i = 0; i < count && !action.Stopped(); ++i) {
    action.SetProgress(i, count);
    change(storages[static_cast<std::size_t>(i)]);
  }
  action.SetProgress(count, count);
}

}  // namespace

// --- Open and new ------------------------------------------------------------------

std::vector<std::string> TdckStorages::ChooseFiles(const std::string& title,
                                                   const std::string& filter,
                                                   const std::string& extension) {
  // Returns the chosen files, several if the user wants. An empty list means that the dialog was
  // cancelled, and callers treat it as nothing to do.
  QFileDialog dialog(this, ToQString(title));
  dialog.setObjectName(QStringLiteral("odDocument"));
  // Uses Qt's own dialog instead of the platform's.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (const TTallador* app = Context().application) {
    dialog.setDirectory(ToQString(app->UserFolderOf("Storages")));
  }
  dialog.setNameFilter(DocumentQtFilter(filter));
  dialog.setDefaultSuffix(ToQString(extension));
  std::vector<std::string> files;
  if (RunModal(dialog) != QDialog::Accepted) return files;
  for (const QString& file : dialog.selectedFiles()) files.push_back(ToStdString(file));
  return files;
}

bool TdckStorages::DoOpen() {
  const std::vector<std::string> files = ChooseFiles("Open Storages...", GetFilter(), "storage");
  // The first run counts as over only once opening has succeeded; a cancelled dialog leaves it as
  // it was.
  if (files.empty() || !OpenFiles(files)) return false;
  EndFirstRun();
  return true;
}

bool TdckStorages::DoSave() { return CheckLoaders() && TdckDocument::DoSave(); }

void TdckStorages::mnuSaveClick() {
  RefreshAfter(DoSave());
}

void TdckStorages::mnuOpenClick() {
  RefreshAfter(DoOpen());
}

// For this dock, saving a file means creating a new storage under that name and selecting it; no
// existing storage is written.
bool TdckStorages::SaveFile(const std::string& file) {
  TStoragesModule* module = StoragesModule();
  if (!module) return false;
  const std::string path = NewStorageFile(file);
  // The worker fills this in through the lambda's reference. It stays null when the creation did
  // not happen, and that decides success below, not the result of RunStorageWork. Creating one
  // storage has no point to break off at, so no Stop is offered.
  TStorage* storage = nullptr;
  RunStorageWork(
      Format("Creating the storage <b>%s</b> ...", {EncodeHTML(PathFilename(path))}),
      [module, &path, &storage](TWorkAction&) { storage = module->CreateStorage(path); }, false);
  if (!storage) return false;
  SelectStorage(storage);
  EndFirstRun();
  return true;
}

// Opens the files in order and leaves in last what the latest OpenStorage returned. OpenFile
// judges success by that pointer, which is why it is cleared before anything runs.
bool TdckStorages::OpenOnWorker(const std::vector<std::string>& files, TStorage*& last) {
  TStoragesModule* module = StoragesModule();
  if (!module) return false;
  last = nullptr;
  const std::string status =
      files.size() == 1
          ? Format("Opening the storage <b>%s</b> ...", {EncodeHTML(PathFilename(files.front()))})
          : Format("Opening %d storages ...", {static_cast<int32_t>(files.size())});
  // One loop serves both roads, the worker and this thread. It looks for a stop before each file,
  // so a storage that is being opened is completed first.
  const auto open = [module, &files, &last](TWorkAction& action) {
    const int64_t count = static_cast<int64_t>(files.size());
    for (int64_t i = 0; i < count && !action.Stopped(); ++i) {
      action.SetProgress(i, count);
      last = module->OpenStorage(files[static_cast<std::size_t>(i)]);
    }
    action.SetProgress(count, count);
  };
  // An old storage asks whether to upgrade it, which only this thread may
  // ask: with upgrades in the program, storages open here.
  if (upgrade_runner_ && upgrade_runner_->Installed()) {
    // The loop needs an action to report to, so a local one is made. Nothing else refers to it, so
    // a press on Stop does not reach this loop.
    return OpenBusy([&](TStoragesModule&) {
      TRef<TWorkAction> here = MakeRef<TWorkAction>();
      open(*here);
      return true;
    });
  }
  // A Stop makes sense only with several files, as the loop breaks off between files.
  return RunStorageWork(status, open, files.size() > 1);
}

// Runs the opening on the calling thread between the module's Reset and Finish. An upgrade asked
// for inside goes through UpgradeStorage, which counts on this frame and does neither itself.
bool TdckStorages::OpenBusy(const std::function<bool(TStoragesModule&)>& open) {
  TStoragesModule* module = StoragesModule();
  if (!module) return false;
  SetBusy(true);
  struct TIdle {
    TdckStorages* dock;
    // Takes the busy state back on every way out, an exception included; otherwise the dock would
    // go on refusing commands.
    ~TIdle() { dock->SetBusy(false); }
  } idle{this};
  module->Reset();
  const bool opened = open(*module);
  module->Finish();
  return opened;
}

// One file is opened and selected, so the dock moves on to its contents. A storage that did not
// open leaves the selection alone.
bool TdckStorages::OpenFile(const std::string& file) {
  TStorage* storage = nullptr;
  OpenOnWorker({file}, storage);
  if (storage) SelectStorage(storage);
  return storage != nullptr;
}

// One file takes the road of OpenFile. Several lead to the root, where the list of storages is,
// and the answer is true even if some did not open, since the list has to be refreshed anyway.
bool TdckStorages::OpenFiles(const std::vector<std::string>& files) {
  if (files.empty()) return false;
  if (files.size() == 1) return OpenFile(files.front());
  TStorage* last = nullptr;
  OpenOnWorker(files, last);
  // An answer for all files holds for this command only.
  if (TStoragesModule* module = StoragesModule()) {
    // Without this, a "for all files" answer given now would silently decide the upgrades of the
    // next command.
    module->Storages().SetUpgradeAnswer(TUpgradeAnswer::None);
  }
  Navigator().GoToRoot();
  return true;
}

// --- Storage commands --------------------------------------------------------------

bool TdckStorages::EditStorageProperties() {
  TStorage* storage = GetSelectedStorage();
  if (!storage || IsBusy()) return false;
  TTallador* app = Context().application;
  TStoragesModule* module = StoragesModule();
  auto dialog = CreateInitialised<TdlgStorage>(this);
  dialog->SetStorage(storage);
  dialog->SetMetrics(app ? &app->Settings().Metrics() : nullptr);
  dialog->SetLoaderEngine(module ? &module->LoaderEngine() : nullptr);
  // The dialog's answer becomes the changed flag, so a cancelled dialog causes no refresh by
  // itself.
  return dialog->Execute();
}

// The storage the dock is in comes first; otherwise the rows selected in the list count. A hidden
// list gives nothing, so a selection the user cannot see is never changed. Closing, clearing and
// deleting all start from this list.
std::vector<TStorage*> TdckStorages::StoragesToChange() const {
  if (current_) return {current_};
  std::vector<TStorage*> selected;
  TStoragesModule* module = StoragesModule();
  if (!module || !fmeStorages->isVisibleTo(this)) return selected;
  const TStorages& open = module->Storages();
  for (int32_t row = 0; row < open.Count(); ++row) {
    if (fmeStorages->vewStorages->IsSelected(row)) selected.push_back(open.GetStorage(row));
  }
  return selected;
}

// Two questions come before anything is touched: whether to delete the storages or merely close
// them, and, if the analysis uses some, whether these go too. Cancelling the first ends the
// command.
bool TdckStorages::CloseSelected() {
  TStoragesModule* module = StoragesModule();
  const std::vector<TStorage*> closing = StoragesToChange();
  if (!module || closing.empty() || IsBusy()) return false;
  auto dialog = CreateInitialised<TdlgPurge>(this);
  if (!dialog->Execute()) return false;
  const bool purge = dialog->GetPurge();
  // Which of them the current analysis used: one question for all of them.
  std::vector<std::string> names;
  // Built in the order of closing, because question.analysed is read below with the same index.
  for (TStorage* storage : closing) names.push_back(module->Storages().DisplayName(storage->Path()));
  std::vector<std::string> analysed;
  TReportModule* report = ReportModule();
  // Only a report that is ready counts as an analysis; otherwise the list of used names stays
  // empty.
  const bool has_analysis = report && report->Task() && report->Ready();
  if (has_analysis) {
    const TStorageNames& used = report->Task()->StorageNames();
    for (int32_t i = 0; i < used.Count(); ++i) analysed.push_back(used.GetName(i)->DisplayName());
  }
  const TCloseQuestion question = CloseQuestionFor(names, analysed, has_analysis);
  // Stays true when there is nothing to ask, so that every storage is closed.
  bool close_analysed = true;
  if (!question.message.empty()) close_analysed = Confirm(question.message, 0);
  // The analysis is cleared before the storages it was made from go away.
  if (close_analysed && !question.message.empty() && report) report->Clear();
  module->Reset();
  for (std::size_t i = 0; i < closing.size(); ++i) {
    // A "no" spares only the storages in the analysis. With A and B chosen and B analysed, A is
    // closed and B stays open.
    if (question.analysed[i] && !close_analysed) continue;
    if (purge) {
      module->DeleteStorage(closing[i]);
    } else {
      module->CloseStorage(closing[i]);
    }
  }
  // The selection and the current storage may refer to what was just closed, so both are dropped
  // before Finish and before the dock returns to the list.
  fmeStorages->vewStorages->ClearSelection(true);
  SetCurrent(nullptr);
  module->Finish();
  Navigator().GoToRoot();
  return true;
}

bool TdckStorages::ClearSelected() {
  TStoragesModule* module = StoragesModule();
  const std::vector<TStorage*> clearing = StoragesToChange();
  if (!module || clearing.empty() || IsBusy()) return false;
  if (!Confirm("Are you sure you want to clear all imported data from the selected storages?", 0)) {
    return false;
  }
  // The lambda refers to the local list, which is fine because RunStorageWork returns only after
  // the work. Stop is offered from two storages on, as ChangeEachStorage breaks off between them.
  return RunStorageWork(
      clearing.size() == 1
          ? Format("Clearing the data of <b>%s</b> ...",
                   {EncodeHTML(module->Storages().DisplayName(clearing.front()->Path()))})
          : Format("Clearing the data of %d storages ...", {static_cast<int32_t>(clearing.size())}),
      [module, &clearing](TWorkAction& action) {
        ChangeEachStorage(action, clearing, [module](TStorage* storage) { module->ClearData(storage); });
      },
      clearing.size() > 1);
}

bool TdckStorages::DeleteData() {
  TStoragesModule* module = StoragesModule();
  const std::vector<TStorage*> storages = StoragesToChange();
  if (!module || storages.empty() || IsBusy()) return false;
  TTallador* app = Context().application;
  auto dialog = CreateInitialised<TdlgPeriods>(this);
  // All the storages go into one dialog, so the user chooses the days once for all of them.
  for (TStorage* storage : storages) dialog->AddStorage(storage);
  dialog->SetMetrics(app ? &app->Settings().Metrics() : nullptr);
  if (!dialog->Execute()) return false;
  TAdvSet days;
  // The days are copied out of the dialog on this thread, so the worker never touches a widget.
  // The same set is then applied to each storage.
  dialog->SelectedDays(days);
  return RunStorageWork(
      storages.size() == 1
          ? Format("Deleting the chosen days from <b>%s</b> ...",
                   {EncodeHTML(module->Storages().DisplayName(storages.front()->Path()))})
          : Format("Deleting the chosen days from %d storages ...",
                   {static_cast<int32_t>(storages.size())}),
      [module, &storages, &days](TWorkAction& action) {
        ChangeEachStorage(action, storages,
                          [module, &days](TStorage* storage) { module->DeletePeriods(storage, days); });
      },
      storages.size() > 1);
}

// Shared by the two buttons for older files. Without a registered upgrade class it gives up before
// showing the file dialog.
bool TdckStorages::ConvertFiles(const std::string& title, const std::string& filter,
                                const std::string& extension, TAdvClass upgrade_class) {
  TStoragesModule* module = StoragesModule();
  if (!module || !upgrade_class || IsBusy()) return false;
  const std::vector<std::string> files = ChooseFiles(title, filter, extension);
  if (files.empty()) return false;
  EndFirstRun();
  // Uses RunStorageAction, not RunStorageWork: here the module itself is asked whether to stop,
  // and the frames are not frozen.
  RunStorageAction([&] {
    for (const std::string& file : files) {
      if (module->Stopping()) break;
      module->UpgradeFile(file, upgrade_class);
    }
  });
  // True even after a stop, because files converted before it have to appear in the list.
  return true;
}

// --- Handlers ----------------------------------------------------------------------

void TdckStorages::mnuPropertiesClick() {
  Command("EditStorageProperties", &TdckStorages::EditStorageProperties);
}
// The handler names differ from the commands behind them: this one closes, and deletes only if the
// dialog says so, while mnuRemoveClick deletes chosen days and not the storage.
void TdckStorages::mnuPurgeClick() { Command("CloseSelected", &TdckStorages::CloseSelected); }
void TdckStorages::mnuClearClick() { Command("ClearSelected", &TdckStorages::ClearSelected); }
void TdckStorages::mnuRemoveClick() { Command("DeleteData", &TdckStorages::DeleteData); }

void TdckStorages::btnSplitStorageClick() {
  // The wizard starts on the selected storage.
  if (!Context().application) return;
  // The choice is passed on through the settings. With no storage selected, the name from the last
  // split stays in place.
  if (TStorage* storage = GetSelectedStorage()) {
    if (TStoragesModule* module = StoragesModule()) {
      Context().application->Settings().LastStorageSplit =
          module->Storages().DisplayName(storage->Path());
    }
  }
  RunStorageSplitterWizard(*Context().application, this);
}

// Tells the user first that a new storage will be made, since the file is not opened in place.
// Anything but OK ends the command before a file is chosen.
void TdckStorages::btnOpenDataFile() {
  if (ConfirmCancel("Data from an Tallador '.data' file must be imported into a new Storage.\r\r"
                    "Click OK to proceed with the import and let Tallador create the new Storage "
                    "for you.",
                    0) != TModalResult::OK) {
    return;
  }
  if (ConvertFiles("Open Tallador .Data File...", "Data Files (*.data)|*.data", "data",
                   StorageUpgradeClasses().data_file)) {
    UpdateControls();
  }
}

void TdckStorages::btnOpenOldStorage() {
  // Goes on without a question beforehand, unlike the data file button.
  if (ConvertFiles("Open Old Storage...", "Tuvo Storages (*.Storage)|*.Storage", "storage",
                   StorageUpgradeClasses().storage)) {
    UpdateControls();
  }
}

// --- Guide -------------------------------------------------------------------------

void TdckStorages::DoGuideLink(const std::string& link) {
  TDockOwner* owner = Context().owner;
  TTallador* app = Context().application;
  switch (StoragesGuideCommandFor(link)) {
    case TStoragesGuideCommand::Import:
      // The same call that serves HideGuide below; it comes first so that the guide is out of the
      // way when the wizard opens.
      btnInformationClick();
      mnuImportClick();
      break;
    case TStoragesGuideCommand::Support:
      if (QAction* item = window()->findChild<QAction*>(QStringLiteral("mnuSupport"))) item->trigger();
      break;
    case TStoragesGuideCommand::Summaries:
    case TStoragesGuideCommand::Analysis:
      if (owner) {
        // Both links bring the summaries dock forward and refresh it. The analysis link then goes
        // one step further and starts that dock's default action, so the refresh has to come
        // before it.
        owner->SwitchToDockName("Summaries");
        owner->RefreshDockNamed("Summaries");
        if (StoragesGuideCommandFor(link) == TStoragesGuideCommand::Analysis) {
          if (auto* summaries = window()->findChild<TdckTallador*>(QStringLiteral("dckSummaries"))) {
            summaries->DoDefaultAction();
          }
        }
      }
      break;
    case TStoragesGuideCommand::NewStorage:
      break;
    case TStoragesGuideCommand::Locations:
      if (app) {
        // The window is updated only when the options dialog answers true, and only if it is a
        // form that can update itself.
        if (app->ShowOptionsOnPage(kStoragesOptionsLocationsPage)) {
          if (auto* form = dynamic_cast<TFormLife*>(window())) form->UpdateControls();
        }
      }
      break;
    case TStoragesGuideCommand::AboutStorages:
      if (Context().help) Context().help->Call(kHHHelpContext, {}, kStoragesAboutHelp);
      break;
    case TStoragesGuideCommand::HideGuide:
      btnInformationClick();
      break;
    case TStoragesGuideCommand::Other:
      // Links this dock does not know are left to the base class.
      TdckDocument::DoGuideLink(link);
      break;
  }
}
