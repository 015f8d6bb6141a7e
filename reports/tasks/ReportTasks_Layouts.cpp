// The report tasks at work: the simple and session layouts built into a
// template, the parameters found and applied, and the paths of parameters
// that older files stored without one.

#include "reports/tasks/ReportTasks.h"

#include <vector>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Selections.h"
#include "model/summaries/Summaries.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "reports/templates/Templates.h"

namespace {

// The element a path leads to from the root; none when an index on the way
// is not a child's or passes through a display.
TElement* ElementAtPath(TBranchElement& root, const TAdvIntegers* path) {
  if (!path) return nullptr;
  TElement* element = &root;
  // Paths run from the element up to the root, so they are followed from the end: [0, 1] takes the
  // root's child 1 and then that one's child 0. An empty path gives the root itself.
  for (int32_t i = path->Count() - 1; i >= 0; --i) {
    auto* branch = AdvCast<TBranchElement>(element);
    const int32_t index = path->GetInteger(i);
    // Null means the path asks for a child of something that is not a branch, or for an index the
    // branch does not have.
    if (!branch || !branch->ValidIndex(index)) return nullptr;
    element = branch->GetElement(index);
  }
  return element;
}

bool ElementIsAtPath(const TElement& element, const TAdvIntegers* path) {
  // A parameter without a path matches no element, not even the root, whose own path is empty but
  // present.
  if (!path) return false;
  auto own = MakeRef<TAdvIntegers>();
  ElementPath(element, *own);
  if (own->Count() != path->Count()) return false;
  for (int32_t i = 0; i < own->Count(); ++i) {
    if (own->GetInteger(i) != path->GetInteger(i)) return false;
  }
  return true;
}

// The element is of exactly the class the parameter's ElementType names.
bool OfElementType(const TElement& element, uint8_t element_type) {
  // The class infos are compared by address, so a derived class does not match, whereas AdvCast is
  // used elsewhere to accept one. An ElementType other than 0 or 1 matches nothing.
  if (element_type == 0) return &element.ClassType() == &TBranchElement::ClassInfo();
  if (element_type == 1) return &element.ClassType() == &TDisplayElement::ClassInfo();
  return false;
}

std::string ElementCaptionText(const TElement& element) {
  std::string caption;
  element.GetCaption(caption);
  return caption;
}

struct TLayoutPair {
  std::string summaries;
  std::string alias;
};

}  // namespace

void ElementPath(const TElement& element, TAdvIntegers& path) {
  path.Clear();
  // Climbs until an element has no parent. The first child of the root's second child gives [0,
  // 1]: its own index first, then its parent's.
  for (const TElement* step = &element; step->Parent(); step = step->Parent()) {
    path.Add(step->Parent()->IndexOf(step));
  }
}

// --- TSimpleReport -------------------------------------------------------------------

void TSimpleReport::ApplyToTemplate(TTemplate& template_) const {
  TBranchElement& root = template_.Root();
  root.Clear();
  template_.SetDescription("");
  std::vector<TLayoutPair> pairs;
  for (int i = 0; i < 4; ++i) {
    // Hidden or unnamed levels are left out altogether, so the levels after them move up. Showing
    // levels 1 and 3 gives two pairs, nested directly.
    if (!ShowLevel[i] || Level[i].empty()) continue;
    pairs.push_back({Level[i], Alias[i]});
    root.Overview().Summaries().Add(Level[i], Alias[i]);
  }
  TBranchElement* current = &root;
  // Each round adds a display and, except for the last pair, a branch that becomes the parent for
  // the next round. Users, Sites and Days give the root a Users display and a Users branch; that
  // branch holds a Sites display and a Sites branch, which holds the Days display.
  for (std::size_t j = 0; j < pairs.size(); ++j) {
    const bool last = j + 1 == pairs.size();
    TRef<TBranchElement> branch;
    if (!last) {
      branch = MakeRef<TBranchElement>();
      branch->SetSummaries(pairs[j].summaries);
      branch->SetAliases(pairs[j].alias);
      branch->SetSortColumn(RankColumn);
      branch->SetSortDirection(-1);
      // A branch's overview lists only the pairs below it, while the root's overview lists them
      // all.
      for (std::size_t k = j + 1; k < pairs.size(); ++k) {
        branch->Overview().Summaries().Add(pairs[k].summaries, pairs[k].alias);
      }
    }
    auto display = MakeRef<TDisplayElement>();
    display->SetName((pairs[j].alias.empty() ? pairs[j].summaries : pairs[j].alias) + " Overview");
    display->SetSummaries(pairs[j].summaries);
    display->SetAliases(pairs[j].alias);
    display->SetSortColumn(RankColumn);
    display->SetSortDirection(-1);
    display->Selection().SelectTop(5);
    display->Selection().SetColumn(RankColumn);
    // Taken before release() empties the local reference; the selection lives on in the display,
    // which now belongs to the tree.
    TSelection& shared = display->Selection();
    // The display goes in before the branch, so in every parent the display is child 0 and the
    // branch child 1. Load depends on these positions when it rebuilds paths.
    current->Add(display.release());
    if (branch) {
      // Display and branch use one selection, so the items shown in the overview are also the ones
      // drilled into.
      branch->ShareSelection(shared);
      TBranchElement* next = branch.get();
      current->Add(branch.release());
      current = next;
    }
  }
}

// --- TReportParam ---------------------------------------------------------------------

TRef<TReportParam> TReportParam::CreateFromElement(const TElement& element) {
  auto param = MakeRef<TReportParam>();
  param->LoadFromElement(element, true);
  return param;
}

void TReportParam::LoadFromElement(const TElement& element, bool with_selection) {
  if (!Path) Path = MakeRef<TAdvIntegers>();
  ElementPath(element, *Path);
  NeedsPath = false;
  // An element that names no summaries changes only the path and perhaps the element type; the
  // other values stay as they were.
  if (!element.Summaries().empty()) {
    Title = ElementCaptionText(element);
    Summaries = element.Summaries();
    Aliases = element.Aliases();
    Aliased = element.IsAliased();
    // Columns below 2 are raised to 2: a sort column of 1 becomes 2, and 4 stays 4.
    RankBy = element.SortColumn() < 2 ? 2 : element.SortColumn();
    Direction = element.SortDirection();
    Level = element.GetDepth();
    if (with_selection) Selection().Assign(&element.Selection());
  }
  // Only the exact classes set the type; for an element of another class the previous value stays.
  if (&element.ClassType() == &TBranchElement::ClassInfo()) ElementType = 0;
  if (&element.ClassType() == &TDisplayElement::ClassInfo()) ElementType = 1;
}

bool TReportParam::MatchesBranch(const TElement& element) const {
  // The place alone is not enough, since an edited template can hold a different element there, so
  // the content is compared too.
  return ElementIsAtPath(element, Path.get()) && ElementCaptionText(element) == Title &&
         element.Summaries() == Summaries && element.Aliases() == Aliases &&
         element.IsAliased() == Aliased && element.SortColumn() == RankBy &&
         OfElementType(element, ElementType);
}

bool TReportParam::MatchesDisplay(const TElement& element) const {
  return ElementIsAtPath(element, Path.get()) && ElementCaptionText(element) == Title &&
         element.Summaries() == Summaries && OfElementType(element, ElementType);
}

void TReportParam::ApplyTo(TTemplate& template_) const {
  TElement* element = ElementAtPath(template_.Root(), Path.get());
  // Raised before anything is assigned, so this parameter has changed nothing in the template.
  // Parameters applied earlier keep their effect.
  if (!element) {
    Error("ApplyTo", "The template has no element for the parameter '" + Title + "'");
  }
  std::vector<TElement*> targets{element};
  TBranchElement* parent = element->Parent();
  // In a simple or session layout the display and the branch of a pair are siblings with the same
  // summaries, and they must be sorted alike. The root has no parent and so no siblings.
  if ((ReportType == 1 || ReportType == 2) && parent) {
    for (int32_t i = 0; i < parent->GetCount(); ++i) {
      TElement* sibling = parent->GetElement(i);
      if (sibling != element && sibling->Summaries() == element->Summaries()) {
        targets.push_back(sibling);
      }
    }
  }
  for (TElement* target : targets) {
    target->Selection().Assign(&Selection());
    // The sort is set on each target, because the siblings share a selection but not their sort
    // settings.
    target->SetSortColumn(RankBy);
    target->SetSortDirection(Direction);
    if (auto* display = AdvCast<TDisplayElement>(target)) {
      // The chart needs a column of at least 2, while the sort above takes RankBy unchanged: a
      // RankBy of 0 sorts by 0 and charts 2.
      display->Chart().Versus = RankBy < 2 ? 2 : RankBy;
    }
  }
}

// --- TReportParams --------------------------------------------------------------------

void TReportParams::ApplyTo(TTemplate& template_, TDrilldowns& drilldowns, TCatalogue* catalogue,
                            const TMetrics* metrics) const {
  for (int32_t i = 0; i < Count(); ++i) {
    TReportParam& param = *GetParam(i);
    // The list's type overrides what each parameter had stored, since the parameter's own ApplyTo
    // reads it to decide about siblings.
    param.ReportType = ReportType;
    param.ApplyTo(template_);
  }
  // Runs after all parameters have been applied. Each element is tried with an empty collection,
  // so an unknown summary name is reported here by name.
  ForEachElement(template_.Root(), [&](TElement& element) {
    if (element.Summaries().empty()) return;
    TRef<TSummaries> empty = drilldowns.CreateByName(element.Summaries());
    if (!empty) Error("ApplyTo", "Summaries '" + element.Summaries() + "' not registered");
    auto report = MakeRef<TReport>();
    report->SetDrilldowns(&drilldowns);
    report->SetCatalogue(catalogue);
    report->SetMetrics(metrics);
    if (element.IsAliased()) report->SetAliases(element.Aliases());
    // release() hands the collection over to the report, which lives only for this step.
    report->SetSummaries(empty.release());
    report->Process();
  });
}

TReportParam* TReportParams::FindFor(const TElement& element, int32_t mode) const {
  for (int32_t i = 0; i < Count(); ++i) {
    TReportParam* param = GetParam(i);
    // Any mode other than 0 compares as a display. When several parameters match, the first in the
    // list is returned.
    if (mode == 0 ? param->MatchesBranch(element) : param->MatchesDisplay(element)) return param;
  }
  return nullptr;
}

// --- TReportTask ----------------------------------------------------------------------

void TReportTask::SetReportType(uint8_t type) {
  ReportType = type;
  // The list keeps its own copy of the type and passes it on to the parameters when they are
  // applied, so both have to change together.
  params_->ReportType = type;
}

void TReportTask::PrepareTemplate() {
  if (ReportType != 1 && ReportType != 2) return;
  const TSimpleReport& layout = ReportType == 1 ? *simple_ : *session_;
  // The layout replaces the whole content of the template, so the visibility and chart options
  // below must be set after it.
  layout.ApplyToTemplate(*template_);
  TBranchElement& root = template_->Root();
  ForEachElement(root, [&](TElement& element) {
    auto* branch = AdvCast<TBranchElement>(&element);
    if (!branch) return;
    branch->Overview().SetVisible(branch == &root ? OrgOverview : DrillOverview);
    // Only direct children are handled, but the walk reaches every branch, so displays at each
    // depth get the chart options.
    for (int32_t i = 0; i < branch->GetCount(); ++i) {
      if (auto* display = AdvCast<TDisplayElement>(branch->GetElement(i))) {
        display->Chart().Assign(chart_.get());
      }
    }
  });
}

void TReportTask::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  ParamsNeedPaths = false;
  for (int32_t i = 0; i < params_->Count(); ++i) {
    if (params_->GetParam(i)->NeedsPath) ParamsNeedPaths = true;
  }
  // A template report has no fixed layout from which to derive paths. Its parameters stay without
  // one, and ParamsNeedPaths remains true to tell the callers.
  if (!ParamsNeedPaths || (ReportType != 1 && ReportType != 2)) return;
  const TSimpleReport& layout = ReportType == 1 ? *simple_ : *session_;
  int32_t used = 0;
  // Gives the next parameter in the list its path: an optional leading index, then a number of
  // ones. A negative leading index is left out.
  auto next_path = [&](int32_t leading, int32_t ones) {
    if (used >= params_->Count()) Error("Load", "Not enough parameters");
    TReportParam& param = *params_->GetParam(used++);
    param.Path = MakeRef<TAdvIntegers>();
    if (leading >= 0) param.Path->Add(leading);
    for (int32_t k = 0; k < ones; ++k) param.Path->Add(1);
    param.NeedsPath = false;
  };
  // The places ApplyToTemplate gives the layout's pairs (the shown levels
  // with a summary): the branch of each pair but the last at [1], [1, 1],
  // ..., then the last display. Counting the pairs rather than the level
  // numbers keeps the paths true when a level between is hidden.
  int32_t pairs = 0;
  for (int level = 0; level < 4; ++level) {
    if (layout.ShowLevel[level] && !layout.Level[level].empty()) ++pairs;
  }
  // Three pairs give [1] and [1, 1] for the branches; two parameters are then used, so the last
  // display gets [0, 1, 1]. A single pair skips the loop and gives [0].
  for (int32_t branch = 1; branch < pairs; ++branch) next_path(-1, branch);
  next_path(0, used);
}

int32_t TReportTasks::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  return StringCompareInsensitive(static_cast<const TReportTask*>(a)->TemplateName,
                                  static_cast<const TReportTask*>(b)->TemplateName);
}

bool TReportTasks::GetLastParamsFlag() const {
  // The count is tested first, so an empty list never asks for the task at index -1.
  return Count() > 0 && GetTask(Count() - 1)->ParamsNeedPaths;
}
