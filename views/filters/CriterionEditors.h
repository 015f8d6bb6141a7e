#pragma once

// What the criterion frame and the "Filter Properties" dialog do with one
// criterion, without widgets: the copy being edited, the values offered with
// their ticks, the alias lists that apply, the include or exclude style, and
// the commands (add, edit, delete, all, clear, invert, the alias choice and
// "Display Known"). The widgets show its state and forward the user's acts.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/collections/StringSelections.h"
#include "model/selection/Criteria.h"

class TAliases;
class TCatalogue;
class TDrilldowns;
class TLevel;
class TLevels;

// The levels of the interactive analysis now on show; none without one.
using TAnalysisSource = std::function<TLevels*()>;

// One item of the alias drop-down: an alias list and the image of the
// drilldown of the summary it applies to (-1: none).
struct TAliasChoice {
  std::string name;
  int32_t image = -1;
};

// The warning "Display Known" gives when there is nothing to read known
// values from.
inline constexpr std::string_view kNoKnownValuesWarning =
    "There are no summaries available to display known values from. Please run an analysis "
    "first.";

// The fixed values of the summary kinds that have them, unselected: the first
// of `summary_names` that has such values decides. Protocols take the eleven
// protocol captions, "Succeeded", "Blocked" and "Cached" their two states,
// "Months", "Weeks", "Days" and "Hours" the calendar names.
void AddFixedValues(const TAdvStrings& summary_names, TStringSelection& selection);

// The names of the items of the analysis's top-level collections named
// `summary` (ASCII case ignored); a grouping collection gives its source's
// items. Appended to `names`.
void AddAnalysisItems(TLevels* levels, std::string_view summary, std::vector<std::string>& names);
// The same for the collections of one level (none: nothing).
void AddLevelItems(TLevel* level, std::string_view summary, std::vector<std::string>& names);

class TCriterionEditor {
 public:
  TCriterionEditor();

  // Frees the previous copy and takes a clone of `criterion` (none: none).
  void SetCriterion(const TCriterion* criterion);
  // The copy being edited, owned; none before SetCriterion.
  TCriterion* Criterion() const { return criterion_.get(); }
  // Borrowed; each must outlive the editor's use.
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  const TDrilldowns* Drilldowns() const { return drilldowns_; }
  void SetAnalysis(TAnalysisSource source) { analysis_ = std::move(source); }

  TStringSelection& Selection() const { return *selection_; }
  const TAdvStrings& SummaryNames() const { return *summary_names_; }
  const std::vector<TAliasChoice>& Choices() const { return choices_; }
  // The chosen drop-down item, -1 for none.
  int32_t Chosen() const { return chosen_; }
  void SetChosen(int32_t index) { chosen_ = index; }
  bool AliasesTicked() const { return aliases_ticked_; }
  void SetAliasesTicked(bool ticked) { aliases_ticked_ = ticked; }
  bool AliasesEnabled() const { return !choices_.empty(); }
  bool ChoiceEnabled() const { return aliases_ticked_ && AliasesEnabled(); }
  bool Include() const { return include_; }
  void SetInclude(bool include) { include_ = include; }
  // True while "Display Known" runs.
  bool Known() const { return known_; }

  // The frame's load: ResetAliases, the includes ticked and the excludes
  // not, then the drop-down, "Aliases" and the style.
  void LoadFrame();
  // The dialog's load: Refill, then the drop-down, "Aliases" and the style
  // without the fallback to the summary's usual alias list.
  void LoadDialog();
  // The criterion from the ticks, the alias choice and the style.
  void Save();

  // Empties the ticks and the drop-down, refreshes the summary names and,
  // without an alias list in use, offers the criterion's values.
  void ResetAliases();
  // Each value entered: ticked when `select`, else with the tick it had. In
  // the known-values mode the analysis's items of the summary names come
  // first.
  void FillValues(const TAdvStrings& values, bool select);
  // The analysis's values that fall in no group of `list` (only when it has
  // no "Unknown" name), then its group names, then its "Unknown" name (which
  // takes `select` itself).
  void FillFromAlias(const TAliases& list, bool select);
  // The dialog's fill: includes ticked, excludes not, then the alias list's
  // group and "Unknown" names or, without one, the offered values.
  void Refill();
  // The list's group names, then its "Unknown" name: ticked when `select`,
  // else with the tick they had.
  void AddListNames(const TAliases& list, bool select);

  // The text added ticked.
  void AddValue(std::string_view text);
  // The entry at `index` replaced by the text with the old tick; a text
  // already present keeps that entry and its tick.
  void EditValue(int32_t index, std::string_view text);
  void DeleteValue(int32_t index);
  void SelectAll() { selection_->SelectAll(true); }
  void ClearAll() { selection_->SelectAll(false); }
  void InvertAll() { selection_->Invert(); }
  void Toggle(int32_t index);
  bool AnySelected() const { return selection_->AnySelected(); }

  // The frame's answer to "Aliases" or the drop-down.
  void AliasesChanged();
  // The dialog's answer to them.
  void DialogAliasesChanged();
  // Refills from what is known: the alias list in use or the analysis, then
  // the fixed values. The values the user has ticked stay, ticked, also when
  // nothing known names them. Answers false (after filling) when there was
  // nothing to read known values from, so that the caller warns.
  bool DisplayKnown();

  // The row's text for the list: the value, HTML-escaped.
  std::string RowText(int32_t index) const;
  // The row whose value starts with the typed text, from `start`, wrapping.
  int32_t FindRow(std::string_view typed, int32_t start) const;
  // The alias list of the catalogue of that name; none without one.
  TAliases* FindList(std::string_view name) const;

 private:
  void FillChoices();
  // Chooses the item named by the criterion's "Aliases"; when `fallback`,
  // then the usual alias list of each summary name in turn.
  void ChooseAlias(bool fallback);
  void TickIncludes(const TAliases* list);
  void EnterValue(std::string_view value, bool select);
  std::string ChosenName() const;

  TRef<TCriterion> criterion_;
  TRef<TStringSelection> selection_;
  TRef<TAdvStrings> summary_names_;
  TCatalogue* catalogue_ = nullptr;
  const TDrilldowns* drilldowns_ = nullptr;
  TAnalysisSource analysis_;
  std::vector<TAliasChoice> choices_;
  int32_t chosen_ = -1;
  bool aliases_ticked_ = false;
  bool include_ = true;
  bool known_ = false;
};
