#pragma once

// What the criteria list of the filtered wizards does, without widgets: the
// rows (name, description, tick, drilldown image), the ticks with their rule
// that a criterion ticked off forgets its values, and editing one criterion
// through the "Filter Properties" dialog. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "model/selection/Criteria.h"

class TCatalogue;
class TDrilldowns;

// Edits the copy of a criterion given; true when the user confirmed.
using TCriterionEdit = std::function<bool(TCriterion& copy)>;

class TCriteriaEditor {
 public:
  TCriteriaEditor();

  // Owned: the wizard assigns it from and to the task's filters.
  TCriteria& Criteria() const { return *criteria_; }
  void SetCatalogue(TCatalogue* catalogue) { catalogue_ = catalogue; }
  TCatalogue* Catalogue() const { return catalogue_; }
  void SetDrilldowns(const TDrilldowns* drilldowns) { drilldowns_ = drilldowns; }
  const TDrilldowns* Drilldowns() const { return drilldowns_; }

  int32_t Count() const { return criteria_->GetCount(); }
  std::string RowName(int32_t row) const;
  // "include: a, b" of the included values, HTML-escaped; empty without
  // included values.
  std::string RowDescription(int32_t row) const;
  bool RowEnabled(int32_t row) const;
  // The image of the drilldown of the criterion's summary: that of the first
  // name of a two-name criterion, else of the second, else of the whole
  // name; -1 when none matches.
  int32_t RowImage(int32_t row) const;

  // Enabled flips; a criterion ticked off is cleared.
  void Toggle(int32_t row);
  // Every criterion ticked off ticked on.
  void EnableAll();
  // Every criterion ticked on ticked off (and cleared).
  void ClearAll();
  void InvertAll();

  // `edit` gets a copy; after a confirmed edit the criterion takes it. Either
  // way a criterion left without included values is ticked off.
  void EditCriterion(int32_t row, const TCriterionEdit& edit);
  // A ticked criterion is ticked off; one ticked off is ticked on and, when
  // it has no included value, edited.
  void ToggleWithEdit(int32_t row, const TCriterionEdit& edit);

  // The names of the active criteria (ticked, with an included value),
  // joined by ", ".
  std::string GetDescription() const { return criteria_->GetNames(); }
  bool AnyEnabled() const;

 private:
  TCriterion* At(int32_t row) const;

  TRef<TCriteria> criteria_;
  TCatalogue* catalogue_ = nullptr;
  const TDrilldowns* drilldowns_ = nullptr;
};
