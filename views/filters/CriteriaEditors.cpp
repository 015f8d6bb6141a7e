/*
 * Applies the criteria list's row operations to a TCriteria it creates for itself. Rows are looked
 * up through At, so a row outside the list reads as empty, unticked or -1 and changes nothing. The
 * bulk operations go through Toggle, so the rule that unticking clears the values holds for them
 * too.
 */
#include "views/filters/CriteriaEditors.h"

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/AdvEncodings.h"
#include "model/summaries/Drilldowns.h"

TCriteriaEditor::TCriteriaEditor() : criteria_(MakeRef<TCriteria>()) {}

TCriterion* TCriteriaEditor::At(int32_t row) const {
  return row >= 0 && row < criteria_->GetCount() ? criteria_->GetCriterion(row) : nullptr;
}

std::string TCriteriaEditor::RowName(int32_t row) const {
  std::string name;
  if (const TCriterion* criterion = At(row)) criterion->GetName(name);
  return name;
}

std::string TCriteriaEditor::RowDescription(int32_t row) const {
  const TCriterion* criterion = At(row);
  if (!criterion || criterion->Includes().Count() == 0) return {};
  // The caption table is indexed by the style's numeric value, so its order must follow the
  // enumeration.
  std::string text(CriterionStyleCaptions[static_cast<int>(criterion->Style())]);
  text += ": ";
  for (int32_t i = 0; i < criterion->Includes().Count(); ++i) {
    if (i > 0) text += ", ";
    text += criterion->Includes().GetString(i);
  }
  return EncodeHTML(text);
}

bool TCriteriaEditor::RowEnabled(int32_t row) const {
  const TCriterion* criterion = At(row);
  return criterion && criterion->Enabled();
}

int32_t TCriteriaEditor::RowImage(int32_t row) const {
  const TCriterion* criterion = At(row);
  if (!criterion || !drilldowns_) return -1;
  TRef<TAdvStrings> names = MakeRef<TAdvStrings>();
  criterion->GetSummaryNames(*names);
  std::string whole;
  criterion->GetName(whole);
  // The loop takes the first name with a drilldown, so the order of this list is the order of
  // preference.
  names->Add(whole);
  for (int32_t i = 0; i < names->Count(); ++i) {
    if (const TDrilldown* drilldown = drilldowns_->GetByName(names->GetString(i))) {
      return drilldown->ImageIndex();
    }
  }
  return -1;
}

void TCriteriaEditor::Toggle(int32_t row) {
  TCriterion* criterion = At(row);
  if (!criterion) return;
  criterion->SetEnabled(!criterion->Enabled());
  // Tests the state after the flip: a criterion just ticked on keeps its values.
  if (!criterion->Enabled()) criterion->Clear();
}

void TCriteriaEditor::EnableAll() {
  for (int32_t row = 0; row < Count(); ++row) {
    if (!RowEnabled(row)) Toggle(row);
  }
}

void TCriteriaEditor::ClearAll() {
  for (int32_t row = 0; row < Count(); ++row) {
    if (RowEnabled(row)) Toggle(row);
  }
}

void TCriteriaEditor::InvertAll() {
  // Ticked rows are cleared on the way, so inverting twice does not bring their values back.
  for (int32_t row = 0; row < Count(); ++row) Toggle(row);
}

void TCriteriaEditor::EditCriterion(int32_t row, const TCriterionEdit& edit) {
  TCriterion* criterion = At(row);
  if (!criterion || !edit) return;
  TRef<TCriterion> copy(AdvClone(criterion));
  // Until this line only the clone has changed, so a cancelled edit leaves the values as they
  // were.
  if (edit(*copy)) criterion->Assign(copy.get());
  if (criterion->Includes().Count() == 0) criterion->SetEnabled(false);
}

void TCriteriaEditor::ToggleWithEdit(int32_t row, const TCriterionEdit& edit) {
  TCriterion* criterion = At(row);
  if (!criterion) return;
  if (criterion->Enabled()) {
    Toggle(row);
    return;
  }
  // Ticked before the edit, so the clone is taken from a ticked criterion. If the edit leaves no
  // included value, EditCriterion takes the tick off again.
  criterion->SetEnabled(true);
  if (criterion->Includes().Count() == 0) EditCriterion(row, edit);
}

bool TCriteriaEditor::AnyEnabled() const {
  for (int32_t row = 0; row < Count(); ++row) {
    if (RowEnabled(row)) return true;
  }
  return false;
}
