/*
 * Ties the docks to the report dialogs through static hooks, so InstallReportWizardRoad must run
 * before a dock uses one. The Reports and Templates hooks both end in RunReportWizard. The
 * Summaries hook goes by way of the main window to the Reports dock, whose NewReport takes over.
 */
#include "views/main/ReportWizardRoads.h"

#include <cstdint>

#include "app/ModuleHooks.h"
#include "controls/LifeCycles.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "views/main/MainWindows.h"
#include "views/reports/EmailDialogs.h"
#include "views/reports/ReportsDocks.h"
#include "views/reports/TemplateWizards.h"
#include "views/summaries/SummariesDocks.h"
#include "views/templates/MinorTemplateSynopsisDialogs.h"
#include "views/templates/TemplatesDocks.h"

bool RunReportWizard(QWidget* owner, TReportTask& task, int32_t preselected) {
  TLifePtr<TwizTemplate> wizard = CreateInitialised<TwizTemplate>(owner);
  wizard->Interactive = true;
  wizard->Preselected = preselected;
  // The wizard works on the caller's task through a pointer, and all three fields must be set
  // before Execute.
  wizard->Task = &task;
  return wizard->Execute();
}

namespace {

// The Summaries dock's report command: the Reports dock's, once the main
// window shows it.
bool NewReportFromSummaries(TdckSummaries& dock) {
  // A dock whose owner is not the main window cannot switch docks, so no report is made.
  auto* window = dynamic_cast<TfrmTallador*>(dock.Context().owner);
  if (!window) return false;
  window->SwitchToDockName("Reports");
  auto* reports = dynamic_cast<TdckReportMgmt*>(window->ActiveTalladorDock());
  return reports && reports->NewReport();
}

}  // namespace

void InstallReportWizardRoad() {
  TdckReportMgmt::WizardHook() = [](TdckReportMgmt& dock, TReportTask& task) {
    return RunReportWizard(&dock, task, -1);
  };
  TdckReportMgmt::ValidationHook() = [](TdckReportMgmt& dock) {
    TTallador* app = dock.Context().application;
    const TTemplateModule* module = app ? TemplateModuleOf(*app) : nullptr;
    // Without an application or template module the check counts as failed.
    return module && ValidateReportTemplate(&dock, *module);
  };
  TdckReportMgmt::MailHook() = [](TdckReportMgmt& dock, const std::string& subject,
                                  const std::string& description, const std::string& attachment) {
    // Starts as true, so a Send that fails without setting it counts as cancelled, not as Failed.
    bool cancelled = true;
    const bool sent = TdlgSendEmail::Send(&dock, subject, description, attachment, cancelled);
    if (sent) return TReportMailOutcome::Sent;
    return cancelled ? TReportMailOutcome::Cancelled : TReportMailOutcome::Failed;
  };
  TdckTemplates::ReportWizard() = [](TdckTemplates& dock, TReportTask& task,
                                     int32_t preselected) {
    return RunReportWizard(&dock, task, preselected);
  };
  TdckSummaries::ReportHook() = NewReportFromSummaries;
}
