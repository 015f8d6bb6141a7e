// The summaries dock's commands that lead elsewhere or ask first: the
// question on activation, the settings kept between runs, Up, the guide's
// links, and the task pad's and popups' handlers.

#include "app/Settings.h"
#include "controls/QelView.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "model/selection/Catalogues.h"
#include "platform/Files.h"
#include "model/selection/Profiles.h"
#include "model/storage/StorageLists.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Summaries.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/ReportModules.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"
#include "views/docks/DockNavigators.h"
#include "views/home/HomeDocks.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/SummariesDocks.h"

// ---- The dock's life -------------------------------------------------------

void TdckSummaries::LoadControls() {
  TdckTallador::LoadControls();
  // "ShowFind" and "ShowChart" are read by the table at each refresh;
  // "ShowContent" is the hits frame's own from here on.
  fmeReports->SetSettings(Context().settings);
  fmeHits->SetSettings(Context().settings);
  // The preview page lies in a folder of this process inside the program's
  // temporary folder, private to the user.
  const TSettings* settings = Context().settings;
  // Without settings or a temporary folder the hits frame gets no preview file from here, and
  // content_file_ is left as it was.
  const std::string temp = settings ? settings->ProgramPaths().GetMatch("Temp") : std::string();
  if (!temp.empty()) {
    // The process id in the path keeps two running instances from writing over each other's
    // preview.
    content_file_ = ContentPreviewFile(temp, static_cast<int32_t>(platform::ProcessId()));
    PrepareContentPreviewFolder(content_file_);
    fmeHits->SetPreviewFile(content_file_);
  }
}

void TdckSummaries::SaveControls() {
  // The frame's state goes into the settings before the base's step, so that step already finds
  // the new value there.
  if (TSettings* settings = Context().settings) settings->ShowContent = fmeHits->ShowContent();
  TdckTallador::SaveControls();
}

void TdckSummaries::Activate() {
  TdckTallador::Activate();
  TReportModule* report = ReportModule();
  const TProfiles* profiles = report ? report->GetProfiles() : nullptr;
  if (!report || !profiles) return;
  // An unset source counts as not allowed. The user is asked only after the module, the profiles
  // and the combined check have all agreed, and the analysis runs again only on a yes.
  const bool allowed = AskToApplyProfilesSource && AskToApplyProfilesSource();
  if (!AskToApplyProfiles(*report, profiles->Modified(), allowed)) return;
  if (Confirm(kApplyProfilesQuestion, 0)) Analyse();
}

void TdckSummaries::UpdateLayout() {
  TdckTallador::UpdateLayout();
  fmeReports->UpdateLayout();
  fmeOverview->UpdateLayout();
  fmeHits->UpdateLayout();
}

void TdckSummaries::Analyse() { RunAnalysis(); }

void TdckSummaries::GoUp() {
  TReportModule* report = ReportModule();
  // Up depends on what shows. From the overview, or with no levels, it goes home. With level 2 in
  // the details it goes to level 1, and with level 0 it goes to the overview. From the guide with
  // levels present it goes to the overview too, however deep the path is.
  if (shown_.overview || !report || report->Levels().GetCount() == 0) {
    Navigator().GoHome();
  } else if (!shown_.guide && report->Levels().Current() > 0) {
    GoToLevel(report->Levels().Current() - 1);
  } else {
    GoToRoot();
  }
}

// ---- The guide -------------------------------------------------------------

void TdckSummaries::DoGuideLink(const std::string& link) {
  TReportModule* report = ReportModule();
  // The facts are gathered first and SummariesGuideAction chooses from them; the switch below only
  // carries out the choice. Missing modules count as zero or false, so a link can be answered
  // before any analysis ran.
  TSummariesGuideFacts facts;
  facts.can_analyse = report && report->CanAnalyse();
  facts.has_levels = report && report->Levels().GetCount() > 0;
  const TStorages* storages = OpenStorages();
  facts.open_storages = storages ? storages->Count() : 0;
  const TTemplateModule* templates = TemplateModule();
  facts.templates_and_storages = templates && templates->Templates() &&
                                 templates->Templates()->Count() > 0 && facts.open_storages > 0;
  // Without levels only the guide can show: its button is off.
  facts.guide_button_enabled = facts.has_levels;
  const TSummariesGuideAction action = SummariesGuideAction(link, facts);
  using TKind = TSummariesGuideAction::TKind;
  switch (action.kind) {
    case TKind::Help:
      if (Context().help) Context().help->Call(kHHHelpContext, {}, action.help_topic);
      break;
    case TKind::DefaultAction:
      DoDefaultAction();
      break;
    case TKind::SwitchDock:
      if (TDockOwner* owner = Context().owner) {
        owner->SwitchToDockName(action.dock);
        owner->RefreshDockNamed(action.dock);
      }
      break;
    case TKind::RerunAnalysis:
      mnuRerunClick();
      break;
    case TKind::ExportAll:
      // The rerun comes first so that the export works on the new result. The export is still
      // called if the rerun produced nothing.
      if (action.rerun_first) mnuRerunClick();
      mnuExportAllClick();
      break;
    case TKind::NewReport:
      mnuReportClick();
      break;
    case TKind::HideGuide:
      btnInformationClick();
      break;
    case TKind::HideAllGuides:
      // The setting is changed before the click that hides this guide, so a refresh caused by the
      // click already reads it.
      if (TSettings* settings = Context().settings) settings->HideAllGuides = true;
      btnInformationClick();
      break;
    case TKind::Message:
      ShowInformation(action.message, 0);
      break;
    case TKind::Inherited:
      // Links this dock has no action of its own for go to the base with their text unchanged.
      TdckTallador::DoGuideLink(link);
      break;
  }
}

// ---- Handlers --------------------------------------------------------------

void TdckSummaries::btnImportLogs() {
  TDockOwner* owner = Context().owner;
  if (!owner) return;
  // The switch may end on another dock, so the import command runs only if Storages really became
  // active. The command is also tested, since it may not have been set.
  TDockNavigator* active = owner->SwitchToDockName("Storages");
  if (active && active->DockName() == "Storages" && TdckHome::StoragesImportCommand()) {
    TdckHome::StoragesImportCommand()();
  }
}

void TdckSummaries::mnuExportAllClick() {
  // The dock is refreshed only when the export did its work; a cancelled or failed one leaves the
  // view alone.
  if (ExportViews(0)) UpdateControls();
}

void TdckSummaries::mnuExportClick() {
  if (ExportCurrentView()) UpdateControls();
}

void TdckSummaries::mnuApplyProfiles() { RunAnalysis(); }

void TdckSummaries::mnuResolveClick() {
  if (ResolveIPs()) ShowDetails();
}

void TdckSummaries::mnuResolveGroupsClick() {
  if (ResolveGroups()) ShowDetails();
}

void TdckSummaries::mnuAliasesClick() {
  if (shown_.table && fmeReports->AddToAlias()) ShowDetails();
}

void TdckSummaries::mnuIncludeProfilesClick() {
  // The command acts on the frame that shows: the table if it is visible, otherwise the hits. The
  // argument true includes and false excludes, and the details are refreshed only after a change.
  const bool done = shown_.table ? fmeReports->AddToProfile(true) : fmeHits->AddToProfile(true);
  if (done) ShowDetails();
}

void TdckSummaries::mnuExcludeProfilesClick() {
  const bool done = shown_.table ? fmeReports->AddToProfile(false) : fmeHits->AddToProfile(false);
  if (done) ShowDetails();
}

void TdckSummaries::mnuCustomiseClick() {
  if (fmeHits->ChooseColumns()) ShowDetails();
}

void TdckSummaries::mnuContentClick() {
  if (shown_.hits) SaveContent();
}

void TdckSummaries::AliasActionClick(const std::string& caption) {
  TReportModule* report = ReportModule();
  const TLevel* level = report ? report->Levels().GetCurrent() : nullptr;
  if (!level) return;
  // The number of non-empty summaries before the current one is the current one's own index for
  // GoToSummary: with two before it, the index is 2. So the same summary stays and only its
  // grouping changes. Captions carry doubled ampersands for display, so "R&&D" must become "R&D"
  // before the catalogue is searched.
  GoToSummary(level->CountNonEmptyBeforeCurrent(), UnescapeAmpersands(caption));
}

void TdckSummaries::NoAliasActionClick() {
  TReportModule* report = ReportModule();
  TSummaries* current = report ? CurrentSummariesOf(report->Levels()) : nullptr;
  if (!current) return;
  // The qualifier is set directly on the current summary, without the catalogue lookup that
  // GoToSummary makes for an alias. ShowDetails then brings the table up to date.
  current->SetQualifier("");
  ShowDetails();
}
