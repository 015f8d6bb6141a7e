// The summaries dock's long commands beside the analysis: the captured
// content's preview and save, the resolution of IP addresses and of alias
// groups, and the export of the views.

#include <utility>
#include <vector>

#include <QComboBox>
#include <QLineEdit>

#include "app/Settings.h"
#include "app/modules/ResolveModules.h"
#include "controls/LifeCycles.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Levels.h"
#include "model/summaries/SummaryHashes.h"
#include "model/summaries/PageviewViews.h"
#include "reports/documents/IndividualHitViews.h"
#include "reports/tasks/ExportModules.h"
#include "reports/tasks/ReportModules.h"
#include "views/reports/ExportWizards.h"
#include "views/summaries/FindFrames.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/PageFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/ResolveGroupsDialogs.h"
#include "views/summaries/ResolveIPsDialogs.h"
#include "views/summaries/SummariesDocks.h"

// ---- Captured content ------------------------------------------------------

bool TdckSummaries::PrepareContent(TTalladorHit& hit, const std::string& file, bool decode) {
  TReportModule* report = ReportModule();
  if (!report) return false;
  // The key ties the preview file to one hit by its storage path, its time and the offset of its
  // content block. Together with the decode flag it tells whether the file already holds what is
  // asked for.
  const TContentHitKey key{hit.StoragePath(), hit.DateTime(), hit.Block().ContentOffset};
  // Reuse applies to the dock's own content_file_ alone. A save to another path is written each
  // time and leaves content_state_ untouched, since it says nothing about the preview file.
  const bool preview = file == content_file_;
  if (preview && !content_state_.NeedsWrite(file, content_file_, key, decode)) return true;
  // This stays false until SaveContent has returned, so an action that ends earlier counts as a
  // failed write.
  bool written = false;
  RunModuleAction(*report, [&] { written = report->SaveContent(hit, file, decode); });
  if (preview) {
    if (written) {
      content_state_.Wrote(key, decode);
    } else {
      // A failed write may leave the file half written. The remembered key no longer describes it
      // and must go, or a later preview of the same hit could show the broken file.
      content_state_.Forget();
    }
  }
  return written;
}

bool TdckSummaries::PreviewContent() {
  // The frame guards itself: a preview asked for while one is written (the
  // long action pumps events) is passed over.
  if (!shown_.hits || !fmeHits->ShowContent()) {
    // The pane is still brought up to date when there is nothing to preview, so it does not keep
    // the look of an earlier state.
    fmeHits->UpdateContentPane();
    return false;
  }
  // The true returned after this means that the preview was handed to the frame, not that content
  // was written.
  fmeHits->PreviewContent();
  return true;
}

bool TdckSummaries::SaveContent() {
  if (!shown_.hits) return false;
  return fmeHits->SaveContent();
}

// ---- Resolution ------------------------------------------------------------

bool TdckSummaries::ResolveIPs() {
  TResolveModule* resolve = ResolveModule();
  TReportModule* report = ReportModule();
  // Each pointer depends on the one before it, and a missing link passes null down the chain. One
  // test further on then covers them all.
  TCatalogue* catalogue = resolve ? resolve->Catalogue() : nullptr;
  TLevel* level = report ? report->Levels().GetCurrent() : nullptr;
  TSummaries* current = level ? level->GetCurrentSummaries() : nullptr;
  // IP resolution works on hash summaries. Another kind of summary fails this cast and the command
  // ends without a dialog.
  auto* names = AdvCast<THashSummaries>(current);
  if (!catalogue || !names || !fmeReports->GetView()) return false;
  const std::string summary(current->GetName());
  auto dialog = CreateInitialised<TdlgResolveIPs>(this);
  dialog->SetCatalogue(catalogue);
  dialog->SetSummaryName(summary);
  dialog->SetAliasGroup(fmeReports->GetAliasName());
  if (!dialog->Execute()) return false;
  // The user may have chosen another name than the one preset, so the group is taken from the
  // dialog's answer. A group that is not a TGroupAliases fails the cast, and nothing is resolved.
  auto* group = AdvCast<TGroupAliases>(catalogue->ForceGroup(dialog->AliasGroup()));
  if (!group) return false;
  // The group is tied to this summary by name before the run, and the entry stays even if the run
  // fails.
  group->Drilldowns().Include(summary);
  resolve->SetSummaries(names);
  resolve->SetAliases(group);
  bool resolved = false;
  RunModuleAction(*resolve, [&] { resolved = resolve->Run(); });
  // The summaries belong to the report's levels while the module lives on after this call, so the
  // pointer is taken back whatever the result was.
  resolve->SetSummaries(nullptr);
  return resolved;
}

bool TdckSummaries::ResolveGroups() {
  TReportModule* report = ReportModule();
  TCatalogue* catalogue = report ? report->Catalogue() : nullptr;
  const std::string alias = fmeReports->GetAliasName();
  if (!catalogue || alias.empty()) return false;
  // Here the group must already be in the catalogue, and the table must be showing groups.
  // ResolveIPs instead takes the name from its dialog and uses ForceGroup.
  auto* group = AdvCast<TGroupAliases>(catalogue->FindGroup(alias));
  auto* groups = AdvCast<TGroups>(fmeReports->GetSummaries());
  if (!group || !groups) return false;
  auto dialog = CreateInitialised<TdlgResolveGroups>(this);
  dialog->SetCatalogue(catalogue);
  dialog->SetAliasGroup(group);
  dialog->SetGroups(groups);
  // The text of the table's find box is carried over so that the user goes on with the same
  // search. Only the edit text is set; the combo's list is not touched.
  dialog->fmeFind->cboFind->setEditText(fmeReports->fmeFind->cboFind->currentText());
  return dialog->Execute();
}

// ---- Export ----------------------------------------------------------------

std::string TdckSummaries::GetCurrentViewName() const {
  // Individual hits are not a summary and have no caption to ask for, so they are answered first.
  // Without a report or a current summary the name is empty.
  if (shown_.hits) return "Individual hits";
  TReportModule* report = ReportModule();
  const TSummaries* current = report ? CurrentSummariesOf(report->Levels()) : nullptr;
  return current ? std::string(current->GetCaption()) : std::string();
}

std::string TdckSummaries::GetLevelPath() const {
  TReportModule* report = ReportModule();
  std::string path;
  if (!report) return path;
  const TLevels& levels = report->Levels();
  // The path stops at the current level, leaving out deeper levels that still exist after going
  // up. With levels A, B and C and Current() at 1, the result is "A | B".
  for (int32_t i = 0; i < levels.GetCount() && i <= levels.Current(); ++i) {
    if (i > 0) path += " | ";
    path += levels.GetLevel(i)->Name();
  }
  return path;
}

bool TdckSummaries::ExportCurrentView() {
  // The flags are tried in order and the first one set decides; with none set, all the views are
  // exported. The kind travels as a number, which ExportViews casts back.
  if (shown_.hits) return ExportViews(static_cast<int32_t>(TExportKind::IndividualHits));
  if (shown_.pages) return ExportViews(static_cast<int32_t>(TExportKind::PageViews));
  if (shown_.table) return ExportViews(static_cast<int32_t>(TExportKind::CurrentView));
  return ExportViews(static_cast<int32_t>(TExportKind::AllViews));
}

bool TdckSummaries::ExportViews(int32_t what) {
  TExportModule* exporter = ExportModule();
  TReportModule* report = ReportModule();
  if (!exporter || !report || !exporter->PublishTask()) return false;
  const auto kind = static_cast<TExportKind>(what);
  const std::string title =
      kind == TExportKind::AllViews ? "Overview Export" : GetCurrentViewName() + " Export";
  auto wizard = CreateInitialised<TwizExport>(this);
  wizard->SetPublishTask(exporter->PublishTask());
  if (Context().settings) wizard->SetEmailSettings(&Context().settings->Emails());
  wizard->SetHelp(Context().help);
  wizard->SetReportTitle(title);
  if (!wizard->Execute()) return false;
  // The module is filled in only after the wizard is accepted, so a cancelled export leaves its
  // title, kind and views as they were.
  exporter->SetTitle(title);
  exporter->SetExportKind(kind);
  exporter->SetPathText(GetLevelPath());
  exporter->SetLevel(report->Levels().GetCurrent());
  // A frame that is not shown is passed as null, so that the export does not pick up rows left in
  // it from before.
  exporter->SetHitsView(shown_.hits ? &fmeHits->View() : nullptr);
  exporter->SetPageViewsView(shown_.pages ? &fmePages->View() : nullptr);
  exporter->SetCurrentView(fmeReports->GetView());
  exporter->SetChartColumn(fmeReports->GetChartColumn());
  bool exported = false;
  {
    // The export reads the shown views on its worker, row by row through
    // their own cursor: the frames must not paint them meanwhile.
    struct TPausePainting {
      // Each frame is kept with the update state it had, so one that was already paused stays
      // paused. The destructor restores them, which also covers an exception thrown by the export.
      std::vector<std::pair<QWidget*, bool>> widgets;
      ~TPausePainting() {
        for (auto& [widget, enabled] : widgets) widget->setUpdatesEnabled(enabled);
      }
    } pause;
    for (QWidget* frame : {static_cast<QWidget*>(fmeHits), static_cast<QWidget*>(fmePages),
                           static_cast<QWidget*>(fmeReports)}) {
      pause.widgets.emplace_back(frame, frame->updatesEnabled());
      frame->setUpdatesEnabled(false);
    }
    // The export must finish inside this block, because painting resumes as soon as the block
    // closes.
    RunModuleAction(*exporter, [&] { exported = exporter->Export(); });
  }
  // The views are the dock's: the module keeps none past the export.
  exporter->SetLevel(nullptr);
  exporter->SetHitsView(nullptr);
  exporter->SetPageViewsView(nullptr);
  exporter->SetCurrentView(nullptr);
  return exported;
}
