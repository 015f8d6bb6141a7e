/*
 * Holds the state common to report elements and answers questions about it: summary name, caption,
 * title, depth and ancestry. Names come from a fallback chain, the element's own name first and
 * then the alias or summary, while a missing parent marks the root. Depth and ancestry follow the
 * borrowed parent pointers upwards, so they depend on the branch keeping those current. TElements
 * searches and sorts siblings, and TDisplayElement adds a table and a chart, which it copies and
 * stores after the base fields.
 */
#include "reports/templates/Elements.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Selections.h"
#include "model/summaries/SummaryLists.h"
#include "reports/templates/Displays.h"

TElement::TElement() : selection_(MakeRef<TSelection>()) {
  selection_->SetColumn(2);
  selection_->SetDirection(-1);
}

TElement::~TElement() = default;

void TElement::SetLevels(TSummaryList* levels) { levels_.reset(levels); }

void TElement::ShareSelection(TSelection& selection) {
  selection_ = TRef<TSelection>::Linked(&selection);
}

// The parent is tested first, so an element not yet added to a branch also answers "Organization",
// whatever its summaries or aliases.
void TElement::GetSummaryName(std::string& text) const {
  if (!parent_) {
    text = "Organization";
  } else {
    text = IsAliased() ? aliases_ : summaries_;
  }
}

int32_t TElement::GetDepth() const {
  int32_t depth = 0;
  for (const TElement* up = parent_; up; up = up->parent_) ++depth;
  return depth;
}

void TElement::GetCaption(std::string& text) const {
  if (!name_.empty()) {
    text = name_;
  } else {
    GetSummaryName(text);
  }
}

void TElement::GetTitle(int32_t /*count*/, std::string& text) const {
  if (!name_.empty()) {
    text = name_;
    return;
  }
  // For any number of rows: a top or bottom N always reads "Top N".
  std::string pattern;
  // The pattern carries %s where the summary name goes: "Top 10 %s" with "Users" gives "Top 10
  // Users".
  selection_->GetCaption(INT32_MAX, pattern);
  std::string summary_name;
  GetSummaryName(summary_name);
  text = StringReplace(pattern, "%s", summary_name, true);
}

bool TElement::HasSelection() const { return selection_->IsValid(); }

// The walk starts at the parent, so an element is not its own ancestor, and null answers false.
bool TElement::HasAncestor(const TElement* element) const {
  for (const TElement* up = parent_; up; up = up->parent_) {
    if (up == element) return true;
  }
  return false;
}

void TElement::Clear() {
  enabled_ = true;
  name_.clear();
  description_.clear();
  summaries_.clear();
  aliases_.clear();
  selection_->Clear();
}

void TElement::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TElement*>(source);
  enabled_ = other->enabled_;
  name_ = other->name_;
  description_ = other->description_;
  summaries_ = other->summaries_;
  aliases_ = other->aliases_;
  // Copied into the existing selection object instead of replacing it, so an element joined by
  // ShareSelection sees the new values too.
  selection_->Assign(other->selection_.get());
  sort_column_ = other->sort_column_;
  sort_direction_ = other->sort_direction_;
}

void TElement::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // Files of older versions have no "Enabled": their elements are enabled.
  if (!IsA<TAdvReader>(&filer) || filer.Peek() == TAdvFilerType::Boolean) {
    // When reading, the type of the next value decides: a String there is already Name, so the
    // flag is skipped and enabled_ keeps its value. Other filers always get the flag.
    filer.Field("Enabled").DefineBoolean(enabled_);
  }
  filer.Field("Name").DefineString(name_);
  filer.Field("Description").DefineString(description_);
  filer.Field("Summaries").DefineString(summaries_);
  filer.Field("Aliases").DefineString(aliases_);
  filer.Field("Selection").DefineObject(selection_);
  if (!selection_) selection_ = MakeRef<TSelection>();  // a stored nil: all rows
  filer.Field("Column").DefineInteger(sort_column_);
  filer.Field("Direction").DefineInteger(sort_direction_);
}

// The lowest index wins among equal names, and an empty name finds the first unnamed element.
int32_t TElements::IndexOfName(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (StringCompareInsensitive(GetElement(i)->Name(), name) == 0) return i;
  }
  return -1;
}

void TElements::SortByName() {
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    return StringCompareInsensitive(static_cast<const TElement*>(a)->Name(),
                                    static_cast<const TElement*>(b)->Name());
  });
}

void TElements::SortByDescription() {
  SortedBy([](const TAdvObject* a, const TAdvObject* b) {
    return StringCompareInsensitive(static_cast<const TElement*>(a)->Description(),
                                    static_cast<const TElement*>(b)->Description());
  });
}

TDisplayElement::TDisplayElement()
    : table_(MakeRef<TTableDisplay>()), chart_(MakeRef<TChartDisplay>()) {}

TDisplayElement::~TDisplayElement() = default;

// With the table visible and the chart hidden this gives, for example, "Table of top 10 users by
// hits".
void TDisplayElement::GetDescription(std::string& text) const {
  std::string description;
  TElement::GetDescription(description);
  const bool table = table_->Visible();
  const bool chart = chart_->Visible();
  const char* shown = table && chart ? "Table and chart of"
                      : table        ? "Table of"
                      : chart        ? "Chart of"
                                     : "No display of";
  text = std::string(shown) + " " + description;
}

void TDisplayElement::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TDisplayElement*>(source);
  table_->Assign(other->table_.get());
  chart_->Assign(other->chart_.get());
}

void TDisplayElement::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Table").DefineObject(table_);
  // Table() dereferences the pointer, so a stored nil is replaced by a default display; the chart
  // is treated alike.
  if (!table_) table_ = MakeRef<TTableDisplay>();
  filer.Field("Chart").DefineObject(chart_);
  if (!chart_) chart_ = MakeRef<TChartDisplay>();
}
