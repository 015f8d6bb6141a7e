// The report wizard's criteria pages: the parameters of the template
// copy's elements, one page per parameter, and "Select Specific" for those
// that name their items.

#include "views/reports/TemplateWizards.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>

#include "app/Settings.h"
#include "controls/CheckBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/collections/AdvStringMatches.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryViews.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Reports.h"
#include "views/filters/CriterionEditors.h"
#include "views/filters/NameDialogs.h"
#include "views/options/FrameTemplateOptions.h"
#include "views/templates/SelectParamsFrames.h"

namespace {

// TColor keeps blue in its high byte, so FF F0 F0 is blue 255, green 240, red 240. vewSpecificData
// gives it to rows 1, 3, 5 and so on.
constexpr TColor kSpecificOddRow = 0xFFF0F0;  // RGB 240, 240, 255

}  // namespace

// ---- Parameters ---------------------------------------------------------------------

TReportParam* TwizTemplate::CurrentParam() const {
  // Null without a task or with param_index_ outside the list, for instance when the template has
  // no parameters. The page handlers test for null before they touch the parameter.
  const TReportTask* task = ReportTask();
  if (!task || param_index_ < 0 || param_index_ >= task->Params().Count()) return nullptr;
  return task->Params().GetParam(param_index_);
}

// True when the parameter's stored selection names its items. An index out of range is allowed and
// gives false: pgSelectParamBack asks for param_index_ - 1, which is -1 on the first parameter.
bool TwizTemplate::ParamChoseNames(int32_t index) const {
  const TReportTask* task = ReportTask();
  if (!task || index < 0 || index >= task->Params().Count()) return false;
  const TSelectionStyle style = task->Params().GetParam(index)->Selection().Style();
  return style == TSelectionStyle::Selected || style == TSelectionStyle::Matched;
}

// Finds a summary's column titles by setting up param_report_ as a scratch report and reading the
// view it makes. The report is cleared first because the same object serves each call. The result
// is empty when there are no drilldowns, the name makes no summaries or no view comes out, so
// callers must accept an empty list.
std::vector<std::string> TwizTemplate::ColumnsOf(std::string_view summary,
                                                 std::string_view alias) {
  std::vector<std::string> captions;
  param_report_->Clear();
  param_report_->SetDrilldowns(drilldowns_);
  param_report_->SetCatalogue(Catalogue);
  param_report_->SetMetrics(Metrics);
  if (!drilldowns_) return captions;
  TRef<TSummaries> summaries = drilldowns_->CreateByName(summary);
  if (!summaries) return captions;
  param_report_->SetSummaries(summaries.release());
  param_report_->SetAliases(alias);
  param_report_->Process();
  TSummaryView* view = param_report_->View();
  if (!view) return captions;
  view->SetupColumns();
  for (int32_t i = 0; i < view->GetColumnCount(); ++i) {
    captions.push_back(view->Columns()->GetColumn(i)->Title());
  }
  return captions;
}

// Rebuilds the task's parameter list and param_elements_ from the template copy and the two review
// check boxes, then links the page the user came from to the first page that follows. Choices are
// read from starting_ in interactive use, so it must be set by then. Otherwise source and target
// are the same list, and BuildReportParameters reads and writes one object.
void TwizTemplate::BuildParameters(TVorPage* from) {
  TReportTask* task = ReportTask();
  if (!task) return;
  const TReportTask& source = Interactive ? *starting_ : *task;
  TParameterSources sources;
  sources.report_type = ChosenReportType();
  sources.review_drilldowns = fmeTemplateOptions->cbxShowDrilldownParams->isChecked();
  sources.review_details = fmeTemplateOptions->cbxShowDetailParams->isChecked();
  sources.columns = [this](const TElement& element) {
    return ColumnsOf(element.Summaries(), element.IsAliased() ? element.Aliases() : "");
  };
  // Gives the sort stored for a summary, or an empty string when there are no settings or no entry
  // under that name.
  sources.sort_caption = [this](std::string_view summary) -> std::string {
    if (!settings_) return {};
    const TAdvStringMatch& sort = settings_->SummarySort();
    const int32_t index = sort.IndexByKey(summary);
    return index >= 0 ? sort.GetValue(index) : std::string();
  };
  task->Params().ReportType = sources.report_type;
  BuildReportParameters(task->TemplateInstance(), sources, source.Params(), task->Params(),
                        param_elements_);
  // The list is new, so an index left from an earlier pass could point at another parameter or
  // past the end.
  param_index_ = 0;
  // The page depends on how many elements were found. Both links are set so that Back from it
  // returns to the page that called.
  TVorPage* next = PageOf(PageAfterParameters(static_cast<int32_t>(param_elements_.size())));
  from->NextPage = next;
  next->BackPage = from;
}

// Loads the shared criteria frame with the current parameter. The parameter, metrics, columns and
// noun are handed over before LoadControls, which fills the controls from them.
void TwizTemplate::ShowParam() {
  TReportParam* param = CurrentParam();
  if (!param) return;
  const std::string alias = param->Aliased ? param->Aliases : std::string();
  const std::vector<std::string> columns = ColumnsOf(param->Summaries, alias);
  // The alias names the items when there is one, otherwise the summary does. The noun is kept
  // because ShowSpecific builds its title and column header from it.
  specific_noun_ = StringSingular(alias.empty() ? param->Summaries : alias);
  fmeSelectParams1->SetParam(param);
  fmeSelectParams1->SetMetrics(Metrics);
  fmeSelectParams1->SetColumns(columns);
  fmeSelectParams1->SetNoun(specific_noun_);
  fmeSelectParams1->LoadControls();
  pgSelectParam->SetTitle("Criteria for " + param->Title);
}

void TwizTemplate::StoreParam() {
  if (CurrentParam()) fmeSelectParams1->SaveControls();
}

void TwizTemplate::pgSelectParamEnter() { ShowParam(); }

// Saves the controls before param_index_ moves, or they would be written under the wrong index. A
// single page object shows each parameter in turn, so the index, not the page, tells which one is
// current, and ShowParam reloads the frame on entry.
void TwizTemplate::pgSelectParamNext() {
  StoreParam();
  const TParamStep step =
      StepAfterParam(param_index_, static_cast<int32_t>(param_elements_.size()),
                     fmeSelectParams1->rbNames->isChecked());
  param_index_ = step.index;
  pgSelectParam->NextPage = PageOf(step.page);
}

// Whether the previous parameter chose names is passed on, since in that case its Select Specific
// page lies between the two.
void TwizTemplate::pgSelectParamBack() {
  StoreParam();
  const TParamStep step =
      StepBeforeParam(param_index_, ChosenReportType(), ParamChoseNames(param_index_ - 1));
  // A negative index means no parameter comes before this one. param_index_ then keeps its value,
  // so CurrentParam still finds the parameter when the user comes forward again.
  if (step.index >= 0) param_index_ = step.index;
  pgSelectParam->BackPage = PageOf(step.page);
}

// ---- Select Specific ----------------------------------------------------------------

std::vector<std::string> TwizTemplate::LevelItems(std::string_view summary) const {
  std::vector<std::string> names;
  // Without levels a null level is passed, so AddLevelItems has to accept null.
  AddLevelItems(levels_ ? levels_->GetCurrent() : nullptr, summary, names);
  return names;
}

// Reloads specific_ from the parameter and its candidates on each entry. Edits made on the page
// therefore last only through Store, which both Next and Back call.
void TwizTemplate::ShowSpecific() {
  TReportParam* param = CurrentParam();
  if (!param) return;
  TSpecificSources sources;
  sources.profiles = Profiles;
  sources.catalogue = Catalogue;
  sources.level_items = [this](std::string_view summary) { return LevelItems(summary); };
  specific_.Load(*param, SpecificCandidates(*param, sources));
  chkWildcards->SetChecked(param->Selection().Style() == TSelectionStyle::Matched);
  const std::string noun = specific_noun_.empty() ? std::string("Item") : specific_noun_;
  pgSelectSpecific->SetTitle("Select Specific " + StringPlural(noun, 2));
  // The header is kept encoded. SpecificAdd and SpecificEdit decode it again to use it as their
  // prompt.
  hvSpecific->Columns()->GetColumn(0)->Header = EncodeHTML(noun);
  RefreshSpecific();
}

// Brings the view in line with specific_ after a change. The view holds no items of its own: it
// gets a count here and asks vewSpecificData for the rows. Edit and Delete are enabled only while
// the focus is on a valid row.
void TwizTemplate::RefreshSpecific() {
  TQelColumn* column = hvSpecific->Columns()->GetColumn(0);
  column->Footer = specific_.Footer();
  column->Order = specific_.Ascending() ? TQelSortOrder::Ascending : TQelSortOrder::Descending;
  hvSpecific->SetItemCount(specific_.Count());
  hvSpecific->UpdateScrollBars();
  hvSpecific->viewport()->update();
  const bool focused = hvSpecific->ValidRow(hvSpecific->ItemIndex());
  btnSpecificEdit->setEnabled(focused);
  btnSpecificDelete->setEnabled(focused);
}

void TwizTemplate::vewSpecificData(int32_t row, TQelItem& item) {
  // The view may ask for a row after specific_ has shrunk and before SetItemCount tells it so.
  if (row < 0 || row >= specific_.Count()) return;
  const TSpecificItems::TItem& entry = specific_.Item(row);
  item.Captions()->Add(EncodeHTML(entry.name));
  item.State = entry.ticked ? 1 : 0;
  item.Color = row % 2 == 0 ? clWindow : kSpecificOddRow;
}

void TwizTemplate::pgSelectSpecificEnter() { ShowSpecific(); }

void TwizTemplate::pgSelectSpecificNext() {
  TReportParam* param = CurrentParam();
  if (!param) return;
  // Refuses before Store, so the parameter keeps its former selection while the user stays on the
  // page.
  if (specific_.TickedCount() == 0) return RefuseOn(pgSelectSpecific, kNeedSpecificItem);
  specific_.Store(*param, chkWildcards->isChecked());
  const TParamStep step =
      StepAfterSpecific(param_index_, static_cast<int32_t>(param_elements_.size()));
  param_index_ = step.index;
  pgSelectSpecific->NextPage = PageOf(step.page);
}

void TwizTemplate::pgSelectSpecificBack() {
  // Going back stores the ticks even when there are none; only Next insists on one.
  if (TReportParam* param = CurrentParam()) specific_.Store(*param, chkWildcards->isChecked());
  pgSelectSpecific->BackPage = pgSelectParam;
}

void TwizTemplate::SpecificAdd() {
  std::string name;
  const std::string prompt = hvSpecific->Columns()->GetColumn(0)->Header;
  if (!AskName(this, "Add", DecodeHTML(prompt), name) || name.empty()) return;
  if (!specific_.Add(name)) {
    ShowInformation(StringFormat(kSpecificItemExists, {name}), 0);
    return;
  }
  // The count goes up before the focus moves. With three items, a name added at the end gets row
  // 3, which is valid only once the count is 4.
  hvSpecific->SetItemCount(specific_.Count());
  hvSpecific->SetItemIndex(specific_.IndexOf(name));
  RefreshSpecific();
}

// Renames the focused item. Unlike SpecificAdd, an empty name is passed on to Rename; there is
// then no name to look up, so the focus is not moved.
void TwizTemplate::SpecificEdit() {
  const int32_t row = hvSpecific->ItemIndex();
  if (row < 0 || row >= specific_.Count()) return;
  std::string name = specific_.Item(row).name;
  const std::string prompt = hvSpecific->Columns()->GetColumn(0)->Header;
  if (!AskName(this, "Edit", DecodeHTML(prompt), name)) return;
  if (!specific_.Rename(row, name)) {
    ShowInformation(StringFormat(kSpecificItemExists, {name}), 0);
    return;
  }
  if (!name.empty()) hvSpecific->SetItemIndex(specific_.IndexOf(name));
  RefreshSpecific();
}

// Deletes the selected rows or, when none is selected, the focused one.
void TwizTemplate::SpecificDelete() {
  std::vector<int32_t> rows;
  for (int32_t row = 0; row < specific_.Count(); ++row) {
    if (hvSpecific->IsSelected(row)) rows.push_back(row);
  }
  if (rows.empty() && hvSpecific->ValidRow(hvSpecific->ItemIndex())) {
    rows.push_back(hvSpecific->ItemIndex());
  }
  specific_.Delete(rows);
  // Selection goes by row number. After rows 1 and 3 of five are deleted, those numbers would mark
  // other items.
  hvSpecific->ClearSelection(true);
  hvSpecific->SetItemCount(specific_.Count());
  RefreshSpecific();
}

void TwizTemplate::SpecificAll() {
  specific_.TickAll(true);
  RefreshSpecific();
}

void TwizTemplate::SpecificNone() {
  specific_.TickAll(false);
  RefreshSpecific();
}

void TwizTemplate::SpecificInvert() {
  specific_.Invert();
  RefreshSpecific();
}

// The tick lives in specific_, and the view shows it through State when it repaints.
void TwizTemplate::hvSpecificStateClick(int32_t row) {
  specific_.Toggle(row);
  RefreshSpecific();
}

// The direction is kept in specific_; RefreshSpecific copies it to the column's Order.
void TwizTemplate::hvSpecificColumnClick() {
  specific_.FlipSort();
  RefreshSpecific();
}
