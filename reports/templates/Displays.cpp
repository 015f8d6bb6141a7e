/*
 * Copies the display settings of report elements and passes them through a filer field by field,
 * each class calling its base first. Define serves reading as well as other filers, and only the
 * overview tells them apart, because its stored summaries come in two forms. Assign casts its
 * source without a check of its own, so the source must be of the same class. Each table or
 * overview keeps its own columns or pairs object, and Assign copies into it.
 */
#include "reports/templates/Displays.h"

#include "foundation/collections/AdvBooleans.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/collections/AdvItems.h"
#include "model/selection/StringSets.h"

void TDisplay::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  visible_ = static_cast<const TDisplay*>(source)->visible_;
}

void TDisplay::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Visible").DefineBoolean(visible_);
}

TTableDisplay::TTableDisplay() : columns_(MakeRef<TAdvBooleans>()) {}

TTableDisplay::~TTableDisplay() = default;

void TTableDisplay::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  columns_->Assign(static_cast<const TTableDisplay*>(source)->columns_.get());
}

void TTableDisplay::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Columns").DefineObject(columns_);
  // Columns() and Assign dereference columns_, so it must not stay null after a read.
  if (!columns_) columns_ = MakeRef<TAdvBooleans>();  // a stored nil: no columns chosen
}

void TChartDisplay::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TChartDisplay*>(source);
  View3D = other->View3D;
  Style = other->Style;
  Versus = other->Versus;
  Keep = other->Keep;
}

void TChartDisplay::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("View3D").DefineBoolean(View3D);
  filer.Field("Style").DefineEnumerated(Style);
  filer.Field("Versus").DefineInteger(Versus);
  filer.Field("Keep").DefineInteger(Keep);
}

// A pair is a repeat only when key and value both match: the same summary under two aliases makes
// two pairs.
int32_t TOverviewSelects::Add(std::string_view key, std::string_view value) {
  const int32_t present = IndexOf(key, value);
  return present >= 0 ? present : TAdvStringMatch::Add(key, value);
}

std::string TOverviewSelects::GetCaption(int32_t index) const {
  const TMatchItem& pair = GetItem(index);
  return pair.Value.empty() ? pair.Key : pair.Key + " (" + pair.Value + ")";
}

TOverviewDisplay::TOverviewDisplay() : summaries_(MakeRef<TOverviewSelects>()) {}

TOverviewDisplay::~TOverviewDisplay() = default;

bool TOverviewDisplay::IsVisible() const {
  return Visible() && (Primaries || Overalls) && summaries_->Count() > 0;
}

void TOverviewDisplay::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TOverviewDisplay*>(source);
  summaries_->Assign(other->summaries_.get());
  Primaries = other->Primaries;
  Overalls = other->Overalls;
}

void TOverviewDisplay::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  if (IsA<TAdvReader>(&filer)) {
    ReadSummaries(filer);
  } else {
    filer.Field("Summaries").DefineObject(summaries_);
  }
  filer.Field("Primaries").DefineBoolean(Primaries);
  filer.Field("Overalls").DefineBoolean(Overalls);
}

void TOverviewDisplay::ReadSummaries(TAdvFiler& filer) {
  // The held list would refuse a stored set of another class, so the value
  // is read into an empty variable that admits both forms.
  TAdvObject* read = nullptr;
  try {
    filer.Field("Summaries").DefineObject(read, TAdvItems::ClassInfo());
  } catch (...) {
    // A read that fails midway may already have set the variable, and no reference holds the
    // object yet.
    AdvFree(read);
    throw;
  }
  TRef<TAdvObject> held(read);
  // Clearing first makes a stored nil mean no pairs, and IsVisible is then false. It also leaves
  // the list empty when the error below is raised.
  summaries_->Clear();
  if (!held) return;
  if (auto* pairs = AdvCast<TOverviewSelects>(held.get())) {
    summaries_->Assign(pairs);
  } else if (auto* names = AdvCast<TStringSet>(held.get())) {
    for (int32_t i = 0; i < names->Count(); ++i) summaries_->Add(names->GetString(i), "");
  } else {
    Error("Define", std::string("Expected object TOverviewSelects but found object ") +
                        held->ClassName());
  }
}
