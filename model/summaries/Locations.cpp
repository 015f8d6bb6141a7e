/*
 * Edits, joins and compares a path of names, and keeps a trail of such paths with a cursor on the
 * current one. Whole-path comparisons go through the joined text, while the first, last and
 * indexed checks look at single parts. Visiting a place cuts the trail behind the cursor and
 * appends a copy, and Back and Forward only move the cursor. The cursor lives beside the list, so
 * clearing, assigning and storing the trail must each handle both.
 */
#include "model/summaries/Locations.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"

// ---- TLocation

void TLocation::SetLast(std::string_view text) {
  if (parts_->Count() == 0) {
    parts_->Add(text);
  } else {
    parts_->SetString(parts_->Count() - 1, text);
  }
}

void TLocation::Clear() { parts_->Clear(); }

void TLocation::DeleteLast() {
  if (parts_->Count() > 0) parts_->SetCount(parts_->Count() - 1);
}

void TLocation::Add(std::string_view text) { parts_->Add(text); }

void TLocation::AddAll(std::span<const std::string> texts) {
  for (const std::string& text : texts) parts_->Add(text);
}

bool TLocation::SameAs(const TLocation& other) const { return GetText() == other.GetText(); }

bool TLocation::LastIs(std::string_view text) const {
  return AsciiEqualsIgnoreCase(GetLast(), text);
}

bool TLocation::FirstIs(std::string_view text) const {
  return AsciiEqualsIgnoreCase(GetFirst(), text);
}

bool TLocation::TextIs(std::string_view text) const {
  return AsciiEqualsIgnoreCase(GetText(), text);
}

bool TLocation::Equals(std::span<const std::string> texts, int32_t last_index) const {
  // A negative last_index matches nothing, not even an empty location. With last_index 1 the
  // location must have exactly two parts.
  if (last_index < 0 || parts_->Count() != last_index + 1) return false;
  // Keeps the loop inside texts when the caller passes fewer names than last_index implies.
  if (static_cast<std::size_t>(last_index) >= texts.size()) return false;
  for (int32_t i = 0; i <= last_index; ++i) {
    if (!AsciiEqualsIgnoreCase(parts_->GetString(i), texts[static_cast<std::size_t>(i)])) {
      return false;
    }
  }
  return true;
}

std::string TLocation::GetFirst() const {
  return parts_->Count() > 0 ? parts_->GetString(0) : std::string();
}

std::string TLocation::GetLast() const {
  return parts_->Count() > 0 ? parts_->GetString(parts_->Count() - 1) : std::string();
}

std::string TLocation::GetText() const {
  std::string text;
  for (int32_t i = 0; i < parts_->Count(); ++i) {
    if (i > 0) text += separator_;
    text += parts_->GetString(i);
  }
  return text;
}

void TLocation::SetText(std::string_view text) {
  parts_->Clear();
  // An empty separator would be found at every position without moving forward, so the loop below
  // would never end.
  if (separator_.empty()) {
    parts_->Add(text);
    return;
  }
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(separator_, from);
    if (at == std::string_view::npos) break;
    parts_->Add(text.substr(from, at - from));
    from = at + separator_.size();
  }
  // The rest after the last separator is added even when empty: "A | B" gives two parts, and an
  // empty text gives one empty part, so the depth is then 1 and not 0.
  parts_->Add(text.substr(from));
}

void TLocation::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TLocation*>(source);
  parts_->Assign(other->parts_.get());
  separator_ = other->separator_;
}

void TLocation::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Parts").DefineObject(parts_);
}

// ---- THistory

void THistory::Back() {
  if (CanBack()) --index_;
}

void THistory::Forward() {
  if (CanForward()) ++index_;
}

void THistory::Visit(const TLocation* location) {
  if (!location) return;
  // The cut comes before the comparison, so visiting the current place again still drops the
  // forward entries. With five entries and index 1, two remain.
  if (index_ + 1 < Count()) SetCount(index_ + 1);
  if (TLocation* current = GetCurrent(); current && current->SameAs(*location)) return;
  index_ = Add(AdvClone(location));
}

TLocation* THistory::GetCurrent() const {
  return index_ >= 0 && index_ < Count() ? GetLocation(index_) : nullptr;
}

int32_t THistory::IndexOfLocation(std::string_view text) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (GetLocation(i)->FirstIs(text)) return i;
  }
  return -1;
}

void THistory::Clear() {
  inherited::Clear();
  // Without the reset, CanBack could stay true on an empty history.
  index_ = -1;
}

void THistory::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  index_ = static_cast<const THistory*>(source)->index_;
}

void THistory::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Index").DefineInteger(index_);
}
