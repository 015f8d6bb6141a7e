// TTemplateModule: the analysis of a template, depth by depth. The first
// engine run counts the top level; each later run counts, in one pass, every
// level list of one depth: a list for each parent level, a level for each
// row of the parent's report, filtered to that row.

#include "reports/tasks/TemplateModules.h"

#include <algorithm>
#include <vector>

#include "foundation/support/AdvEncodings.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryViews.h"
#include "reports/engines/ReportActions.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "reports/templates/Templates.h"

namespace {

// The elements breadth first: the root, its children, their children ...
std::vector<TElement*> BreadthFirst(TBranchElement& root) {
  // The vector is both result and queue: the loop reads size() afresh while children are appended,
  // and goes by index because push_back may move the storage. A parent comes before its children.
  std::vector<TElement*> order{&root};
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (auto* branch = AdvCast<TBranchElement>(order[i])) {
      for (int32_t c = 0; c < branch->GetCount(); ++c) order.push_back(branch->GetElement(c));
    }
  }
  return order;
}

}  // namespace

// False only when the catalogue finds the alias and its count is 0. No alias, no catalogue or an
// alias the catalogue does not find all answer true.
bool TTemplateModule::AliasCountsRows(const TElement& element) const {
  if (element.Aliases().empty() || !catalogue_) return true;
  TAliases* alias = catalogue_->FindGroup(element.Aliases());
  return !alias || alias->GetCount() > 0;
}

// Runs the engine over the top level and hands a counted level to WalkElements, which does the
// deeper runs and the writing. The result speaks of the first run alone: a stop during the walk
// still returns true.
bool TTemplateModule::AnalyseAndWalk(TTemplate& template_) {
  TBranchElement& root = template_.Root();
  int32_t depth = 0;
  for (TElement* element : BreadthFirst(root)) {
    if (element->Enabled() && AliasCountsRows(*element)) {
      depth = std::max(depth, element->GetDepth());
    }
  }
  progress_done_ = 0;
  // Each engine run is worth 100, so a deepest counted element at depth 3 gives a total of 300.
  progress_total_ = 100 * depth;

  TRef<TLevel> top = MakeRef<TLevel>();
  std::string caption;
  root.GetCaption(caption);
  top->SetName(caption);
  top->SetShowSummaries(true);
  top->Selects().SetCatalogue(catalogue_);
  top->Selects().AddHitFilters(report_task_->Filters());
  PrepareSummaries(root, *top);
  auto list = MakeRef<TSummaryList>();
  list->Add(AdvLink(top.get()));
  engine_->SetSummaryList(list.get());
  engine_->SetPeriodFilter(&top->Selects().PeriodFilters());
  engine_->SetHitFilters(&report_task_->Filters());
  analysing_ = true;
  SetStatus("Generating report <b>" + EncodeHTML(Title()) + "</b> ...");
  if (progress_) progress_->SetStatus("Generating report...");

  bool result = false;
  try {
    const bool collections = top->GetSummaryCount() > 0;
    const bool ran = collections && RunEngine(engine_.get());
    // All of these must hold: a run that read stores but left the collections empty gives false
    // and the third message below. Without collections the engine is not run. A stop seen here
    // gives false and no message.
    result = ran && !Stopping() && engine_->GetStoreCount() > 0 && top->AnyHasItems();
    if (!Stopping()) {
      if (!collections) {
        Report("There were no drilldowns specified in the template.", 7);
      } else if (ran && engine_->GetStoreCount() == 0) {
        Report("There was no data found in the storages for the specified periods.", 13);
      } else if (ran && !top->AnyHasItems()) {
        Report("The first drilldown did not produce any summaries.", 7);
      }
    }
  } catch (...) {
    Report("Issues prevented the analysis from completing.", 7);
    result = false;
  }
  progress_done_ += 100;
  if (!result) {
    SetStopping(true);
  } else {
    WalkElements(root, *top);
  }
  engine_->SetSummaryList(nullptr);
  top->Selects().Close();
  return result;
}

// Counts the lists gathered for one depth. An exception is reported and turned into a stop, not
// passed on, and a false result ends the walk's loop.
bool TTemplateModule::RunPending(TSummaryList& pending, TLevel& top) {
  engine_->SetSummaryList(&pending);
  engine_->SetPeriodFilter(&top.Selects().PeriodFilters());
  bool ran = false;
  try {
    ran = RunEngine(engine_.get());
  } catch (...) {
    Report("Issues prevented the analysis from completing.", 7);
    SetStopping(true);
  }
  engine_->SetSummaryList(nullptr);
  progress_done_ += 100;
  pending.Clear();
  return ran && !Stopping();
}

// Wraps the top level as one list of one level, so that the root has the same shape as the
// branches below it. The loop then alternates between gathering the child lists of one depth and
// counting them; writing starts after the last depth.
void TTemplateModule::WalkElements(TBranchElement& root, TLevel& top) {
  auto root_levels = MakeRef<TLevels>();
  root_levels->Levels().Add(AdvLink(&top));
  auto root_lists = MakeRef<TSummaryList>();
  root_lists->Add(root_levels.release());
  root.SetLevels(root_lists.release());

  const std::vector<TElement*> order = BreadthFirst(root);
  // The levels live only for this walk, whatever ends it.
  struct TLevelsDrop {
    const std::vector<TElement*>& elements;
    ~TLevelsDrop() {
      for (TElement* element : elements) element->SetLevels(nullptr);
    }
  } drop{order};
  auto pending = MakeRef<TSummaryList>();
  int32_t computed_depth = 0;
  for (TElement* element : order) {
    if (Stopping()) break;
    // The first element of a deeper depth shows that the branches above have gathered their child
    // lists. These must be counted now, because ComputeChildLevels reads their rows next. Two
    // sibling branches with a child branch each thus share one run.
    if (element->GetDepth() > computed_depth && pending->Count() > 0) {
      if (!RunPending(*pending, top)) break;
    }
    computed_depth = std::max(computed_depth, element->GetDepth());
    auto* branch = AdvCast<TBranchElement>(element);
    if (!branch) continue;
    for (int32_t i = 0; i < branch->GetCount(); ++i) {
      if (auto* child = AdvCast<TBranchElement>(branch->GetElement(i))) {
        ComputeChildLevels(*branch, *child, *pending);
      }
    }
  }
  pending->Clear();
  if (!Stopping()) {
    analysing_ = false;
    SetStatus("Writing report <b>" + EncodeHTML(Title()) + "</b> ...");
    if (progress_) progress_->SetStatus("Writing report...");
    progress_done_ = 0;
    progress_total_ = 0;
    for (TElement* element : order) {
      if (AdvCast<TDisplayElement>(element)) ++progress_total_;
    }
    WriteElement(root, top, 0);
  }
}

// Adds to the child one list for each level of the parent, in the order of the parent's lists.
// With parent lists of 2 and 3 levels the child gets 5 lists, and the first level of the second
// list has place 2.
void TTemplateModule::ComputeChildLevels(TBranchElement& parent, TBranchElement& child,
                                         TSummaryList& pending) {
  if (!child.Levels()) child.SetLevels(new TSummaryList());
  if (!parent.Enabled() || !AliasCountsRows(parent) || !parent.Levels()) return;
  // The path from the root down to the parent.
  std::vector<std::string> path;
  for (TElement* up = &parent; up; up = up->Parent()) {
    std::string name;
    up->GetSummaryName(name);
    path.insert(path.begin(), up->Summaries().empty() ? name : up->Summaries());
  }
  // The manager must stand at the parent while the levels are built, since PrepareSummaries asks
  // it for the offered drilldowns. The names are left in reverse order at the end.
  for (const std::string& name : path) drilldown_manager_->EnterByName(name);
  TSummaryList& parent_lists = *parent.Levels();
  auto report = MakeRef<TReport>();
  for (int32_t l = 0; l < parent_lists.Count() && !Stopping(); ++l) {
    auto& parent_list = static_cast<TLevels&>(*parent_lists.Member(l));
    for (int32_t k = 0; k < parent_list.GetCount() && !Stopping(); ++k) {
      TLevel& level = *parent_list.GetLevel(k);
      SetupReport(child, level, *report);
      if (report->HasRows()) {
        AddRowLevels(child, parent_list, level, *report, pending);
      } else {
        // A level without rows still takes a place, because WriteBranch finds lists by position.
        // If the second of three levels is empty, the third keeps place 2.
        child.Levels()->Add(new TLevels());
      }
    }
  }
  for (auto it = path.rbegin(); it != path.rend(); ++it) drilldown_manager_->LeaveByName(*it);
}

void TTemplateModule::AddRowLevels(TBranchElement& child, TLevels& parent_list, TLevel& level,
                                   TReport& report, TSummaryList& pending) {
  auto list = MakeRef<TLevels>();
  // The list carries the selections inherited from above, and each row level adds only its own
  // filter.
  list->Selects().Inherit(parent_list.Selects());
  list->Selects().Inherit(level.Selects());
  TSummaries& summaries = *report.GetSummaries();
  TDrilldown* drilldown = DrilldownsInUse().GetByName(child.Summaries());
  // A row of a plain summary stands for one item: the same summary is no
  // drilldown below it.
  const bool marked = drilldown && !report.Grouped();
  if (drilldown) drilldown_manager_->Enter(drilldown);
  if (marked) drilldown_manager_->Withdraw(drilldown);
  TSummaryView& view = *report.View();
  summaries.BeginMembers();
  try {
    for (int32_t r = 0; r < view.GetCount(); ++r) {
      auto* row = static_cast<TSummary*>(view.GetRow(r));
      TRef<TLevel> row_level = MakeRef<TLevel>();
      row_level->SetName(row->GetName());
      row_level->SetShowSummaries(true);
      // The collections are those the child's own children and overview need, chosen from what the
      // manager offers after the Enter and Withdraw above.
      PrepareSummaries(child, *row_level);
      row_level->SetProtocolMask(summaries.Class().ProtocolMask());
      TSummaryList& entries = row_level->Selected();
      if (report.Grouped()) {
        summaries.GetMembers(entries, *row);
      } else {
        entries.Add(AdvLink(row));
      }
      row_level->Selects().SetCatalogue(catalogue_);
      TRef<TFilter> filter = report.Grouped() ? summaries.Filter(entries) : summaries.Filter(*row);
      if (filter) row_level->Selects().Add(*filter);
      list->Levels().Add(row_level.release());
    }
  } catch (...) {
    summaries.EndMembers();
    throw;
  }
  summaries.EndMembers();
  if (marked) drilldown_manager_->Include(drilldown);
  if (drilldown) drilldown_manager_->Leave(drilldown);
  // The list has two holders: pending for the run, and the child for the writing after it. The
  // link has to be taken first, as release() empties the reference.
  pending.Add(AdvLink(list.get()));
  child.Levels()->Add(list.release());
}

// Gathers names from the overview, visible or not, and from the enabled children, then creates one
// collection per offered name. A name that is not offered is skipped, and so is a repeat: an
// overview key and a child with the same name share one collection.
void TTemplateModule::PrepareSummaries(TBranchElement& branch, TLevel& level) {
  std::vector<std::string> names;
  const TOverviewSelects& overview = branch.Overview().Summaries();
  for (int32_t i = 0; i < overview.Count(); ++i) names.push_back(overview.GetKey(i));
  for (int32_t i = 0; i < branch.GetCount(); ++i) {
    TElement* child = branch.GetElement(i);
    if (child->Enabled() && !child->Summaries().empty()) names.push_back(child->Summaries());
  }
  const TDrilldowns& offered = drilldown_manager_->Offered();
  for (const std::string& name : names) {
    const int32_t index = offered.IndexOfName(name);
    if (index < 0 || level.IndexOfName(name) >= 0) continue;
    TRef<TSummaries> collection = offered.GetDrilldown(index)->CreateSummaries();
    if (collection) level.AddSummaries(*collection);
  }
}

// Drops the collections that no child after child_index names, once that child is written. With
// children naming A, B and A, the first call keeps both, the second drops B and the third drops A.
void TTemplateModule::PruneLevel(TBranchElement& branch, int32_t child_index, TLevel& level) {
  // Counting down keeps the remaining indexes valid while entries are deleted.
  for (int32_t i = level.GetSummaryCount() - 1; i >= 0; --i) {
    const std::string name(level.GetSummary(i)->Class().DefaultName());
    bool needed = false;
    if (branch.Enabled()) {
      for (int32_t c = child_index + 1; c < branch.GetCount() && !needed; ++c) {
        needed = AsciiEqualsIgnoreCase(branch.GetElement(c)->Summaries(), name);
      }
    }
    if (!needed) level.DeleteSummaries(i);
  }
}

// Fills the report for one element from one level, clearing it first because callers reuse it. An
// element without Summaries leaves it cleared, and a level that lacks the collection leaves it
// without summaries. During a stop Process is skipped.
void TTemplateModule::SetupReport(TElement& element, TLevel& level, TReport& report) {
  report.Clear();
  if (element.Summaries().empty()) return;
  report.SetMetrics(metrics_);
  report.SetDrilldowns(&DrilldownsInUse());
  report.SetCatalogue(catalogue_);
  report.Selection().Assign(&element.Selection());
  if (TSummaries* summaries = level.GetSummariesByName(element.Summaries())) {
    summaries->SetQualifier(element.Aliases());
    report.SetSummaries(AdvLink(summaries));
  }
  report.SetAliases(element.Aliases());
  report.SetSortColumn(element.SortColumn());
  report.SetSortDirection(element.SortDirection());
  report.SetExcludeUngrouped(false);
  if (!Stopping()) report.Process();
}
