/*
 * Holds the decisions behind the report wizard's pages, apart from any widgets. The page functions
 * work out the next or previous page from the values passed in, so the caller carries the
 * parameter index and the choices made. BuildReportParameters walks the template's tree and makes
 * the parameters whose count steers that flow. For a parameter limited to certain names,
 * SpecificCandidates gathers the names, TSpecificItems::Load merges them with the saved selection,
 * and Store writes the ticked ones back. The remaining functions turn comparison and session
 * choices into report levels and word the closing summary.
 */
#include "views/reports/TemplateWizardRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/modules/AliasesModules.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Selections.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "reports/tasks/ReportTasks.h"
#include "views/reports/ExportWizardRules.h"
#include "views/templates/ElementRules.h"

namespace {

constexpr int32_t kReportChartItemsDefault = 25;
// Looked up by level with an exact, case-sensitive match in DefaultComparisonLevelEntry.
constexpr const char* kReportWizardDefaultLevels[kComparisonLevels] = {"Departments", "Users",
                                                                     "Profiles", "Sites"};

bool ReportWizardSameName(std::string_view a, std::string_view b) {
  return AsciiEqualsIgnoreCase(a, b);
}

// An empty prefix is refused because it would begin any caption, and RankByForCaption would then
// settle on the last column.
bool ReportWizardCaptionBegins(std::string_view text, std::string_view prefix) {
  return !prefix.empty() && text.size() >= prefix.size() &&
         AsciiEqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// The text between its first and last digit; empty when it has none.
std::string_view ReportWizardDigitsCore(std::string_view text) {
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto first = std::find_if(text.begin(), text.end(), is_digit);
  if (first == text.end()) return {};
  // The base of the reverse iterator lies one past the last digit, so the difference is the
  // length. "Show 25 items" gives "25", but "5 to 10" comes back whole, for
  // ReportWizardWholeNumber to refuse.
  const auto last = std::find_if(text.rbegin(), text.rend(), is_digit).base();
  return text.substr(static_cast<std::size_t>(first - text.begin()),
                     static_cast<std::size_t>(last - first));
}

// The number must fill the text, and one too large for int32_t is refused. Use `value` only on
// true: "5 to 10" leaves 5 in it and still returns false.
bool ReportWizardWholeNumber(std::string_view digits, int32_t& value) {
  if (digits.empty()) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size();
}

// Visits each element before its own children and descends through nested branches. The branch it
// starts from is not visited.
void ReportWizardWalkChildren(TBranchElement& branch, const std::function<void(TElement&)>& visit) {
  for (int32_t i = 0; i < branch.GetCount(); ++i) {
    TElement& child = *branch.GetElement(i);
    visit(child);
    if (auto* inner = AdvCast<TBranchElement>(&child)) ReportWizardWalkChildren(*inner, visit);
  }
}

bool ReportWizardIsDrilldown(const TElement& element) {
  return AdvCast<const TBranchElement>(&element) != nullptr;
}

bool ReportWizardIsDetail(const TElement& element) {
  return AdvCast<const TDisplayElement>(&element) != nullptr;
}

// In a template report the two review flags decide which kinds of element the user is asked about.
// In the other types each drilldown gets a parameter, and a detail gets one only as the single
// child of its parent.
bool ReportWizardTakesParameter(const TElement& element, const TParameterSources& sources) {
  if (sources.report_type == kTemplateReport) {
    return (ReportWizardIsDetail(element) && sources.review_details) ||
           (ReportWizardIsDrilldown(element) && sources.review_drilldowns);
  }
  if (ReportWizardIsDrilldown(element)) return true;
  return ReportWizardIsDetail(element) && element.Parent() && element.Parent()->GetCount() == 1;
}

std::vector<std::string> ReportWizardAliasNames(const TAliases& group) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < group.GetCount(); ++i) names.push_back(group.GetAlias(i)->Name());
  return names;
}

// The analysis' items of the group's summary that no alias of the group
// names, each mapped through the group it is layered on first.
std::vector<std::string> ReportWizardUnnamedItems(TGroupAliases& group, TCatalogue& catalogue,
                                           const std::vector<std::string>& items) {
  std::vector<std::string> found;
  TRef<TGroupAccess> access = MakeRef<TGroupAccess>();
  access->SetChained(true);
  access->SetCatalogue(&catalogue);
  access->SetFile(&group);
  access->Open();
  std::string mapped;
  for (const std::string& item : items) {
    access->Map(item, false, mapped);
    // Both tests are needed: an item that maps to itself may still be the name of an alias. If "a"
    // maps to "Sales" it is dropped; "b" is kept when it maps to "b" and no alias is called "b".
    if (mapped == item && !group.ExistsByName(item)) found.push_back(item);
  }
  access->Close();
  return found;
}

}  // namespace

// --- Page flow ------------------------------------------------------------------------

TReportWizardPage PageAfterReportStorages(bool any_selected, uint8_t report_type) {
  // Nothing can be reported without a storage, so the wizard stays whatever the type.
  if (!any_selected) return TReportWizardPage::Stay;
  switch (report_type) {
    case kComparisonReport:
      return TReportWizardPage::Simple;
    case kSessionReport:
      return TReportWizardPage::Session;
    default:
      return TReportWizardPage::Template;
  }
}

TReportWizardPage PageAfterTemplate(bool review_criteria) {
  return review_criteria ? TReportWizardPage::TemplateOptions : TReportWizardPage::Selection;
}

TReportWizardPage PageBeforeProperties(uint8_t report_type) {
  return report_type == kSessionReport ? TReportWizardPage::Session : TReportWizardPage::Simple;
}

TReportWizardPage PageAfterParameters(int32_t parameter_count) {
  // Without parameters the filters follow for every type (going on to
  // "Report Properties" from that page would leave the user on it).
  return parameter_count > 0 ? TReportWizardPage::SelectParam : TReportWizardPage::Selection;
}

TReportWizardPage PageBeforeParameters(uint8_t report_type) {
  return report_type == kTemplateReport ? TReportWizardPage::TemplateOptions
                                        : TReportWizardPage::Properties;
}

TReportWizardPage PageBeforeSelection(uint8_t report_type, bool review_criteria,
                                      int32_t parameter_count, bool last_chose_names) {
  // Without the review the options and parameter pages were skipped, so the parameter count does
  // not matter here.
  if (report_type == kTemplateReport && !review_criteria) return TReportWizardPage::Template;
  if (parameter_count <= 0) {
    return report_type == kTemplateReport ? TReportWizardPage::Template
                                          : TReportWizardPage::Properties;
  }
  // Going back enters the parameters at their end, on the names page if the last one had specific
  // names chosen.
  return last_chose_names ? TReportWizardPage::SelectSpecific : TReportWizardPage::SelectParam;
}

// `index` counts from 0, and the names page belongs to the same parameter. With two parameters and
// names chosen for the first, the steps are SelectSpecific 0, SelectParam 1 and, if no names are
// chosen there, Selection.
TParamStep StepAfterParam(int32_t index, int32_t count, bool chose_names) {
  if (chose_names) return {TReportWizardPage::SelectSpecific, index};
  return StepAfterSpecific(index, count);
}

TParamStep StepAfterSpecific(int32_t index, int32_t count) {
  // Compares the next index with the count, so a count of 0 also ends at the filters.
  if (index + 1 >= count) return {TReportWizardPage::Selection, index};
  return {TReportWizardPage::SelectParam, index + 1};
}

TParamStep StepBeforeParam(int32_t index, uint8_t report_type, bool previous_chose_names) {
  // The index -1 says that the step leaves the parameters altogether.
  if (index <= 0) return {PageBeforeParameters(report_type), -1};
  // `previous_chose_names` is about the parameter at index - 1, the one being returned to.
  return {previous_chose_names ? TReportWizardPage::SelectSpecific : TReportWizardPage::SelectParam,
          index - 1};
}

// --- Chart items ----------------------------------------------------------------------

int32_t ReportChartItems(std::string_view text) {
  int32_t value = 0;
  // "Show 15" gives 15; text without a number, with two numbers or with one too large gives 25.
  return ReportWizardWholeNumber(ReportWizardDigitsCore(text), value) ? value : kReportChartItemsDefault;
}

std::string ReportChartItemsText(std::string_view text) {
  int32_t value = 0;
  const std::string_view digits = ReportWizardDigitsCore(text);
  // Text that holds no single number is returned as typed. Otherwise the digits are reused rather
  // than the value: "15 rows" becomes "Show 15" and "010" becomes "Show 010".
  if (!ReportWizardWholeNumber(digits, value)) return std::string(text);
  return "Show " + std::string(digits);
}

const std::vector<std::string>& ReportChartItemEntries() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const std::vector<std::string> entries = {"Show 5", "Show 10", "Show 15", "Show 25"};
  return entries;
}

const std::vector<std::string>& ReportChartTypeNames() {
  static const std::vector<std::string> names = {"Vertical Bars", "Horizontal Bars", "Pie Chart"};
  return names;
}

// --- Comparison report ----------------------------------------------------------------

std::vector<std::string> ComparisonLevelCandidates(const TDrilldowns& drilldowns,
                                                    const std::vector<std::string>& higher) {
  TRef<TDrilldownManager> manager = MakeRef<TDrilldownManager>();
  for (int32_t i = 0; i < drilldowns.Count(); ++i) {
    manager->Catalogue().Add(AdvLink(drilldowns.GetDrilldown(i)));
  }
  // The manager starts afresh on the filled catalogue and then enters the higher levels in their
  // order, so that what it offers afterwards is what may stand below them.
  manager->Reset();
  for (const std::string& chosen : higher) manager->EnterByName(chosen);
  std::vector<std::string> names;
  for (int32_t i = 0; i < drilldowns.Count(); ++i) {
    const std::string name = drilldowns.GetDrilldown(i)->GetName();
    const bool taken = std::any_of(higher.begin(), higher.end(), [&](const std::string& chosen) {
      return ReportWizardSameName(chosen, name);
    });
    // A drilldown must still be offered and not be chosen above, compared without regard to case.
    // The names keep the order of `drilldowns`.
    if (!taken && manager->Offered().ExistsName(name)) names.push_back(name);
  }
  return names;
}

// Gives a position in `candidates`, or -1 when there are none. For level 1 with "Sites" and
// "Users" it gives 1, the usual "Users"; if the usual name is absent, or the level is out of
// range, the first entry is taken.
int32_t DefaultComparisonLevelEntry(int32_t level, const std::vector<std::string>& candidates) {
  if (candidates.empty()) return -1;
  if (level >= 0 && level < kComparisonLevels) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i] == kReportWizardDefaultLevels[level]) return static_cast<int32_t>(i);
    }
  }
  return 0;
}

std::vector<std::string> ComparisonAliasChoices(const TCatalogue* catalogue,
                                                std::string_view drilldown) {
  // Comes first and is always present, so the list is never empty.
  std::vector<std::string> choices = {kNoAliases};
  for (std::string& group : AliasGroupsFor(catalogue, drilldown)) {
    choices.push_back(std::move(group));
  }
  return choices;
}

std::string ComparisonAliasChoice(const std::vector<std::string>& choices,
                                  std::string_view previous, std::string_view drilldown) {
  const auto offered = [&choices](std::string_view name) {
    return !name.empty() && std::find(choices.begin(), choices.end(), name) != choices.end();
  };
  // The earlier choice wins if it is still offered, then the drilldown's usual group, then no
  // aliases. Names must match exactly, and an empty one never counts as offered.
  if (offered(previous)) return std::string(previous);
  const std::string usual = TAliasesModule::CatalogueForSummary(drilldown);
  if (offered(usual)) return usual;
  return kNoAliases;
}

void SaveComparisonLayout(const TComparisonLayout& layout, TSimpleReport& report) {
  for (int32_t i = 0; i < kComparisonLevels; ++i) {
    report.ShowLevel[i] = layout.show[i];
    report.Level[i] = layout.level[i];
    // The entry for no aliases is wording for the user; the report stores an empty name instead.
    report.Alias[i] = layout.alias[i] == kNoAliases ? std::string() : layout.alias[i];
  }
}

// Works on its own copy and keeps the shown levels unbroken from the top. Clearing level 1 of
// three shown levels leaves just level 0, and ticking level 2 while level 1 is off changes
// nothing. Ticking level 1 again does not bring level 2 back.
TComparisonLayout TickComparisonLevel(TComparisonLayout layout, int32_t level, bool ticked) {
  if (level < 0 || level >= kComparisonLevels) return layout;
  if (ticked && level > 0 && !layout.show[level - 1]) return layout;
  layout.show[level] = ticked;
  if (!ticked) {
    for (int32_t below = level + 1; below < kComparisonLevels; ++below) layout.show[below] = false;
  }
  return layout;
}

// --- Session report -------------------------------------------------------------------

std::string SaveSessionLayout(const TSessionChoice& choice, TSimpleReport& report) {
  std::vector<std::string> levels;
  // Each session type has its own departments flag, and the other type's flag is ignored.
  if (choice.site_session ? choice.site_departments : choice.user_departments) {
    levels.emplace_back("Departments");
  }
  levels.emplace_back("Users");
  // The order is the nesting: a site session puts sites above sessions, a user session puts them
  // below and only on request.
  if (choice.site_session) {
    levels.emplace_back("Sites");
    levels.emplace_back("Sessions");
  } else {
    levels.emplace_back("Sessions");
    if (choice.show_sites) levels.emplace_back("Sites");
  }
  // Writes the unused levels too, so that nothing of an earlier layout remains. A user session
  // without departments or sites gives "Users", "Sessions" and blank, hidden levels after them.
  for (int32_t i = 0; i < kComparisonLevels; ++i) {
    const bool shown = static_cast<std::size_t>(i) < levels.size();
    report.ShowLevel[i] = shown;
    report.Level[i] = shown ? levels[static_cast<std::size_t>(i)] : std::string();
    report.Alias[i] = shown ? TAliasesModule::CatalogueForSummary(report.Level[i]) : std::string();
  }
  return choice.site_session ? "Site Session Report" : "User Session Report";
}

// Reads back what SaveSessionLayout wrote. Only 1 means a site session; any other type is read as
// a user session.
TSessionChoice LoadSessionChoice(const TSimpleReport& report, uint8_t session_type) {
  TSessionChoice choice;
  choice.site_session = session_type == 1;
  // Departments are only ever saved as the top level, so looking at the first one is enough.
  const bool grouped = report.Level[0] == "Departments";
  if (choice.site_session) {
    choice.site_departments = grouped;
    return choice;
  }
  choice.user_departments = grouped;
  choice.show_sites = std::any_of(std::begin(report.Level), std::end(report.Level),
                                  [](const std::string& level) { return level == "Sites"; });
  return choice;
}

// --- Parameters -----------------------------------------------------------------------

int32_t RankByForCaption(const std::vector<std::string>& captions, std::string_view sort_caption) {
  // Searches from the end, so the last match wins: for "Name", "Total", "Size", "Size (MB)" the
  // caption "size" gives 3, not 2. Columns 0 and 1 are never tested, and 1 is the answer when
  // nothing matches. The cast comes before the subtraction, so an empty list starts at -1 instead
  // of wrapping round.
  for (auto i = static_cast<int32_t>(captions.size()) - 1; i >= 2; --i) {
    if (ReportWizardCaptionBegins(captions[static_cast<std::size_t>(i)], sort_caption)) return i;
  }
  return 1;
}

// `elements` and `target` are filled together in walk order, one entry each per accepted element.
// The pointers lead into the tree of `template_` and are good only while that tree is unchanged.
void BuildReportParameters(TTemplate& template_, const TParameterSources& sources,
                           const TReportParams& source, TReportParams& target,
                           std::vector<TElement*>& elements) {
  // `source` may be a copy of `target`'s own items: copy before emptying.
  TRef<TReportParams> kept = MakeRef<TReportParams>();
  kept->Assign(&source);
  target.Clear();
  elements.clear();
  ReportWizardWalkChildren(template_.Root(), [&](TElement& element) {
    if (!ReportWizardTakesParameter(element, sources)) return;
    elements.push_back(&element);
    TRef<TReportParam> param = MakeRef<TReportParam>();
    // A parameter set up earlier for the same element keeps its choices when the list is rebuilt;
    // the others start from the element's own settings.
    if (const TReportParam* found = kept->FindFor(element, ReportWizardIsDetail(element) ? 1 : 0)) {
      param->Assign(found);
    } else {
      param->LoadFromElement(element, true);
      // Template reports keep the ranking loaded from the element. For the other types it is found
      // by caption; if the column source is not set, the captions are empty and the rank is 1.
      if (sources.report_type != kTemplateReport) {
        const std::vector<std::string> captions =
            sources.columns ? sources.columns(element) : std::vector<std::string>();
        const std::string caption =
            sources.sort_caption ? sources.sort_caption(element.Summaries()) : std::string();
        param->SetRankBy(RankByForCaption(captions, caption));
      }
    }
    // Set for both branches, as a parameter taken over may come from another report type.
    param->ReportType = sources.report_type;
    target.Add(param.release());
  });
}

// --- Select Specific ------------------------------------------------------------------

std::vector<std::string> SpecificCandidates(const TReportParam& param,
                                            const TSpecificSources& sources) {
  // Profiles that are not aliased have a source of their own, so they work without a catalogue.
  if (!param.Aliased && param.Summaries == "Profiles") {
    return sources.profiles ? ReportWizardAliasNames(*sources.profiles) : std::vector<std::string>();
  }
  if (!sources.catalogue) return {};
  // Departments that are not aliased use the group of that name; anything else uses the
  // parameter's own group, and an empty group name yields no candidates.
  const std::string group_name =
      !param.Aliased && param.Summaries == "Departments" ? std::string("Departments")
                                                         : param.Aliases;
  TAliases* group = group_name.empty() ? nullptr : sources.catalogue->FindGroup(group_name);
  if (!group) return {};
  std::vector<std::string> names = ReportWizardAliasNames(*group);
  // A group with a name for unknown items offers that one name for whatever its aliases miss.
  // Without it, the unmatched items are offered one by one, provided their source is set.
  if (!group->Unknown().empty()) {
    names.push_back(group->Unknown());
  } else if (auto* grouped = AdvCast<TGroupAliases>(group); grouped && sources.level_items) {
    for (std::string& item :
         ReportWizardUnnamedItems(*grouped, *sources.catalogue, sources.level_items(param.Summaries))) {
      names.push_back(std::move(item));
    }
  }
  return names;
}

// Candidates go in unticked, then the saved names ticked. With candidates "A" and "B" and saved
// "b" and "C", the list holds "A" off, "B" on and "C" on: a saved name that is no longer a
// candidate is kept, and a known one keeps the candidate's spelling.
void TSpecificItems::Load(const TReportParam& param, const std::vector<std::string>& candidates) {
  items_.clear();
  for (const std::string& name : candidates) Insert(name, false);
  const TSelection& selection = param.Selection();
  const TAdvStrings& chosen =
      selection.Style() == TSelectionStyle::Matched ? selection.Filters() : selection.Names();
  for (int32_t i = 0; i < chosen.Count(); ++i) Insert(chosen.GetString(i), true);
  Sort();
}

void TSpecificItems::Store(TReportParam& param, bool wildcards) const {
  TSelection& selection = param.Selection();
  // Both lists are emptied, so switching between names and wildcards leaves nothing behind in the
  // other one.
  selection.Names().Clear();
  selection.Filters().Clear();
  selection.SetStyle(wildcards ? TSelectionStyle::Matched : TSelectionStyle::Selected);
  TAdvStrings& into = wildcards ? selection.Filters() : selection.Names();
  for (const TItem& item : items_) {
    // Unticked rows are not stored; a name typed in by hand and then cleared is gone at the next
    // Load unless it is a candidate.
    if (item.ticked) into.Add(item.name);
  }
}

int32_t TSpecificItems::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (ReportWizardSameName(items_[i].name, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TSpecificItems::TickedCount() const {
  return static_cast<int32_t>(
      std::count_if(items_.begin(), items_.end(), [](const TItem& item) { return item.ticked; }));
}

void TSpecificItems::Insert(std::string_view name, bool ticked) {
  if (name.empty()) return;
  const int32_t present = IndexOf(name);
  if (present >= 0) {
    // A duplicate can tick the row but never clear it.
    items_[static_cast<std::size_t>(present)].ticked |= ticked;
    return;
  }
  items_.push_back({std::string(name), ticked});
}

void TSpecificItems::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [this](const TItem& a, const TItem& b) {
    const int order = StringCompareInsensitive(a.name, b.name);
    // Each direction has its own strict comparison. Negating one would call equal names ordered,
    // which std::stable_sort does not allow.
    return ascending_ ? order < 0 : order > 0;
  });
}

// A new name arrives ticked. False means the name was empty or already listed in any case, and
// nothing changed.
bool TSpecificItems::Add(std::string_view name) {
  if (name.empty() || IndexOf(name) >= 0) return false;
  Insert(name, true);
  Sort();
  return true;
}

bool TSpecificItems::Rename(int32_t row, std::string_view name) {
  // Nothing to do counts as success; false is kept for a name held by another row.
  if (row < 0 || row >= Count() || name.empty()) return true;
  const int32_t holder = IndexOf(name);
  // The row may match itself, so "users" can become "Users".
  if (holder >= 0 && holder != row) return false;
  items_[static_cast<std::size_t>(row)].name.assign(name);
  // The renamed item may move, so the caller's row number may point to another item afterwards.
  Sort();
  return true;
}

void TSpecificItems::Delete(std::vector<int32_t> rows) {
  // Rows go from the highest down, so an erasure does not shift those still to come. For 3, 1, 3
  // the duplicate is dropped, then 3 and 1 are erased; a second 3 would take the next item as
  // well.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (*row >= 0 && *row < Count()) items_.erase(items_.begin() + *row);
  }
}

void TSpecificItems::TickAll(bool ticked) {
  for (TItem& item : items_) item.ticked = ticked;
}

void TSpecificItems::Invert() {
  for (TItem& item : items_) item.ticked = !item.ticked;
}

void TSpecificItems::Toggle(int32_t row) {
  if (row >= 0 && row < Count()) items_[static_cast<std::size_t>(row)].ticked ^= true;
}

void TSpecificItems::FlipSort() {
  ascending_ = !ascending_;
  Sort();
}

std::string TSpecificItems::Footer() const {
  return "Total: " + std::to_string(Count()) + " - Selected: " + std::to_string(TickedCount());
}

// --- Last page ------------------------------------------------------------------------

std::string ReportSummaryText(const TReportSummary& summary) {
  std::string text = "Report: <b>" + EncodeHTML(summary.document) + "</b>";
  // Sets each block off with an empty line. Names and addresses are encoded first, while the
  // filters go in as they stand and so must already be markup.
  const auto append = [&text](const std::string& block) { text += "<br><br>" + block; };
  if (!summary.filters.empty()) append(summary.filters);
  // A container is described as HTML, and a format not listed here adds no line.
  switch (summary.format) {
    case kFormatReportContainer:
      append(std::string("Report Format: <b>HTML") +
             (summary.executable ? " (Executable)</b>." : "</b>."));
      break;
    case kFormatWordConverted:
      append("Report Format: <b>Word</b>.");
      break;
    case kFormatCSV:
      append("Report Format: <b>CSV</b>.");
      break;
    case kFormatText:
      append("Report Format: <b>Text</b>.");
      break;
    case kFormatMHT:
      append("Report Format: <b>MHT</b>.");
      break;
    case kFormatWordXML:
      append("Report Format: <b>Word (XML)</b>.");
      break;
    default:
      break;
  }
  if (summary.email) append("Email To: <b>" + EncodeHTML(summary.email_to) + ".</b>");
  if (summary.copy) append("Copy To: <b>" + EncodeHTML(summary.copy_to) + ".</b>");
  return text;
}
