/*
 * Keeps the rule by which summary items are picked: a style, and the operands the styles read. The
 * Select methods set the style with its operand and leave the operands of the other styles alone.
 * IsValid and GetCaption then judge by the current style. The masks are derived from the filter
 * texts on request, so the texts are what is assigned and stored.
 */
#include "model/summaries/Selections.h"

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvConversions.h"

namespace {

// Names and mask texts: each once, joined with ", ".
void KeepListRules(TRef<TAdvStrings>& list) {
  // Define can leave a nil list behind as well as the constructor, and Names() and Filters()
  // dereference without a test.
  if (!list) list = MakeRef<TAdvStrings>();
  list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  list->SetSeparator(", ");
}

// One more than the highest style, Filtered = 4. A style added to the enum without raising this
// would be read back as All by Define.
constexpr uint8_t kStyleCount = 5;

}  // namespace

TSelection::TSelection() : masks_(MakeRef<TAdvMasks>()) {
  KeepListRules(names_);
  KeepListRules(filters_);
  masks_->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
}

void TSelection::Clear() {
  style_ = TSelectionStyle::All;
  keep_ = 5;
  column_ = -1;
  direction_ = 1;
  names_->Clear();
  filters_->Clear();
  value_ = 0;
}

// The column is left as set before. A count of 0 or less is stored as given and makes IsValid
// return false.
void TSelection::SelectTop(int32_t count) {
  style_ = TSelectionStyle::TopOrBottom;
  direction_ = -1;
  keep_ = count;
}

void TSelection::SelectBottom(int32_t count) {
  style_ = TSelectionStyle::TopOrBottom;
  direction_ = 1;
  keep_ = count;
}

// The list is emptied before `names` is read, so `names` must not be this selection's own Names().
void TSelection::SelectNames(const TAdvStrings& names) {
  style_ = TSelectionStyle::Selected;
  names_->Clear();
  names_->AddAll(names);
}

void TSelection::SelectMatching(std::string_view mask) {
  style_ = TSelectionStyle::Matched;
  filters_->Clear();
  filters_->Add(mask);
}

bool TSelection::IsValid() const {
  switch (style_) {
    case TSelectionStyle::All:
      return true;
    case TSelectionStyle::TopOrBottom:
      return keep_ > 0;
    case TSelectionStyle::Selected:
      return names_->Count() > 0;
    case TSelectionStyle::Matched:
      return filters_->Count() > 0;
    case TSelectionStyle::Filtered:
      return value_ > 0;
  }
  // Reached when SetStyle was given a number outside the enum.
  return false;
}

// The result is this object's own mask list, refilled by each call: what a caller got earlier
// changes with the next call.
TAdvMasks& TSelection::GetMasks() {
  masks_->Clear();
  for (int32_t i = 0; i < filters_->Count(); ++i) masks_->AddMask(filters_->GetString(i));
  return *masks_;
}

void TSelection::GetCaption(int32_t count, std::string& text) const {
  switch (style_) {
    case TSelectionStyle::TopOrBottom:
      // Ranking matters while it leaves something out: keep 10 of 25 gives "Top 10 %s", keep 10 of
      // 10 gives "All %s ".
      if (keep_ > 0 && keep_ < count) {
        text = direction_ < 0 ? "Top " : "Bottom ";
        text += RealToStringNumber(keep_, 0);
        text += " %s";
      } else {
        text = "All %s ";  // the trailing blank is the caption's own
      }
      return;
    case TSelectionStyle::Selected:
      text = "Selected %s";
      return;
    case TSelectionStyle::Matched:
      text = "Matched %s";
      return;
    case TSelectionStyle::Filtered:
      text = "Filtered %s";
      return;
    case TSelectionStyle::All:
      break;
  }
  text = "All %s";
}

void TSelection::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TSelection>(source);
  if (!other) throw EAdvAssign(this, source);
  style_ = other->style_;
  keep_ = other->keep_;
  column_ = other->column_;
  direction_ = other->direction_;
  names_->Assign(other->names_.get());
  filters_->Assign(other->filters_.get());
  value_ = other->value_;
}

void TSelection::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // The filer works on a plain byte, which is checked before it becomes a style again.
  auto style = static_cast<uint8_t>(style_);
  filer.Field("Style").DefineEnumerated(style);
  // A damaged file may hold any number: it reads as All.
  style_ = style < kStyleCount ? static_cast<TSelectionStyle>(style) : TSelectionStyle::All;
  filer.Field("Keep").DefineInteger(keep_);
  filer.Field("Column").DefineInteger(column_);
  filer.Field("Direction").DefineInteger(direction_);
  filer.Field("Names").DefineObject(names_);
  filer.Field("Filters").DefineObject(filters_);
  // Reading may have replaced the lists or left them nil, so the rules are set again.
  KeepListRules(names_);
  KeepListRules(filters_);
  filer.Field("Exact").DefineBoolean(exact_);
  // Only the tagged binary reader meets files written before "Value".
  if (!IsA<TAdvReader>(&filer) || IsA<TAdvXMLReader>(&filer)) {
    filer.Field("Value").DefineReal(value_);
    return;
  }
  // Files written before "Value" existed end here.
  if (filer.Peek() != TAdvFilerType::Real) {
    // Set explicitly, because the object read into may hold a threshold from earlier use.
    value_ = 0;
    return;
  }
  filer.Field("Value").DefineReal(value_);
  // The old string has to be consumed, or whatever is read next from the file would start at the
  // wrong place.
  if (filer.Peek() == TAdvFilerType::String) {
    std::string dropped;  // a field of older files
    filer.DefineString(dropped);
  }
}
