/*
 * Keeps the values offered for one criterion, each with a tick, together with the alias group
 * chosen for it. SetCriterion takes a clone; LoadFrame or LoadDialog then fills the selection, the
 * group choices and the style from it, the editing methods change these, and Save writes them back
 * into the clone. While known_ is set, FillValues also brings in the names found in the analysis.
 * The summary names must be read from the criterion before the values or choices are filled, since
 * both depend on them.
 */
#include "views/filters/CriterionEditors.h"

#include <array>
#include <string>
#include <vector>

#include "app/modules/AliasesModules.h"
#include "controls/RowFinders.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvEncodings.h"
#include "model/hits/Hits.h"
#include "model/selection/Aliases.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Levels.h"

namespace {

// Ignores ASCII case, so "weeks" finds "Weeks".
bool NamesHold(const TAdvStrings& names, std::string_view name) {
  for (int32_t i = 0; i < names.Count(); ++i) {
    if (AsciiEqualsIgnoreCase(names.GetString(i), name)) return true;
  }
  return false;
}

void AddNames(TStringSelection& selection, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) selection.Add(name, false);
}

// The fixed values of one summary kind; false for a kind without them.
bool AddFixedValuesOf(std::string_view summary, TStringSelection& selection) {
  // The protocols criterion and collection are named in the plural.
  if (AsciiEqualsIgnoreCase(summary, "Protocol") || AsciiEqualsIgnoreCase(summary, "Protocols")) {
    for (std::string_view caption : ProtocolCaptions) selection.Add(caption, false);
  } else if (AsciiEqualsIgnoreCase(summary, "Succeeded")) {
    AddNames(selection, {"Successful", "Failed"});
  } else if (AsciiEqualsIgnoreCase(summary, "Blocked")) {
    AddNames(selection, {"Blocked", "Not blocked"});
  } else if (AsciiEqualsIgnoreCase(summary, "Cached")) {
    AddNames(selection, {"Cached", "Not cached"});
  } else if (AsciiEqualsIgnoreCase(summary, "Months")) {
    for (std::string_view month : kMonthNames) selection.Add(month, false);
  } else if (AsciiEqualsIgnoreCase(summary, "Weeks")) {
    // Indexes 0 to 53: a leap year starting on the last day of a week has 1 + 52 * 7 + 1 = 366
    // days and so touches 54 weeks.
    for (int week = 0; week < 54; ++week) selection.Add(DateWeekName(week), false);
  } else if (AsciiEqualsIgnoreCase(summary, "Days")) {
    for (std::string_view day : kDayNames) selection.Add(day, false);
  } else if (AsciiEqualsIgnoreCase(summary, "Hours")) {
    for (int hour = 0; hour < 24; ++hour) selection.Add(DateHourName(hour), false);
  } else {
    // Tells AddFixedValues to try the criterion's next summary name.
    return false;
  }
  return true;
}

// The values of the analysis that no alias of `list` names, mapped through
// the list it is layered on first.
std::vector<std::string> UnassignedValues(TLevels* levels, TCatalogue* catalogue,
                                          const TAliases& list) {
  std::vector<std::string> found;
  const auto* group = AdvCast<const TGroupAliases>(&list);
  // Only a TGroupAliases tells which summaries it applies to, and the chained mapping is given the
  // catalogue, so without either the result is empty.
  if (!group || !catalogue) return found;
  TRef<TGroupAccess> access = MakeRef<TGroupAccess>();
  access->SetChained(true);
  access->SetCatalogue(catalogue);
  access->SetFile(const_cast<TAliases*>(&list));
  access->Open();
  std::vector<std::string> items;
  const TStringSet& summaries = group->Drilldowns();
  for (int32_t i = 0; i < summaries.Count(); ++i) {
    AddAnalysisItems(levels, summaries.GetString(i), items);
  }
  std::string mapped;
  for (const std::string& item : items) {
    access->Map(item, false, mapped);
    // Unassigned means that mapping leaves the item unchanged and no alias bears its name. If pc1
    // maps to Office it is left out; if pc2 maps to pc2 it is returned, unless the list has an
    // alias called pc2.
    if (mapped == item && !list.ExistsByName(item)) found.push_back(item);
  }
  access->Close();
  return found;
}

}  // namespace

void AddFixedValues(const TAdvStrings& summary_names, TStringSelection& selection) {
  for (int32_t i = 0; i < summary_names.Count(); ++i) {
    // Stops at the first kind with fixed values: for the names Hours and Days only the hours are
    // added.
    if (AddFixedValuesOf(summary_names.GetString(i), selection)) return;
  }
}

void AddAnalysisItems(TLevels* levels, std::string_view summary, std::vector<std::string>& names) {
  // Only the first level is read; with no levels nothing is added.
  AddLevelItems(levels ? levels->GetFirst() : nullptr, summary, names);
}

void AddLevelItems(TLevel* level, std::string_view summary, std::vector<std::string>& names) {
  if (!level) return;
  for (int32_t i = 0; i < level->GetSummaryCount(); ++i) {
    TSummaries* collection = level->GetSummary(i);
    // The search goes on after a match, so each collection of that name adds its items.
    if (!collection || !AsciiEqualsIgnoreCase(collection->Name(), summary)) continue;
    // For groups built over a source the names are taken from the source, which gives the single
    // items rather than the groups.
    if (auto* groups = AdvCast<TGroups>(collection); groups && groups->Source()) {
      collection = groups->Source();
    }
    // The position of the walk is kept in the collection itself, so a caller must not be in the
    // middle of its own walk over it.
    collection->First();
    while (collection->More()) {
      if (TSummary* item = collection->Next()) names.emplace_back(item->Name());
    }
  }
}

TCriterionEditor::TCriterionEditor()
    : selection_(MakeRef<TStringSelection>()), summary_names_(MakeRef<TAdvStrings>()) {
  // A name the list does not hold reads as unselected.
  selection_->SetForced(true);
  selection_->SetDefault(0);
}

void TCriterionEditor::SetCriterion(const TCriterion* criterion) {
  // Replaces the criterion only; the selection and the choices still show the former one until a
  // load method runs.
  criterion_ = TRef<TCriterion>(AdvClone(criterion));
}

TAliases* TCriterionEditor::FindList(std::string_view name) const {
  // Null stands for no catalogue, an empty name or no such group, and the callers treat these
  // alike.
  return catalogue_ && !name.empty() ? catalogue_->FindGroup(name) : nullptr;
}

std::string TCriterionEditor::ChosenName() const {
  // With nothing chosen the index is -1 and the name empty, which Save stores as no alias group.
  return chosen_ >= 0 && chosen_ < static_cast<int32_t>(choices_.size()) ? choices_[chosen_].name
                                                                         : std::string();
}

void TCriterionEditor::EnterValue(std::string_view value, bool select) {
  const int32_t index = selection_->Add(value, select);
  // The value may already be in the list without a tick, so the tick is set explicitly. With
  // select false this method itself takes no tick off.
  if (select) selection_->SetSelectedAt(index, true);
}

void TCriterionEditor::AddListNames(const TAliases& list, bool select) {
  for (int32_t i = 0; i < list.GetCount(); ++i) EnterValue(list.GetAlias(i)->Name(), select);
  if (!list.Unknown().empty()) EnterValue(list.Unknown(), select);
}

void TCriterionEditor::ResetAliases() {
  selection_->Clear();
  choices_.clear();
  chosen_ = -1;
  // The lists are emptied before this test, so without a criterion nothing of the former one
  // remains.
  if (!criterion_) return;
  criterion_->GetSummaryNames(*summary_names_);
  // The criterion's own values are offered only when its alias group cannot be found.
  if (!FindList(criterion_->Aliases())) FillValues(criterion_->Values(), false);
}

void TCriterionEditor::FillValues(const TAdvStrings& values, bool select) {
  if (known_) {
    std::vector<std::string> items;
    // The callback is asked on each call, so the levels are never held from one fill to the next.
    // Without a callback the analysis adds nothing.
    TLevels* levels = analysis_ ? analysis_() : nullptr;
    for (int32_t i = 0; i < summary_names_->Count(); ++i) {
      AddAnalysisItems(levels, summary_names_->GetString(i), items);
    }
    for (const std::string& item : items) EnterValue(item, select);
  }
  for (int32_t i = 0; i < values.Count(); ++i) EnterValue(values.GetString(i), select);
}

void TCriterionEditor::FillFromAlias(const TAliases& list, bool select) {
  // A list with an Unknown() name gets that single entry at the end instead of the unassigned
  // values one by one.
  if (list.Unknown().empty()) {
    for (const std::string& value :
         UnassignedValues(analysis_ ? analysis_() : nullptr, catalogue_, list)) {
      EnterValue(value, select);
    }
  }
  for (int32_t i = 0; i < list.GetCount(); ++i) EnterValue(list.GetAlias(i)->Name(), select);
  if (!list.Unknown().empty()) {
    const int32_t index = selection_->Add(list.Unknown(), select);
    // Sets the tick either way, so here select false also unticks an entry already present, unlike
    // EnterValue.
    selection_->SetSelectedAt(index, select);
  }
}

void TCriterionEditor::FillChoices() {
  choices_.clear();
  if (!catalogue_) return;
  for (int32_t i = 0; i < catalogue_->Count(); ++i) {
    const auto* group = AdvCast<const TGroupAliases>(catalogue_->GetAliases(i));
    if (!group) continue;
    for (int32_t s = 0; s < summary_names_->Count(); ++s) {
      const std::string& summary = summary_names_->GetString(s);
      if (!NamesHold(group->Drilldowns(), summary)) continue;
      // The image is that of the first summary name the group holds: with names A and B and a
      // group holding only B, it is B's. The break then keeps the group from being listed again
      // for another name.
      const TDrilldown* drilldown = drilldowns_ ? drilldowns_->GetByName(summary) : nullptr;
      choices_.push_back({group->Name(), drilldown ? drilldown->ImageIndex() : -1});
      break;
    }
  }
}

// Needs a criterion; the loaders test for one before they call. It also needs choices_ and
// summary_names_ filled.
void TCriterionEditor::ChooseAlias(bool fallback) {
  auto find = [this](std::string_view name) {
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      if (!name.empty() && AsciiEqualsIgnoreCase(choices_[i].name, name)) {
        return static_cast<int32_t>(i);
      }
    }
    return int32_t{-1};
  };
  int32_t found = find(criterion_->Aliases());
  // The module's group for a summary is tried only when the criterion's own group is not among the
  // choices and the caller allows a fallback.
  for (int32_t s = 0; fallback && found < 0 && s < summary_names_->Count(); ++s) {
    found = find(TAliasesModule::CatalogueForSummary(summary_names_->GetString(s)));
  }
  // The drop-down gets an entry even when nothing was found, but the box stays unticked. With
  // choices X and Y, the name "y" gives index 1 and a tick; an unknown name without fallback gives
  // index 0 and no tick; no choices give -1.
  chosen_ = found >= 0 ? found : (choices_.empty() ? -1 : 0);
  aliases_ticked_ = found >= 0;
}

void TCriterionEditor::LoadFrame() {
  if (!criterion_) return;
  // Has to come first: it empties the selection and reads the summary names that the calls below
  // use.
  ResetAliases();
  FillValues(criterion_->Includes(), true);
  FillValues(criterion_->Excludes(), false);
  FillChoices();
  ChooseAlias(true);
  include_ = criterion_->Style() == TCriterionStyle::Include;
}

void TCriterionEditor::Refill() {
  selection_->Clear();
  if (!criterion_) return;
  // Included values go in first, with their ticks, and the offered ones after them without. The
  // loops bypass FillValues, so the analysis is not read even while known_ is set.
  for (int32_t i = 0; i < criterion_->Includes().Count(); ++i) {
    EnterValue(criterion_->Includes().GetString(i), true);
  }
  for (int32_t i = 0; i < criterion_->Excludes().Count(); ++i) {
    EnterValue(criterion_->Excludes().GetString(i), false);
  }
  if (const TAliases* list = FindList(criterion_->Aliases())) {
    AddListNames(*list, false);
  } else {
    for (int32_t i = 0; i < criterion_->Values().Count(); ++i) {
      EnterValue(criterion_->Values().GetString(i), false);
    }
  }
}

void TCriterionEditor::LoadDialog() {
  if (!criterion_) return;
  // Refill does not read the summary names, and FillChoices needs them.
  criterion_->GetSummaryNames(*summary_names_);
  Refill();
  FillChoices();
  // Without the fallback, only a group the criterion itself names ticks the box.
  ChooseAlias(false);
  include_ = criterion_->Style() == TCriterionStyle::Include;
}

void TCriterionEditor::Save() {
  if (!criterion_) return;
  // Emptied first, so values deleted from the list do not survive. Each remaining row is then
  // stored: a ticked and b unticked become Includes a and Excludes b, which is how unticked values
  // are still offered at the next load.
  criterion_->Clear();
  for (int32_t i = 0; i < selection_->Count(); ++i) {
    (selection_->GetSelectedAt(i) ? criterion_->Includes() : criterion_->Excludes())
        .Add(selection_->GetName(i));
  }
  criterion_->SetAliases(aliases_ticked_ ? ChosenName() : std::string());
  criterion_->SetStyle(include_ ? TCriterionStyle::Include : TCriterionStyle::Exclude);
}

void TCriterionEditor::AddValue(std::string_view text) {
  if (!text.empty()) selection_->Add(text, true);
}

void TCriterionEditor::EditValue(int32_t index, std::string_view text) {
  if (!selection_->ExistsByIndex(index) || text.empty()) return;
  // The tick is read before the row goes, because a rename is a delete followed by an add. The new
  // text may land on another row, so the old index should not be used afterwards.
  const bool flag = selection_->GetSelectedAt(index);
  selection_->Delete(index);
  selection_->Add(text, flag);
}

void TCriterionEditor::DeleteValue(int32_t index) {
  if (selection_->ExistsByIndex(index)) selection_->Delete(index);
}

void TCriterionEditor::Toggle(int32_t index) {
  if (selection_->ExistsByIndex(index)) selection_->Toggle(index);
}

void TCriterionEditor::TickIncludes(const TAliases* list) {
  const TAdvStrings& includes = criterion_->Includes();
  for (int32_t i = 0; i < includes.Count(); ++i) {
    const std::string& value = includes.GetString(i);
    // Entering a value also adds it when it is absent, so with a list, included values that are
    // not among its names are passed over.
    if (!list || list->ExistsByName(value)) EnterValue(value, true);
  }
}

void TCriterionEditor::AliasesChanged() {
  if (!criterion_) return;
  if (aliases_ticked_) {
    const TAliases* list = FindList(ChosenName());
    if (list) {
      // Emptied first, so DisplayKnown finds no ticks to carry over from the former list;
      // TickIncludes then sets them from the criterion.
      selection_->Clear();
      DisplayKnown();
    }
    // When the chosen group is not found the list stays as it is, and all included values are
    // ticked in it.
    TickIncludes(list);
  } else {
    selection_->Clear();
    FillValues(criterion_->Values(), false);
    TickIncludes(nullptr);
  }
}

void TCriterionEditor::DialogAliasesChanged() {
  if (!criterion_) return;
  const TAliases* list = aliases_ticked_ ? FindList(ChosenName()) : nullptr;
  // A ticked box whose group is not found leaves the list untouched instead of falling back to the
  // criterion's own values.
  if (aliases_ticked_ && !list) return;
  // The new values go in without ticks; unlike AliasesChanged, this does not tick the included
  // ones again.
  selection_->Clear();
  if (list) {
    AddListNames(*list, false);
  } else {
    for (int32_t i = 0; i < criterion_->Values().Count(); ++i) {
      EnterValue(criterion_->Values().GetString(i), false);
    }
  }
}

// Rebuilds the list with the values known from the analysis and returns false when there is
// neither an alias group nor any level to read. The fixed values are added in both cases.
bool TCriterionEditor::DisplayKnown() {
  if (!criterion_) return true;
  const bool was_known = known_;
  known_ = true;
  bool fine = true;
  // What the user chose is no less chosen for the known values read in.
  std::vector<std::string> ticked;
  for (int32_t i = 0; i < selection_->Count(); ++i) {
    if (selection_->GetSelectedAt(i)) ticked.push_back(selection_->GetName(i));
  }
  const auto restore = [&] {
    // Entering adds a missing value too, so one the user typed and ticked stays even if the new
    // list lacks it.
    for (const std::string& value : ticked) EnterValue(value, true);
    known_ = was_known;
  };
  try {
    selection_->Clear();
    criterion_->GetSummaryNames(*summary_names_);
    // Written to the criterion before the lookup below, which reads the name back from there.
    criterion_->SetAliases(aliases_ticked_ ? ChosenName() : std::string());
    TLevels* levels = analysis_ ? analysis_() : nullptr;
    if (const TAliases* list = FindList(criterion_->Aliases())) {
      FillFromAlias(*list, false);
    } else if (levels && levels->GetCount() > 0) {
      FillValues(criterion_->Values(), false);
    } else {
      fine = false;
    }
    AddFixedValues(*summary_names_, *selection_);
  } catch (...) {
    // The ticks and known_ are put back before the exception goes on; otherwise the cleared list
    // would lose the user's choice.
    restore();
    throw;
  }
  restore();
  return fine;
}

std::string TCriterionEditor::RowText(int32_t index) const {
  return selection_->ExistsByIndex(index) ? EncodeHTML(selection_->GetName(index)) : std::string();
}

int32_t TCriterionEditor::FindRow(std::string_view typed, int32_t start) const {
  return FindRowStartingWith(selection_->Count(), typed, start, [this](int32_t row) {
    return std::string_view(selection_->GetName(row));
  });
}
