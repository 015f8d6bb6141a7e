/*
 * Builds the import wizard, runs it and carries out what the user chose in it. Both public entry
 * points that take files lead to RunImportWizard, which prepares the wizard's pages, executes it,
 * opens the chosen storage, imports into it and may then start an analysis. The storage has to be
 * selected in the dock before the import action, since that action works on the current storage. A
 * local synopsis links the last two stages: Import may fill it and Analyse hands its lines to the
 * report module. Host callbacks are tested before use, so an unset one skips its step.
 */
#include "views/storages/StorageWizardImports.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <QLabel>
#include <QWidget>

#include "app/AnalysisModules.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvPaths.h"
#include "model/inputs/Inputs.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Styles.h"
#include "views/import/ChooseStorageFrames.h"
#include "views/import/LocationFrames.h"
#include "views/storages/StorageWizardFlows.h"
#include "views/storages/StoragesDockCommands.h"

namespace {

// The analysis an import leads to when the user has not chosen one.
constexpr char kWizardDefaultAnalysis[] = "Ambertin Analysis";

TStoragesModule* WizardStoragesModule(const TTallador& app) {
  return AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
}

TInputModule* WizardInputModule(const TTallador& app) {
  return AdvCast<TInputModule>(app.Module(TModuleKind::Input));
}

// An empty path counts as missing, and the error_code overload makes a file system failure answer
// false instead of throwing.
bool WizardFileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

TStorageWizardImports::TStorageWizardImports(TTallador& app, THost host)
    : app_(app), host_(std::move(host)) {}

bool TStorageWizardImports::RunImport(bool database, const std::vector<std::string>& files) {
  if (host_.busy && host_.busy()) return false;
  TStoragesModule* storages = WizardStoragesModule(app_);
  TInputModule* input = WizardInputModule(app_);
  if (!storages || !input) return false;
  // Without a loader class there is nothing to read logs with, so the user gets the message and no
  // wizard is built.
  if (storages->LoaderEngine().Registry().Count() == 0) {
    // Callers check before they open the wizard.
    ShowInformation(storages->LoaderEngine().NoLoadersMessage(), 0);
    return false;
  }
  TLifePtr<TwizInput> wizard(new TwizInput(host_.owner ? host_.owner() : nullptr));
  wizard->SetStoragesModule(storages);
  wizard->SetSettings(&app_.Settings());
  wizard->SetInputModule(input);
  wizard->SetHelpObject(app_.Help());
  if (sql_layer_maker_) wizard->SetSqlLayerMaker(sql_layer_maker_);
  wizard->RunInitialise();
  wizard->SetDatabaseMode(database);
  // The input module imports with this task's filters.
  wizard->Task = &app_.Settings().InputTask();
  if (!files.empty()) wizard->fmeLocations->AddFiles(files);
  return RunImportWizard(*wizard);
}

bool TStorageWizardImports::ImportDroppedFiles(const std::vector<std::string>& files) {
  // Tested here as well as in RunImport, so that a drop during a busy spell does not pull the
  // window forward for nothing.
  if (host_.busy && host_.busy()) return false;
  if (QWidget* owner = host_.owner ? host_.owner() : nullptr) {
    QWidget* window = owner->window();
    // Clears just the minimized bit; a maximized window stays maximized.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
  }
  return RunImport(false, files);
}

void TStorageWizardImports::Prepare(TwizInput& wizard) {
  const std::string& last = app_.Settings().LastStorage;
  // A remembered storage whose file is gone is treated like none: the caption reads "(none)", the
  // label is greyed and the chooser's last-storage choice is switched off.
  const bool exists = WizardFileExists(last);
  TfmeChooseStorage& chooser = *wizard.fmeChooseStorage;
  chooser.lblLastStorage->setText(QString::fromStdString(LastStorageCaption(last, exists)));
  chooser.lblLastStorage->setEnabled(exists);
  if (!exists) chooser.SetLastEnabled(false);

  TStorage* current = host_.current_storage ? host_.current_storage() : nullptr;
  std::vector<std::string> selected;
  if (host_.selected_storages) {
    for (const TStorage* storage : host_.selected_storages()) {
      // Null entries are dropped before counting, so one real storage beside a null still counts
      // as the single selection.
      if (storage) selected.push_back(storage->Path());
    }
  }
  const TWizardPreselection preselection =
      WizardPreselectionFor(current ? current->Path() : std::string(), selected);
  // With no preselection the wizard keeps the StoragePath it already has.
  if (!preselection.storage_path.empty()) wizard.StoragePath = preselection.storage_path;
  if (preselection.copy_filters && current && wizard.Task) {
    wizard.Task->Filters().Assign(current->Filters());
  }
}

bool TStorageWizardImports::RunImportWizard(TwizInput& wizard) {
  // Repeated from RunImport because this method is public and can be called with a wizard made
  // elsewhere.
  if (host_.busy && host_.busy()) return false;
  Prepare(wizard);
  // A cancelled wizard leaves the loader and quick-analysis settings and the first-run state as
  // they were. After Finish they are stored before the storage is opened, so they hold even when
  // opening fails.
  if (!wizard.Execute()) return false;

  if (host_.end_first_run) host_.end_first_run();
  TSettings& settings = app_.Settings();
  settings.Loader = wizard.LoaderName;
  settings.QuickAnalysis = wizard.chkAnalysis->isChecked();
  TStorage* storage = OpenChosenStorage(wizard);
  if (!storage) return false;
  if (host_.select_storage) host_.select_storage(storage);

  // Outlives the import action so that its lines can reach Analyse; it stays empty when the import
  // keeps its synopsis or no import action is set.
  TRef<TSynopsis> collected = MakeRef<TSynopsis>();
  if (host_.run_import_action) {
    host_.run_import_action([&] { Import(wizard, *storage, *collected); });
  }
  if (!wizard.chkAnalysis->isChecked()) return true;
  Analyse(*storage, *collected);
  return true;
}

TStorage* TStorageWizardImports::OpenChosenStorage(TwizInput& wizard) {
  TStoragesModule* storages = WizardStoragesModule(app_);
  if (!storages) return nullptr;
  storages->Reset();
  TStorage* storage = nullptr;
  // Creation needs both a new storage asked for and no storage chosen already; otherwise the
  // wizard's path is opened as it stands.
  if (wizard.NewStorageChosen() && !wizard.ChosenStorage()) {
    const std::string folder =
        PathIncludeTrailingDelimiter(app_.Settings().Paths().GetMatch("Storages"));
    const std::string file = WizardNewStorageFile(wizard.StoragePath, folder);
    // Opens `file`, not the wizard's path, since the folder and extension may have been added to
    // it. A failed creation leaves the storage null.
    if (storages->CreateStorage(file)) storage = storages->OpenStorage(file);
  } else {
    storage = storages->OpenStorage(wizard.StoragePath);
  }
  // The storage reads its logs with the loader the wizard set up.
  if (storage && wizard.Loader()) storage->SetLoader(AdvLink(wizard.Loader()));
  storages->Finish();
  // Why it failed is in the storages module's synopsis.
  if (!storage && host_.show_synopsis) host_.show_synopsis(storages->Synopsis());
  return storage;
}

void TStorageWizardImports::Import(TwizInput& wizard, TStorage& storage, TSynopsis& collected) {
  TInputModule& input = *WizardInputModule(app_);
  const bool import = wizard.chkImport->isChecked();
  bool imported = false;
  // When the module cannot run, nothing is imported or merged, yet the storage is still remembered
  // below and `imported` stays false.
  if (input.CanRun()) {
    input.PrepareFilters();
    if (import) {
      imported = input.ImportNewFiles(wizard.Inputs());
    } else {
      // Adding locations without importing leaves `imported` false, so the synopsis stays with the
      // input module even if an analysis follows.
      input.MergeInputs(wizard.Inputs());
    }
  }
  // Read by Prepare the next time the wizard opens.
  app_.Settings().LastStorage = storage.Path();
  TWizardImportEnd end;
  end.stopped = input.Stopping();
  end.issues = input.Problems().GetIssueTotal();
  end.imported = import && imported;
  end.analysis_wanted = wizard.chkAnalysis->isChecked();
  if (MovesImportSynopsis(end)) {
    // Copied before clearing, or the lines would be lost. A single issue, or a stop, keeps them in
    // the input module instead.
    collected.AddAll(input.Synopsis());
    input.Synopsis().Clear();
  }
}

void TStorageWizardImports::Analyse(TStorage& storage, TSynopsis& collected) {
  TReportModule* report = ReportModuleOf(app_);
  if (!report || !report->Task() || !host_.run_module_action) return;
  TDrilldownTask& task = *report->Task();
  // Storage names and filters from an earlier analysis are removed, so this one covers just the
  // imported storage.
  task.StorageNames().Clear();
  task.Filters().Clear();
  task.StorageNames().AddNew(storage.Path(), false);
  // A style that already has summaries is the user's choice and is kept. The default is used only
  // when found by name; an index of -1 leaves the style alone.
  if (!task.Style().HasSummaries()) {
    if (TDrilldownModule* drilldowns = DrilldownModuleOf(app_)) {
      const int32_t index = drilldowns->Styles().IndexOfName(kWizardDefaultAnalysis);
      if (index >= 0) task.Style().Assign(drilldowns->Styles().GetStyle(index));
    }
  }
  bool produced = false;
  host_.run_module_action(*report, [&] {
    report->Clear();
    // Added inside the action and after Clear, since the host resets the module before the work
    // starts; lines added earlier could be wiped.
    report->Synopsis().AddAll(collected);
    produced = report->NewAnalysis();
  });
  // `produced` also stays false when the action ends without running the work.
  if (produced) {
    if (host_.go_to_path) host_.go_to_path("Summaries");
  } else if (host_.show_synopsis) {
    host_.show_synopsis(report->Synopsis());
  }
}
