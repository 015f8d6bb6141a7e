// The program's editors of batch task actions: the landed wizards and
// dialogs over the running program's modules.

#include "views/tasks/TaskDialogEditors.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app/AnalysisModules.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/ResolveModules.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "app/imports/LoaderActions.h"
#include "model/inputs/SQLServers.h"
#include "model/storage/StorageInputs.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/Paths.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/ReportTasks.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/LocationFrames.h"
#include "views/import/NewStorageFrames.h"
#include "views/import/SqlHostDialogs.h"
#include "views/import/WizardInput.h"
#include "views/reports/TemplateWizards.h"
#include "views/splitter/StorageSplitterWizards.h"
#include "views/tasks/ChooseStorageDialogs.h"
#include "views/tasks/CsvAliasImportDialogs.h"
#include "views/tasks/ResolveIPsStoragesDialogs.h"
#include "views/users/WizardResolveGroups.h"

namespace {

// The result can be null, and the callers here test it before use.
TStoragesModule* TaskEditorStorages(const TTallador& app) {
  return AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
}

}  // namespace

// Runs the import wizard for an item that makes a new storage. The storages module and the mode
// are set before RunInitialise, so that they are in place while it runs; the form is cut down and
// an existing item's values are loaded after it. This function writes to the item only once
// Execute has returned true.
bool EditTaskImportIntoNew(QWidget* parent, TTaskImportIntoNewStorage& item, bool database, bool adding,
                           TStoragesModule* storages) {
  TLifePtr<TwizInput> wizard(new TwizInput(parent));
  if (storages) wizard->SetStoragesModule(storages);
  wizard->SetDatabaseMode(database);
  wizard->RunInitialise();
  // The new-storage form: the name of the storage the run makes, no choice
  // of an existing one, and nothing imported or analysed now.
  wizard->fmeNewStorage->show();
  wizard->fmeChooseStorage->hide();
  wizard->pnlChooseStorageName->hide();
  wizard->chkAnalysis->hide();
  wizard->chkImport->hide();
  wizard->Task = &item;
  if (!adding) {
    // The frame completes the typed name as the user's typing would.
    wizard->fmeNewStorage->edtStorageName->setText(QString::fromStdString(item.StorageName().Name()));
    wizard->fmeNewStorage->chkPrefixDate->setChecked(item.StorageName().PrefixDate());
    wizard->LoaderName = item.Loader;
    // There may be no loader engine. The wizard then has the loader's name alone, without an
    // object to edit.
    if (TLoaderEngine* engine = wizard->LoaderEngine()) {
      wizard->SetEditedObject(engine->LoaderFor(item.Loader).get());
    }
    // An item that never had inputs returns null here, and the wizard keeps the ones it has.
    // UpdateControls has to follow the assignment, so that the locations shown are the item's.
    if (item.Inputs()) wizard->Inputs().Assign(item.Inputs());
    wizard->fmeLocations->UpdateControls();
  }
  if (!wizard->Execute()) return false;
  // The name comes from the frame's StorageName and not from the text box, so the item gets the
  // completed name and not the raw typing.
  item.StorageName().SetName(wizard->fmeNewStorage->StorageName().Name());
  item.StorageName().SetPrefixDate(wizard->fmeNewStorage->chkPrefixDate->isChecked());
  item.Loader = wizard->LoaderName;
  // EnsureInputs gives a reference where Inputs() may be null, so a new item can take the wizard's
  // inputs too.
  item.EnsureInputs().Assign(&wizard->Inputs());
  return true;
}

namespace {

bool TaskEditSqlHost(QWidget* parent, TSqlHost& host) {
  TLifePtr<TdlgSqlHost> dialog = CreateInitialised<TdlgSqlHost>(parent);
  // The dialog works on the caller's host directly; no copy is made here that could be dropped
  // after a cancel.
  dialog->SetInput(&host);
  return dialog->Execute();
}

// Opens the storage splitter for a task item and copies its choice into the item after a finish.
// The task parameter is unnamed because the editor table's signature requires it and nothing here
// uses it. Without a running program the answer is false and no window opens.
bool TaskEditSplit(QWidget* parent, const TBatchTask&, TTaskSplitStorage& item, bool adding) {
  TTallador* app = TalladorApplication();
  if (!app) return false;
  TLifePtr<TwizStorageSplitter> wizard(new TwizStorageSplitter(parent));
  TStoragesModule* storages = TaskEditorStorages(*app);
  // Each module is optional: when one is absent, the wizard's pointer to it is left as it was.
  if (storages) wizard->Storages = &storages->Storages();
  if (TAliasesModule* aliases = AliasesModuleOf(*app)) wizard->Catalogue = &aliases->Catalogue();
  if (TDrilldownModule* drilldowns = DrilldownModuleOf(*app)) wizard->Drilldowns = &drilldowns->Drilldowns();
  wizard->Profilers = ProfilesModuleOf(*app);
  wizard->Settings = &app->Settings();
  wizard->StoragesFolder = app->Settings().Paths().GetMatch("Storages");
  wizard->TaskMode = true;
  if (!adding && storages) {
    // The wizard starts on the last split's choices: the item's.
    TSettings& settings = app->Settings();
    settings.LastStorageSplit = storages->Storages().DisplayName(item.StorageName().Name());
    settings.LastSplitCriteria = item.Summary;
    settings.LastSplitAliases = item.Alias;
    settings.SplitFolder = item.OutputFolder;
    settings.SplitUserFolder = true;
  }
  wizard->RunInitialise();
  if (!wizard->Execute()) return false;
  const TSplitChoice& choice = wizard->Choice();
  item.StorageName().SetName(choice.storage);
  // The flag is cleared together with the new name, as an item that had a date prefix before would
  // otherwise keep it.
  item.StorageName().SetPrefixDate(false);
  item.Summary = choice.summary;
  item.Alias = choice.alias;
  item.OutputFolder = choice.folder;
  return true;
}

}  // namespace

// The wizard edits a clone of the item, and the item takes the clone's values only after a finish.
// A cancel therefore leaves the item as it was, however many pages were changed.
bool EditTaskReport(QWidget* parent, const TBatchTask& task, TReportTask& item, bool adding) {
  TLifePtr<TwizTemplate> wizard = CreateInitialised<TwizTemplate>(parent);
  TRef<TReportTask> copy(AdvClone(&item));
  wizard->Interactive = adding;
  wizard->NoDisplay = true;
  wizard->BatchTask = &task;
  wizard->Task = copy.get();
  if (!wizard->Execute()) return false;
  item.Assign(copy.get());
  return true;
}

namespace {

bool TaskEditUsers(QWidget* parent, TTaskImportUser& item, bool adding) {
  TTallador* app = TalladorApplication();
  // Without a running program, && stops before app is dereferenced and the answer is false.
  return app && TwizResolveGroups::RunFor(parent, *app, adding ? 1 : 2, item.Alias, &item);
}

// Unlike the splitter, this dialog opens even without a running program, only with no catalogue,
// storages or folder set. It is given the item itself, so there is no result to copy back here.
bool TaskEditResolveIps(QWidget* parent, const TBatchTasks& tasks, const TBatchTask& task, TTaskResolveIP& item) {
  TTallador* app = TalladorApplication();
  TLifePtr<TdlgResolveIPsStorages> dialog = CreateInitialised<TdlgResolveIPsStorages>(parent);
  if (app) {
    if (TResolveModule* resolve = ResolveModuleOf(*app)) dialog->SetCatalogue(resolve->Catalogue());
    if (TStoragesModule* storages = TaskEditorStorages(*app)) dialog->Storages = &storages->Storages();
    dialog->StoragesFolder = app->Settings().Paths().GetMatch("Storages");
  }
  dialog->Tasks = &tasks;
  dialog->BatchTask = &task;
  dialog->Item = &item;
  return dialog->Execute();
}

bool TaskEditCsvImport(QWidget* parent, TImportCsvTask& item) {
  TLifePtr<TdlgCsvAliasImport> dialog = CreateInitialised<TdlgCsvAliasImport>(parent);
  dialog->Item = &item;
  return dialog->Execute();
}

}  // namespace

// Fills the table of editors. The entries look up the running program each time they are called
// and keep no pointer to it, so the table may be made before the program or its modules exist, and
// it follows later changes.
TTaskDialogEditors ProgramTaskDialogEditors() {
  TTaskDialogEditors editors;
  editors.loaders_known = []() -> bool {
    const TTallador* app = TalladorApplication();
    const TStoragesModule* storages = app ? TaskEditorStorages(*app) : nullptr;
    // A missing program and a missing storages module both count as no loader known.
    return storages && storages->LoaderEngine().HasClasses();
  };
  editors.storages_open = []() -> bool {
    const TTallador* app = TalladorApplication();
    const TStoragesModule* storages = app ? TaskEditorStorages(*app) : nullptr;
    return storages && storages->Storages().Count() > 0;
  };
  // The lambda is needed because EditTaskImportIntoNew has a fifth parameter. Default arguments
  // are not part of a function's type, so the function could not be assigned to this four-argument
  // entry directly.
  editors.import_into_new = [](QWidget* parent, TTaskImportIntoNewStorage& item, bool database, bool adding) {
    return EditTaskImportIntoNew(parent, item, database, adding);
  };
  editors.sql_host = TaskEditSqlHost;
  editors.choose_storage = [](QWidget* parent, const std::string& current) {
    TTallador* app = TalladorApplication();
    TStoragesModule* storages = app ? TaskEditorStorages(*app) : nullptr;
    // The dialog is opened with null for whatever is missing, so it must cope without storages and
    // without settings.
    return TdlgChooseStorage::Choose(parent, storages ? &storages->Storages() : nullptr,
                                     app ? &app->Settings() : nullptr, current);
  };
  editors.split = TaskEditSplit;
  editors.last_report = []() -> const TReportTask* {
    const TTallador* app = TalladorApplication();
    // The pointer refers to the report held by the settings. The caller must not delete it, and
    // must copy what it wants to change.
    return app ? &app->Settings().LastReport() : nullptr;
  };
  editors.report = EditTaskReport;
  editors.users = TaskEditUsers;
  editors.resolve_ips = TaskEditResolveIps;
  editors.csv_import = TaskEditCsvImport;
  return editors;
}
