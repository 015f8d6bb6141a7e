// The summaries dock's task pad: its five groups, shown and captioned as
// the dock's state rules say, the "Aliases" group rebuilt for the current
// summary, the analysis description under "Details", and the Down button.

#include <QScrollBar>
#include <QStyle>

#include "app/ModuleHooks.h"
#include "app/Talladors.h"
#include "controls/QelActions.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/widgets/QtGuards.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Summaries.h"
#include "reports/tasks/ReportModules.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/QuickAliases.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/SummariesDocks.h"

namespace {

// Builds the dock's task pad from one static table and keeps it in step with the dock's state.
// BuildTaskpad turns each table row into an action whose click runs a dock method behind
// GuardQtCall. RefreshTaskpad then gathers facts, lets SummariesPad turn them into the flags kept
// in pad_, and applies these by position, so this enum, the table and the built pad must keep the
// same order. The alias actions are not in the table: they are made from the catalogue during a
// refresh. The table's popup menu reads pad_ as well, so it depends on the last refresh.
enum TSummariesPadGroup : int32_t {
  kSummariesGroup,
  kAliasesGroup,
  kProfilesGroup,
  kAdvancedGroup,
  kDetailsGroup,
};

// One action of the pad. The shown member points at the TSummariesPad flag that decides its
// visibility, image is an index into ilTasks_, and handler_name is the label handed to
// GuardQtCall.
struct TSummariesPadTask {
  const char* caption;
  const char* handler_name;
  void (TdckSummaries::*handler)();
  bool TSummariesPad::*shown;
  int32_t image;
};

// A group with an empty task list is still added to the pad, which keeps the positions right; its
// content is filled in by a refresh.
struct TSummariesPadGroupTasks {
  const char* name;
  std::vector<TSummariesPadTask> tasks;
};

// The groups in their order, with their actions.
const std::vector<TSummariesPadGroupTasks>& SummariesPadGroups() {
  // Built on the first call and kept until the program ends, so the reference handed out stays
  // valid.
  static const std::vector<TSummariesPadGroupTasks> groups = {
      {"Summaries",
       {{"Import log files", "btnImportLogs", &TdckSummaries::btnImportLogs,
         &TSummariesPad::import_logs, 1},
        {"Run analysis", "mnuConfigureClick", &TdckSummaries::mnuConfigureClick,
         &TSummariesPad::run_analysis, 0},
        {"Run last analysis", "mnuRerunClick", &TdckSummaries::mnuRerunClick,
         &TSummariesPad::run_last, 0},
        {"Apply filter", "mnuConfigShortClick", &TdckSummaries::mnuConfigShortClick,
         &TSummariesPad::apply_filter, 2},
        {"Export all views", "mnuExportAllClick", &TdckSummaries::mnuExportAllClick,
         &TSummariesPad::export_all, 3},
        {"Export current view", "mnuExportClick", &TdckSummaries::mnuExportClick,
         &TSummariesPad::export_current, 3},
        {"Generate a new report", "mnuReportClick", &TdckSummaries::mnuReportClick,
         &TSummariesPad::new_report, 10}}},
      {"Aliases", {}},
      {"Profiles",
       {{"Apply updated Profiles", "mnuApplyProfiles", &TdckSummaries::mnuApplyProfiles,
         &TSummariesPad::profiles, 0}}},
      {"Advanced",
       {{"Resolve IP addresses", "mnuResolveClick", &TdckSummaries::mnuResolveClick,
         &TSummariesPad::resolve_ips, 6},
        {"Resolve alias groups", "mnuResolveGroupsClick", &TdckSummaries::mnuResolveGroupsClick,
         &TSummariesPad::resolve_groups, 6},
        {"Add to profile", "mnuIncludeProfilesClick", &TdckSummaries::mnuIncludeProfilesClick,
         &TSummariesPad::add_to_profile, 7},
        {"Add to alias", "mnuAliasesClick", &TdckSummaries::mnuAliasesClick,
         &TSummariesPad::add_to_alias, 4},
        {"Choose columns", "mnuCustomiseClick", &TdckSummaries::mnuCustomiseClick,
         &TSummariesPad::choose_columns, 8},
        {"Save selected content", "mnuContentClick", &TdckSummaries::mnuContentClick,
         &TSummariesPad::save_content, 9}}},
      {"Details", {}},
  };
  return groups;
}

// Positions in the Advanced task list of the two actions whose captions change with the state.
// Reordering those rows means changing these numbers too.
constexpr int32_t kResolveIPsAction = 0;
constexpr int32_t kResolveGroupsAction = 1;

}  // namespace

// To be run once, before the first refresh that should show anything. It appends to the pad, so a
// second run would leave ten groups against the five of the table, and RefreshTaskpad would then
// stop early.
void TdckSummaries::BuildTaskpad() {
  // The task pictures by image number.
  static constexpr QStyle::StandardPixmap kSummariesTaskPictures[] = {
      QStyle::SP_MediaPlay,               // 0 analyse
      QStyle::SP_DialogOpenButton,        // 1 import
      QStyle::SP_FileDialogContentsView,  // 2 filter
      QStyle::SP_DialogSaveButton,        // 3 export
      QStyle::SP_FileDialogListView,      // 4 an alias grouping
      QStyle::SP_DialogApplyButton,       // 5 the grouping shown
      QStyle::SP_ComputerIcon,            // 6 resolve
      QStyle::SP_FileDialogNewFolder,     // 7 profile
      QStyle::SP_FileDialogDetailedView,  // 8 columns
      QStyle::SP_DriveHDIcon,             // 9 content
      QStyle::SP_FileIcon,                // 10 report
  };
  ilTasks_ = std::make_unique<TQelImageList>(16, 16);
  // Pictures are added in array order, so the array index is the image number used in the table:
  // image 3 is the save picture.
  for (QStyle::StandardPixmap picture : kSummariesTaskPictures) {
    ilTasks_->Add(style()->standardIcon(picture).pixmap(16, 16));
  }
  // The pad gets a plain pointer while the dock keeps ownership, so ilTasks_ must not be replaced
  // while the pad still uses it.
  padTasks->SetImages(ilTasks_.get());
  padTasks->ScrollBar()->setAccessibleName(QStringLiteral("Scroll the tasks"));
  for (const TSummariesPadGroupTasks& tasks : SummariesPadGroups()) {
    TQelGroup* group = padTasks->Groups().Add();
    group->Name = tasks.name;
    for (const TSummariesPadTask& task : tasks.tasks) {
      TQelAction* action = group->Actions.Add();
      action->Name = task.caption;
      action->Image = task.image;
      // The task is captured by value, so the closure does not depend on the loop's reference. Its
      // member pointer is called on this dock at the time of the click.
      action->OnClick = [this, task](TQelAction*) {
        GuardQtCall(task.handler_name, [this, task] { (this->*task.handler)(); });
      };
    }
  }
}

TSummariesPadFacts TdckSummaries::GatherPadFacts() const {
  // Facts that are not reached below keep the defaults of TSummariesPadFacts, so a missing module
  // or a hidden view needs no branch of its own.
  TSummariesPadFacts facts;
  facts.shown = shown_;
  TReportModule* report = ReportModule();
  facts.has_levels = report && report->Levels().GetCount() > 0;
  facts.can_analyse = report && report->CanAnalyse();
  if (const TStorages* storages = OpenStorages()) {
    facts.open_storages = storages->Count();
    for (int32_t i = 0; i < storages->Count(); ++i) {
      // One storage with hits is enough, and the flag is not set back by an empty storage that
      // follows.
      if (storages->GetStorage(i)->GetHits() > 0) facts.storages_have_hits = true;
    }
  }
  facts.reports_available = static_cast<bool>(ReportHook());
  if (const TTemplateModule* templates = TemplateModule()) {
    facts.templates = templates->Templates() ? templates->Templates()->Count() : 0;
  }
  if (report && report->GetProfiles()) {
    // Profiles changed after the last analysis mean that the summaries on show no longer match
    // them.
    facts.profiles_newer = report->GetProfiles()->Modified() > report->AnalysedAt();
  }
  // A row selected in the overview counts only while the overview is shown; the frame may keep its
  // index when hidden.
  facts.overview_selection = shown_.overview && fmeOverview->vewOverview->ItemIndex() >= 0;
  if (shown_.table) {
    std::vector<TRef<TSummary>> items;
    fmeReports->GetSelectedItems(items);
    facts.table_selected = static_cast<int32_t>(items.size());
    // Focus and selection are separate facts: a row can hold the focus while no row is selected.
    facts.table_focused = fmeReports->GetFocusedItem() != nullptr;
  }
  if (shown_.hits) {
    const TQelView* hits = fmeHits->vewHits;
    // The focused row must also be selected. The index is tested first so that IsSelected is not
    // asked about row -1.
    facts.hit_selected = hits->ItemIndex() >= 0 && hits->IsSelected(hits->ItemIndex());
    facts.focused_hit_content = fmeHits->FocusedHitHasContent();
  }
  const TSummaries* current = report ? CurrentSummariesOf(report->Levels()) : nullptr;
  facts.has_summary = current != nullptr;
  if (current) {
    facts.summary = current->GetName();
    // The grouping as the summary keeps it: the table takes it up after
    // the pad is refreshed.
    facts.alias = current->Qualifier();
    if (const TCatalogue* catalogue = report->Catalogue()) {
      // Alias groups for departments are looked up as groups of users. Only this lookup uses the
      // replaced name; facts.summary keeps the real one.
      const std::string kind =
          AsciiEqualsIgnoreCase(facts.summary, "Departments") ? "Users" : facts.summary;
      facts.groups_for_summary = !GroupsApplyingTo(*catalogue, {kind}).empty();
      // The catalogue is asked only when the summary has a grouping, so an ungrouped summary gives
      // false here.
      facts.alias_in_catalogue = !facts.alias.empty() && catalogue->ExistsGroup(facts.alias);
    }
  }
  facts.export_available = ExportModule() != nullptr;
  return facts;
}

void TdckSummaries::RefreshTaskpad() {
  pad_ = SummariesPad(GatherPadFacts());
  // The facts do not include a running command, so the busy state is added here. Popup menus copy
  // the button's state and follow this rule too.
  btnDown->setEnabled(pad_.down && !IsBusy());
  TQelGroups& groups = padTasks->Groups();
  const auto& layout = SummariesPadGroups();
  // Everything below reaches groups and actions by position. Before BuildTaskpad has run there are
  // no groups to match the five of the table, so the refresh ends here with just pad_ and the Down
  // button updated.
  if (groups.Count() != static_cast<int32_t>(layout.size())) return;
  for (std::size_t g = 0; g < layout.size(); ++g) {
    TQelGroup& group = *groups.GetItem(static_cast<int32_t>(g));
    for (std::size_t a = 0; a < layout[g].tasks.size(); ++a) {
      group.Actions.GetItem(static_cast<int32_t>(a))->Visible = pad_.*layout[g].tasks[a].shown;
    }
  }
  TQelGroup& advanced = *groups.GetItem(kAdvancedGroup);
  // The captions written here replace the fixed ones from the table, since the wording of these
  // two commands depends on the state.
  advanced.Actions.GetItem(kResolveIPsAction)->Name = pad_.resolve_ips_caption;
  advanced.Actions.GetItem(kResolveGroupsAction)->Name = pad_.resolve_groups_caption;
  advanced.Visible = pad_.advanced;
  groups.GetItem(kProfilesGroup)->Visible = pad_.profiles;
  TQelGroup& details = *groups.GetItem(kDetailsGroup);
  details.Visible = pad_.details;
  // The description is asked for only when the group is visible, and cleared otherwise so that no
  // old text remains.
  details.Description = pad_.details ? DetailsHtml() : std::string();
  RefreshAliasActions();
  padTasks->update();
}

void TdckSummaries::RefreshAliasActions() {
  // Relies on the caller having checked the group count, as RefreshTaskpad does.
  TQelGroup& group = *padTasks->Groups().GetItem(kAliasesGroup);
  TReportModule* report = ReportModule();
  const TSummaries* current = report ? CurrentSummariesOf(report->Levels()) : nullptr;
  std::vector<TAliasAction> actions;
  // Without a summary table on show the list stays empty, which removes the old actions and hides
  // the group below.
  if (current && report->Catalogue() && shown_.table) {
    actions = SummariesAliasActions(*report->Catalogue(), current->GetName(), current->Qualifier());
  }
  // The actions are made again only when their captions change: a click
  // on one refreshes the pad while its handler runs.
  bool same = group.Actions.Count() == static_cast<int32_t>(actions.size());
  for (int32_t i = 0; same && i < group.Actions.Count(); ++i) {
    same = group.Actions.GetItem(i)->Name == actions[static_cast<std::size_t>(i)].caption;
  }
  if (!same) {
    group.Actions.Clear();
    for (std::size_t i = 0; i < actions.size(); ++i) {
      TQelAction* action = group.Actions.Add();
      action->Name = actions[i].caption;
      // The first entry is the one that takes the grouping away; the others name the grouping to
      // show.
      if (i == 0) {
        action->OnClick = [this](TQelAction*) {
          GuardQtCall("TdckSummaries.NoAliasActionClick", [this] { NoAliasActionClick(); });
        };
      } else {
        // The caption is copied into the closure because the actions vector is gone when this
        // method returns, long before a click.
        const std::string caption = actions[i].caption;
        action->OnClick = [this, caption](TQelAction*) {
          GuardQtCall("TdckSummaries.AliasActionClick",
                      [this, caption] { AliasActionClick(caption); });
        };
      }
    }
  }
  // The image marks the grouping in use. Setting it apart from the captions lets the mark move
  // from one action to another without making the actions again.
  for (std::size_t i = 0; i < actions.size(); ++i) {
    group.Actions.GetItem(static_cast<int32_t>(i))->Image = actions[i].image;
  }
  // A single entry is just the choice of no alias, which is no choice at all, so the group appears
  // from two entries on.
  group.Visible = actions.size() > 1;
}

std::string TdckSummaries::DetailsHtml() const {
  std::string text;
  // Without a report module the text stays empty.
  if (TReportModule* report = ReportModule()) report->Describe(text);
  return text;
}
