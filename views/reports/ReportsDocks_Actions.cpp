// The reports dock's commands: generating, opening, deleting, mailing,
// publishing and packaging reports, and opening the reports folder.

#include <functional>

#include <QFileDialog>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/modules/StoragesModules.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/application/AdvShells.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/VXRVolumes.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"
#include "reports/templates/TemplatesModules.h"
#include "views/docks/DesktopOpeners.h"
#include "views/reports/ReportFrames.h"
#include "views/reports/ReportsDocks.h"

namespace {

// The report type of a template report (ReportTask.ReportType).
constexpr uint8_t kTemplateReportType = 0;

// The synopsis line styles (their pictures): a plain line, a failure.
constexpr uint8_t kReportsDoneStyle = 0;
constexpr uint8_t kReportsFailureStyle = 2;

}  // namespace

TTemplateModule* TdckReportMgmt::TemplateModule() const {
  TTallador* app = Context().application;
  return app ? AdvCast<TTemplateModule>(app->Module(TModuleKind::Template)) : nullptr;
}

bool TdckReportMgmt::StorageOpen() const {
  TTallador* app = Context().application;
  auto* storages = app ? AdvCast<TStoragesModule>(app->Module(TModuleKind::Storages)) : nullptr;
  return storages && storages->Storages().Count() > 0;
}

void TdckReportMgmt::ShowLine(const std::string& title, const std::string& line, uint8_t style) {
  // Named like the modules' synopses; the dialog lists the lines.
  auto synopsis = MakeRef<TSynopsis>();
  synopsis->SetName(title);
  synopsis->AddLine(line, style);
  ShowSynopsis(*synopsis);
}

void TdckReportMgmt::ReportDeletion(bool all_gone, const std::string& title) {
  if (all_gone) return;
  ShowLine(title,
           "Failed to delete one or more selected reports. Please ensure they are not read only.",
           kReportsFailureStyle);
}

// --- Generating --------------------------------------------------------------------

bool TdckReportMgmt::NewReport() {
  if (!StorageOpen()) {
    ShowLine("Reports", "You need to have a storage open to generate a new report.",
             kReportsFailureStyle);
    return false;
  }
  TTallador* app = Context().application;
  TTemplateModule* module = TemplateModule();
  const TReportWizardHook& wizard = WizardHook();
  if (!app || !module || !wizard) return false;
  auto task = MakeRef<TReportTask>();
  task->Assign(&app->Settings().LastReport());
  task->ReportType = kTemplateReportType;
  if (!wizard(*this, *task)) return false;
  // The module's last report task is the settings' once the program binds
  // them.
  TReportTask* last = module->LastReportTask();
  (last ? *last : app->Settings().LastReport()).Assign(task.get());
  module->ReportTask().Assign(task.get());
  if (const TReportValidationHook& validate = ValidationHook(); validate && !validate(*this)) {
    return false;
  }
  bool made = false;
  RunModuleAction(*module, [&made, module] { made = module->Generate(); });
  // The module writes the document when it finishes, after the action's
  // end refreshed the list: only now does the list hold the new report.
  fmeReportMgmt->Refresh();
  RefreshTaskpad();
  return made;
}

void TdckReportMgmt::DoDefaultAction() {
  TTemplateModule* module = TemplateModule();
  const bool storage = module && module->Storages() && module->Storages()->Count() > 0;
  const bool templates = module && module->Templates() && module->Templates()->Count() > 0;
  if (!storage || !templates) {
    ShowInformation("There is no existing analysis to report on. You must conduct a new analysis",
                    0);
    return;
  }
  NewReport();
}

void TdckReportMgmt::mnuReportClick() { NewReport(); }

// --- The listed reports ------------------------------------------------------------

void TdckReportMgmt::mnuExecute() { fmeReportMgmt->OpenSelected(); }

void TdckReportMgmt::mnuDelete() {
  ReportDeletion(fmeReportMgmt->DeleteSelected(), "Deleting Report");
  RefreshTaskpad();
}

void TdckReportMgmt::mnuDeleteAllClick() {
  ReportDeletion(fmeReportMgmt->DeleteAll(), "Deleting Reports");
  RefreshTaskpad();
}

void TdckReportMgmt::mnuSendEmail() {
  const TReportMailHook& mail = MailHook();
  const std::string path = fmeReportMgmt->FocusedPath();
  if (!mail || path.empty()) return;
  const std::string name = ReportTitle(path);
  const TReportMailOutcome outcome =
      mail(*this, name,
           StringFormat("Send the report \"<b>%s</b>\" via e-mail", {EncodeHTML(name)}), path);
  switch (outcome) {
    case TReportMailOutcome::Sent:
      ShowLine("Send report by e-mail", "The e-mail was sent successfully", kReportsDoneStyle);
      break;
    case TReportMailOutcome::Cancelled:
      ShowLine("Send report by e-mail", "<b>Email cancelled by the user.", kReportsDoneStyle);
      break;
    case TReportMailOutcome::Failed:
      ShowLine("Send report by e-mail", "<b>Failed to send the document by email.</b>",
               kReportsFailureStyle);
      break;
  }
}

namespace {

// Opens the report container at `path` for reading, runs `work` on it and
// closes it; the volume's errors (a file that is no container among them)
// pass to the caller.
void WithReportContainer(const std::string& path, const std::function<void(TVXRVolume&)>& work) {
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->SetMode(kAfsModeRead);
  volume->Open();
  try {
    work(*volume);
  } catch (...) {
    volume->Close();
    throw;
  }
  volume->Close();
}

}  // namespace

// Both run on a worker as the dock's action, so that a large container
// neither freezes the window nor hides the progress; a failure reaches the
// application's handler as before.
void TdckReportMgmt::mnuPublishToWeb() {
  const std::string path = fmeReportMgmt->FocusedPath();
  if (path.empty()) return;
  std::string folder;
  if (!BrowseForFolder({}, "Publish to web", TShellFolder::MyComputer, folder, {}, 0)) return;
  RunWorkAction(
      "Publishing <b>" + EncodeHTML(PathFilename(path)) + "</b> ...",
      [&path, &folder](TWorkAction& action) {
        WithReportContainer(path, [&folder, &action](TVXRVolume& volume) {
          volume.Extract(folder, [&action](int32_t written, int32_t total) {
            action.SetProgress(written, total);
            return !action.Stopped();
          });
        });
      },
      true);
}

void TdckReportMgmt::mnuCreateExecutable() {
  const std::string path = fmeReportMgmt->FocusedPath();
  if (path.empty()) return;
  // One copy of the container: it cannot stop half-way.
  RunWorkAction(
      "Creating the executable of <b>" + EncodeHTML(PathFilename(path)) + "</b> ...",
      [&path](TWorkAction&) {
        WithReportContainer(
            path, [&path](TVXRVolume& volume) { volume.Executable(ReportExecutablePath(path)); });
      },
      false);
  UpdateControls();
}

void TdckReportMgmt::mnuManageReports() {
  if (TTallador* app = Context().application) OpenOnDesktop(this, app->UserFolderOf("Reports"));
}

void TdckReportMgmt::btnOpenTemplate() {
  TTallador* app = Context().application;
  auto* templates = app ? AdvCast<TTemplatesModule>(app->Module(TModuleKind::Templates)) : nullptr;
  if (!templates) return;
  QFileDialog odTemplates(this, QStringLiteral("Open Templates"));
  odTemplates.setObjectName(QStringLiteral("odTemplates"));
  odTemplates.setOption(QFileDialog::DontUseNativeDialog, true);
  odTemplates.setAcceptMode(QFileDialog::AcceptOpen);
  odTemplates.setFileMode(QFileDialog::ExistingFile);
  odTemplates.setDirectory(ToQString(app->UserFolderOf("Templates")));
  odTemplates.setNameFilter(DocumentQtFilter("Templates|*.Templates"));
  odTemplates.setDefaultSuffix(QStringLiteral("Templates"));
  if (RunModal(odTemplates) != QDialog::Accepted || odTemplates.selectedFiles().isEmpty()) return;
  const std::string file = ToStdString(odTemplates.selectedFiles().first());
  // An empty catalogue is simply replaced.
  TModalResult answer = TModalResult::No;
  if (!templates->IsEmpty()) {
    answer = ConfirmCancel(
        "Would you like to merge the following file into your existing templates?\n\n" + file, 0);
  }
  if (answer == TModalResult::Cancel) return;
  struct TBusyTemplates {
    TdckReportMgmt* dock;
    TTemplatesModule* module;
    ~TBusyTemplates() {
      module->Finish();
      dock->SetBusy(false);
    }
  };
  SetBusy(true);
  {
    TBusyTemplates busy{this, templates};
    templates->Reset();
    if (answer == TModalResult::Yes) {
      templates->MergeFromFile(file);
    } else {
      templates->TryLoadFromFile(file);
    }
  }
  // A file that could not be read is a line of the module's synopsis.
  ShowSynopsis(templates->Synopsis());
}
