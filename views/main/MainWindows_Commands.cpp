// The main window's menus and commands, its start, its scheduled run and its
// closing.

#include <iostream>

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

#include "app/ApplicationHooks.h"
#include "app/Logs.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskHooks.h"
#include "app/tasks/TaskLookups.h"
#include "app/tasks/TaskRunners.h"
#include "app/tasks/TasksModules.h"
#include "app/modules/BrowseModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/TrayIcons.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/templates/TemplatesModules.h"
#include "views/docks/DesktopOpeners.h"
#include "views/docks/DockDocuments.h"
#include "views/docks/DockTalladors.h"
#include "views/tasks/TasksDocks.h"
#include "views/docks/DockTexts.h"
#include "views/main/MainWindows.h"
#include "views/main/SaveOnCloseDialogs.h"
#include "views/main/UnattendedRuns.h"
#include "views/splitter/StorageSplitterWizards.h"
#include "views/storages/StoragesDocks.h"
#include "views/summaries/SummariesDocks.h"
#include "views/upgrades/UpgradeWizards.h"

namespace {

// The update client's parameters of a check asked for from the menu.
constexpr uint32_t kMenuUpdateFlags = 4;

// Answers null without an application or when the module is not there as a TBrowseModule; the
// manual, support and website commands test for that and then do nothing.
TBrowseModule* MainWindowBrowseModule(TTallador* application) {
  return application ? AdvCast<TBrowseModule>(application->Module(TModuleKind::Browse)) : nullptr;
}

}  // namespace

// Fills the menus around three actions that must exist already: mnuClose, mnuOptions and mnuAbout.
// New items and separators go in before them, so the order of the calls is the order on screen,
// and these three stay last. A second run would insert each item again.
void TfrmTallador::BuildMenus() {
  // The menu owns the new action. A null handler gives an item that is shown but connected to
  // nothing.
  auto add = [this](QMenu* menu, QAction* before, const char* name, const char* caption,
                    void (TfrmTallador::*handler)()) {
    auto* item = new QAction(QString::fromUtf8(caption), menu);
    item->setObjectName(QString::fromLatin1(name));
    menu->insertAction(before, item);
    if (handler) {
      // The lambda keeps the bare pointer name, not a copy of its text, so callers must pass a
      // string that lives as long as the action; the literals below do.
      connect(item, &QAction::triggered, this, [this, handler, name] {
        GuardQtCall(name, [this, handler] { (this->*handler)(); });
      });
    }
    return item;
  };
  // File.
  mnuOpenStorage = add(mnuFile, mnuClose, "mnuOpenStorage", "Open storage...",
                       &TfrmTallador::mnuOpenStorageClick);
  mnuImport = add(mnuFile, mnuClose, "mnuImport", "Import new hits", &TfrmTallador::mnuImportClick);
  mnuReload = add(mnuFile, mnuClose, "mnuReload", "Reload all hits", &TfrmTallador::mnuReloadClick);
  mnuFile->insertSeparator(mnuClose);
  mnuOpenTemplates = add(mnuFile, mnuClose, "mnuOpenTemplates", "Open templates...",
                         &TfrmTallador::mnuOpenTemplatesClick);
  mnuManageReports = add(mnuFile, mnuClose, "mnuManageReports", "Manage reports...",
                         &TfrmTallador::mnuManageReportsClick);
  mnuFile->insertSeparator(mnuClose);
  mnuClose->setText(QStringLiteral("E&xit"));
  // Tools.
  mnuImportWizard = add(mnuTools, mnuOptions, "mnuImportWizard", "Import Wizard...",
                        &TfrmTallador::mnuImportWizardClick);
  mnuReportWizard = add(mnuTools, mnuOptions, "mnuReportWizard", "Report Wizard...",
                        &TfrmTallador::mnuReportWizardClick);
  mnuUpgradeWizard = add(mnuTools, mnuOptions, "mnuUpgradeWizard", "Upgrade Wizard...",
                         &TfrmTallador::mnuUpgradeWizardClick);
  mnuTools->insertSeparator(mnuOptions);
  mnuStorageSplitter =
      add(mnuTools, mnuOptions, "mnuStorageSplitter", "Storage Splitter Wizard...",
          &TfrmTallador::mnuStorageSplitterClick);
  mnuAutoUpdate = add(mnuTools, mnuOptions, "mnuAutoUpdate", "Check for updates...",
                      &TfrmTallador::mnuAutoUpdateClick);
  mnuOptions->setText(QStringLiteral("Options..."));
  // mnuOptions is not made by add, so its text and its guarded connection are set by hand;
  // mnuAbout is treated the same way below.
  connect(mnuOptions, &QAction::triggered, this,
          [this] { GuardQtCall("TfrmTallador.mnuOptionsClick", [this] { mnuOptionsClick(); }); });
  // Help.
  a1 = add(mnuHelp, mnuAbout, "a1", "&Quick Start Tutorial", &TfrmTallador::a1Click);
  mnuContents =
      add(mnuHelp, mnuAbout, "mnuContents", "Contents...", &TfrmTallador::mnuContentsClick);
  mnuIndex = add(mnuHelp, mnuAbout, "mnuIndex", "Index...", &TfrmTallador::mnuIndexClick);
  mnuSearch = add(mnuHelp, mnuAbout, "mnuSearch", "Search...", nullptr);
  mnuInformation =
      add(mnuHelp, mnuAbout, "mnuInformation", "Guide", &TfrmTallador::mnuInformationClick);
  mnuHelp->insertSeparator(mnuAbout);
  mnuManual =
      add(mnuHelp, mnuAbout, "mnuManual", "Product manuals...", &TfrmTallador::mnuManualClick);
  mnuSupport =
      add(mnuHelp, mnuAbout, "mnuSupport", "Email support...", &TfrmTallador::mnuSupportClick);
  mnuWebsite =
      add(mnuHelp, mnuAbout, "mnuWebsite", "Visit our website...", &TfrmTallador::mnuWebsiteClick);
  mnuHelp->insertSeparator(mnuAbout);
  mnuAbout->setText(QStringLiteral("About..."));
  connect(mnuAbout, &QAction::triggered, this,
          [this] { GuardQtCall("TfrmTallador.mnuAboutClick", [this] { mnuAboutClick(); }); });
  // The search of the help stays hidden, as in every edition. "Import new
  // hits" and "Reload all hits" show while the storages dock stands on a
  // storage with inputs.
  for (QAction* hidden : {mnuSearch, mnuImport, mnuReload}) {
    hidden->setVisible(false);
  }
  mnuInformation->setShortcut(QKeySequence(Qt::Key_F1));
}

void TfrmTallador::mnuImportWizardClick() {
  // Checked before the switch, so that without a storages dock the user stays on the dock at hand.
  if (!application_ || IndexOfDockName("Storages") < 0) return;
  // The storages dock runs the wizard: it shows the storage, the import's
  // progress and Stop, and what the import found.
  SwitchToDockName("Storages");
  // Asked for again after the switch instead of taken for granted: if another dock is still
  // active, the cast gives null and no wizard starts.
  auto* dock = dynamic_cast<TdckStorages*>(ActiveTalladorDock());
  if (!dock) return;
  dock->UpdateControls();
  // The second refresh is needed only when DoAdd reports success; after a false the controls stand
  // as the first one left them.
  if (dock->DoAdd()) dock->UpdateControls();
}

void TfrmTallador::mnuStorageSplitterClick() {
  if (application_) RunStorageSplitterWizard(*application_, this);
}

void TfrmTallador::mnuUpgradeWizardClick() {
  if (!application_) return;
  RunUpgradeWizard(*application_, this);
  // The wizard's outcome is not looked at: whichever dock is active is refreshed, also after the
  // wizard was left early.
  if (TdckTallador* dock = ActiveTalladorDock()) dock->UpdateControls();
}

// With make true a dock that was not opened yet is created; with false only an existing one is
// answered. Null when no dock is registered as "Storages" or the one found is of another class, so
// callers must test the result.
TdckStorages* TfrmTallador::StoragesDock(bool make) {
  const int32_t index = IndexOfDockName("Storages");
  if (index < 0) return nullptr;
  return dynamic_cast<TdckStorages*>(make ? GetOrCreateDock(index) : GetDock(index));
}

void TfrmTallador::mnuReportWizardClick() {
  // The Summaries dock's report command, which leads to the Reports dock.
  SwitchToDockName("Summaries");
  // This refreshes whatever dock is active after the switch; only the cast below makes sure that
  // it is the Summaries dock before the report command runs.
  if (TdckTallador* dock = ActiveTalladorDock()) dock->UpdateControls();
  if (auto* summaries = dynamic_cast<TdckSummaries*>(ActiveTalladorDock())) {
    summaries->mnuReportClick();
  }
}

void TfrmTallador::mnuOpenStorageClick() {
  // The storages dock's open command, without switching docks.
  if (TdckStorages* dock = StoragesDock(true)) dock->mnuOpenClick();
}

void TfrmTallador::mnuImportClick() {
  SwitchToDockName("Storages");
  if (TdckTallador* dock = ActiveTalladorDock()) dock->UpdateControls();
  // Passing false is enough, as the switch above is what brings the dock up; if there is none, the
  // command ends quietly. The refresh comes first, so the check starts from controls that are up
  // to date.
  if (TdckStorages* dock = StoragesDock(false)) dock->mnuCheckAllClick();
}

// Takes the same steps in the same order as mnuImportClick and differs only in the dock command at
// the end.
void TfrmTallador::mnuReloadClick() {
  SwitchToDockName("Storages");
  if (TdckTallador* dock = ActiveTalladorDock()) dock->UpdateControls();
  if (TdckStorages* dock = StoragesDock(false)) dock->mnuReloadAllClick();
}

void TfrmTallador::mnuOpenTemplatesClick() {
  if (!application_) return;
  auto* module = AdvCast<TTemplatesModule>(application_->Module(TModuleKind::Templates));
  if (!module) return;
  QFileDialog dialog(this, QStringLiteral("Open Templates ..."));
  dialog.setObjectName(QStringLiteral("odTemplates"));
  // Qt wants this option set before the dialog's other properties are changed and before it is
  // shown, so keep it ahead of the mode, folder and filter.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDirectory(ToQString(application_->UserFolderOf("Templates")));
  dialog.setNameFilter(DocumentQtFilter(DocumentFilter("Templates")));
  dialog.setDefaultSuffix(QStringLiteral("Templates"));
  // Leaving here, before Reset, keeps the module as it was when the user cancels or no file comes
  // back.
  if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string file = ToStdString(dialog.selectedFiles().first());
  // The module's finish runs also when the merge or the refresh raised.
  struct TFinishTemplates {
    TTemplatesModule* module;
    ~TFinishTemplates() { module->Finish(); }
  } finish{module};
  module->Reset();
  module->MergeFromFile(file);
  UpdateControls();
}

void TfrmTallador::mnuManageReportsClick() {
  if (application_) OpenOnDesktop(this, application_->UserFolderOf("Reports"));
}

void TfrmTallador::mnuAutoUpdateClick() {
  if (!application_) return;
  // Only the answer kUpdateClientMissing leads to a message here; any other result of the hook is
  // dropped.
  if (application_->Hooks().RunUpdateClient(*application_, kMenuUpdateFlags, false,
                                            static_cast<uint32_t>(effectiveWinId())) ==
      TApplicationHooks::kUpdateClientMissing) {
    application_->TellMissingPart(
        application_->UpdateClientMissingText("Updates cannot be checked for"));
  }
}

void TfrmTallador::a1Click() {
  if (!application_) return;
  // The two parts are joined without a separator, so ProgramFolderOf has to answer a folder that
  // ends in one.
  const std::string tutorial =
      application_->ProgramFolderOf("Help") + application_->GetQuickStartFileName();
  // Tested first so that the user is told the full path that is missing, and nothing is handed to
  // the desktop.
  if (!FileExists(tutorial)) {
    application_->TellMissingPart("The Quick Start Tutorial \"" + tutorial +
                                  "\" is not installed.");
    return;
  }
  OpenOnDesktop(this, tutorial);
}

void TfrmTallador::mnuContentsClick() {
  if (application_ && application_->Help()) application_->Help()->ShowContents();
}

void TfrmTallador::mnuIndexClick() {
  if (application_ && application_->Help()) application_->Help()->ShowIndex();
}

void TfrmTallador::mnuInformationClick() {
  // The guide belongs to the active dock's navigator, so F1 shows a different dock's guide after
  // each switch, and nothing without a dock.
  if (TdckTallador* dock = ActiveTalladorDock()) dock->Navigator().ShowGuide();
}

void TfrmTallador::mnuManualClick() {
  if (TBrowseModule* browse = MainWindowBrowseModule(application_)) {
    BrowseOnDesktop(this, *browse, browse->LinksPage());
  }
}

void TfrmTallador::mnuSupportClick() {
  if (TBrowseModule* browse = MainWindowBrowseModule(application_)) browse->MailSupport({}, {}, {});
}

void TfrmTallador::mnuWebsiteClick() {
  if (TBrowseModule* browse = MainWindowBrowseModule(application_)) {
    BrowseOnDesktop(this, *browse, browse->HomePage());
  }
}

void TfrmTallador::mnuOptionsClick() {
  // What the dialog changed (folders, metrics, colours) shows at once.
  if (application_ && application_->ShowOptions()) UpdateControls();
}

void TfrmTallador::mnuAboutClick() {
  if (application_) application_->ShowAbout();
}

void TfrmTallador::mnuShowClick() { ShowWindow(); }

// --- Start and scheduled run -------------------------------------------------------

void TfrmTallador::ShowMain() {
  // Without an application the name stays empty, and StartDockIndex has to choose from the
  // registry alone.
  const std::string active = application_ ? application_->Settings().Active : std::string();
  // The dock is selected before the window is shown, so the window does not first appear without
  // it.
  SelectDock(StartDockIndex(Registry(), active));
  ShowWindow();
}

// Ends the tray mode as well as showing the window: with tray_mode_ false, a later close may ask
// about the loaded data again. showNormal also brings back a minimised window; raise and
// activateWindow then put it in front.
void TfrmTallador::ShowWindow() {
  tray_mode_ = false;
  pmTray->Hide();
  showNormal();
  raise();
  activateWindow();
}

// Runs one task with the window left hidden, then sets the exit code and either closes the program
// or shows the window. The parts build on each other: tray mode first, then the Tasks dock, the
// id, the run, the report, and the close last.
void TfrmTallador::RunScheduledTask(const std::string& id) {
  // CloseAnswer answers true at once while this is set, so the close at the end of the run is not
  // held up by the save dialog.
  tray_mode_ = true;
  // Without a notification area the run goes on just the same, only without an icon.
  if (QSystemTrayIcon::isSystemTrayAvailable()) pmTray->Show();
  SelectDock(IndexOfDockName("Tasks"));
  auto* dock = dynamic_cast<TdckTasks*>(ActiveDock());
  // "-Task X" names a task by its id, else by its name: the queue takes the
  // id; one that no task has is queued as given, and skipped.
  std::string unique = id;
  if (TTasksModule* tasks = application_ ? TasksModuleOf(*application_) : nullptr) {
    // For example, with a task named "Nightly" whose Unique is "T7", the command "-Task Nightly"
    // turns unique from "Nightly" into "T7". With no match it stays "Nightly".
    if (const TBatchTask* task = FindTaskForCommand(tasks->Tasks(), id).task) unique = task->Unique;
  }
  // The queue ran when the task module could run it, whatever the tasks
  // came to; the exit code tells that: 1 no such task, 2 a failure.
  bool queue_ran = false;
  {
    // Nobody watches the run: it must end and leave its result as a run
    // without a display does, never wait on a box.
    TUnattendedRun unattended(application_ ? &application_->Log() : nullptr, dock);
    // A missing or foreign dock gives false without a call. The block ends right after this, so
    // the unattended state is over before the report is written and before ShowWindow can run.
    queue_ran = dock && dock->RunTaskById(unique);
  }
  if (application_) {
    // Holds unless the queue ran; in that case ReportScheduledRun supplies the code instead.
    int code = kTaskRunImpossible;
    if (queue_ran) {
      // Gets id as the command gave it, not the looked-up unique, so the report has to find the
      // task by the same id or name.
      code = ReportScheduledRun(*application_, id, std::cerr);
    } else {
      // Goes to both stderr and the log, so the reason can be found whether or not the caller
      // keeps the program's output.
      const std::string reason = "The scheduled task '" + id + "' cannot run.";
      std::cerr << reason << "\n";
      application_->Log().Write(reason, 3);
    }
    application_->SetExitCode(code);
  }
  // A window that was brought up during the run stays open. If it is still hidden, the program
  // closes once the queue ran, even when the task itself failed; when the queue could not run, the
  // window appears instead.
  if (!IsWindowShown()) {
    if (queue_ran) {
      close();
    } else {
      ShowWindow();
    }
  }
}

// --- Closing -----------------------------------------------------------------------

bool TfrmTallador::CloseQuery() {
  TdckTallador* dock = ActiveTalladorDock();
  // No dock or an idle one lets the close go on without a question.
  if (!dock || !dock->IsBusy()) return true;
  const TModalResult answer =
      UiServices().MessageBox("Are you sure you want to stop the current action and close?",
                              TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No}, 0);
  // Any answer but Yes, not only No, keeps the window open and the action running.
  if (answer != TModalResult::Yes) return false;
  // The window closes once the action has ended (EndAction unlocks it).
  close_pending_ = true;
  dock->StopAction();
  // Refuses this close even after a Yes, since the action may still be running; a later close
  // finds the dock idle and passes.
  return false;
}

// True lets the window close. The question is asked only outside tray mode, with the setting on,
// and with exactly one storage that has inputs: two storages, or one with 0 inputs, close without
// it.
bool TfrmTallador::CloseAnswer() {
  if (tray_mode_ || !application_) return true;
  if (!application_->Settings().ShowSaveOnClose) return true;
  auto* storages = AdvCast<TStoragesModule>(application_->Module(TModuleKind::Storages));
  if (!storages || storages->Storages().Count() != 1) return true;
  TStorage* storage = storages->Storages().GetStorage(0);
  if (!storage || !storage->Inputs() || storage->Inputs()->Count() == 0) return true;
  auto dialog = CreateInitialised<TdlgSaveOnClose>(this);
  // The dialog gets plain pointers to the storage it may empty and to the settings its check box
  // writes, so both are set before Execute and must outlive it.
  dialog->SetStorage(storage);
  dialog->SetSettings(&application_->Settings());
  // Delete and Save both end the dialog with OK and let the window close; Cancel keeps it open.
  return dialog->Execute();
}

void TfrmTallador::closeEvent(QCloseEvent* event) {
  // Starts as false, so if a question or the emptying of the storage raises, the assignment is
  // skipped and the window stays open.
  bool close_now = false;
  // The order matters: CloseAnswer, which can delete data, is asked only after CloseQuery found no
  // running action.
  GuardQtCall("TfrmTallador.FormClose", [&] { close_now = CloseQuery() && CloseAnswer(); });
  if (!close_now) {
    event->ignore();
    return;
  }
  event->accept();
  // Reached only for an accepted close; a refused one has returned above and leaves the
  // application running.
  if (application_) application_->Terminate();
}
