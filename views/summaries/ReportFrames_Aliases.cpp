// TfmeReports: the quick dialogs that put the table's items into aliases
// and profiles.

#include "views/summaries/ReportFrames.h"

#include "foundation/application/AdvMessageBoxes.h"
#include "model/selection/Profiles.h"
#include "model/summaries/Summaries.h"
#include "views/summaries/QuickAliasDialogs.h"
#include "views/summaries/QuickAliases.h"
#include "views/summaries/QuickProfileDialogs.h"
#include "views/summaries/ViewFrames.h"

// Gathers what the quick dialogs act on: the collection, its alias group, the focused name and the
// selected names. Both callers take it before opening their dialog, so the work after OK uses the
// rows chosen at the start.
TSummaryTableItems TfmeReports::TableItems() const {
  TSummaryTableItems items;
  if (TSummaries* summaries = GetSummaries()) items.collection = summaries->Name();
  items.alias_name = GetAliasName();
  if (TSummary* focused = GetFocusedItem()) items.focused = focused->GetName();
  items.selected = SelectedNames();
  // With nothing selected the focused row stands for the selection, so callers need only one list.
  if (items.selected.empty() && !items.focused.empty()) items.selected.push_back(items.focused);
  return items;
}

bool TfmeReports::AddToAlias() {
  if (!GetFocusedItem() || !GetSummaries() || !catalogue_) return false;
  const TSummaryTableItems items = TableItems();
  const TQuickAliasPlan plan = PlanQuickAlias(*catalogue_, items);
  if (!plan.refusal.empty()) {
    ShowInformation(plan.refusal, 0);
    // The request counts as handled once the user has been told why, although no alias was
    // changed.
    return true;
  }
  auto dialog = CreateInitialised<TdlgQuickAlias>(this);
  dialog->SetCatalogue(catalogue_);
  dialog->SetSummaryKind(plan.summary_kind);
  dialog->SetGroupName(plan.group);
  dialog->FillAliasGroups();
  dialog->SetItem(plan.item_label);
  dialog->SetAliasText(plan.to);
  if (!dialog->Execute()) return false;
  ApplyQuickAlias(*catalogue_, items, dialog->GroupName(), dialog->AliasText());
  // A selection of several is dropped before the rebuild; a single selected row is kept.
  if (items.selected.size() > 1) fmeViews->ClearSelection();
  UpdateControls();
  return true;
}

bool TfmeReports::AddToProfile(bool include) {
  TSummary* focused = GetFocusedItem();
  if (!profiles_ || !focused) return false;
  const TSummaryTableItems items = TableItems();
  const bool multiple = items.selected.size() > 1;
  auto dialog = CreateInitialised<TdlgQuickProfile>(this);
  dialog->SetProfiles(profiles_);
  dialog->SetMode(include);
  dialog->SetMultiple(multiple);
  // For three selected rows of a collection called Hosts the box reads "Multiple Hosts". That is
  // only a label, which is why the selected names are passed on below instead of the box's text.
  // For one row the box holds the keyword itself, and the user may edit it.
  dialog->AddKeyword(multiple ? "Multiple " + items.collection : items.focused);
  for (int32_t i = 0; i < profiles_->GetCount(); ++i) {
    dialog->AddProfile(profiles_->GetProfile(i)->Name());
  }
  if (!dialog->Execute()) return false;
  const std::vector<std::string> refused =
      ApplyQuickProfile(*profiles_, include, dialog->ProfileName(),
                        multiple ? items.selected : std::vector<std::string>{dialog->Keyword()});
  // Refused names are listed after the rest has been applied, joined as "a, b", and the result is
  // still true.
  if (!refused.empty()) {
    std::string names;
    for (const std::string& name : refused) names += (names.empty() ? "" : ", ") + name;
    ShowInformation("These items cannot be profile keywords and were left out: " + names + ".", 0);
  }
  return true;
}
