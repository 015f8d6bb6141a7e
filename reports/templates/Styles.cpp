/*
 * Fills named sets of summary class names and finds them in a list. A style can draw its
 * description from its own items, and it is copied and stored as the inherited string set plus two
 * texts. The list looks a style up by a linear scan of the names, and Force adds one when the scan
 * finds none.
 */
#include "reports/templates/Styles.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"

TStyle::TStyle() {
  SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  SetSorted(true);
}

TRef<TStyle> TStyle::CreateNamed(std::string_view name, std::string_view description) {
  auto style = MakeRef<TStyle>();
  style->SetName(name);
  style->SetDescription(description);
  return style;
}

void TStyle::AddSummaries(std::initializer_list<TSummariesClass> classes) {
  for (TSummariesClass summaries_class : classes) Add(summaries_class->DefaultName());
}

void TStyle::DescribeFromItems() {
  std::string text;
  for (int32_t i = 0; i < Count(); ++i) {
    if (i > 0) text += ", ";
    text += GetString(i);
  }
  description_ = text;
}

void TStyle::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TStyle*>(source);
  name_ = other->name_;
  description_ = other->description_;
}

void TStyle::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
  filer.Field("Description").DefineString(description_);
}

TStyle* TStyles::Force(std::string_view name) {
  const int32_t index = IndexOfName(name);
  if (index >= 0) return GetStyle(index);
  TRef<TStyle> style = TStyle::CreateNamed(name, "");
  // Kept before release() empties the reference; the list takes the object over, so the caller's
  // pointer stays borrowed.
  TStyle* added = style.get();
  Add(style.release());
  return added;
}

int32_t TStyles::IndexOfName(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (StringCompareInsensitive(GetStyle(i)->Name(), name) == 0) return i;
  }
  return -1;
}
