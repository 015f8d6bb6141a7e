/*
 * Finds the name stored for a text in three stages: remembered answers, the exact hash table, then
 * the wildcard masks. AddMask feeds either the table or the masks, and Lookup writes each newly
 * worked-out answer back to the memo. Clear and Assign drop those answers, because they were
 * worked out from the patterns being replaced.
 */
#include "model/selection/StringMasks.h"

#include "foundation/objects/AsciiCase.h"

// ---- TStringHashable

void TStringHashable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // A source of another class leaves the value unchanged.
  if (const auto* other = AdvCast<const TStringHashable>(source)) value_ = other->value_;
}

// ---- TStringHash

void TStringHash::SetValue(std::string_view value, std::string_view key) {
  static_cast<TStringHashable*>(Force(key))->SetValue(value);
}

void TStringHash::GetValue(std::string_view key, std::string_view fallback,
                           std::string& out) const {
  const TStringHashable* entry = FindHashed(key, StringHashBase27(key));
  out.assign(entry ? std::string_view(entry->Value()) : fallback);
}

TStringHashable* TStringHash::FindHashed(std::string_view key, uint32_t hash) const {
  // An empty table has no buckets, and the modulo below would divide by zero.
  if (Capacity() == 0) return nullptr;
  // Every entry is a TStringHashable: Insert refuses other classes.
  for (TAdvHashable* item = BucketHead(hash % Capacity()); item; item = item->NextItem()) {
    // Different hashes can share a bucket: with a capacity of 10, 13 and 23 both land in bucket 3.
    // The name is compared only when the hash is equal.
    if (item->HashCode() != hash) continue;
    auto* entry = static_cast<TStringHashable*>(item);
    if (AsciiEqualsIgnoreCase(entry->Name(), key)) return entry;
  }
  return nullptr;
}

// ---- TStringMasks

TStringMasks::TStringMasks() : exact_(MakeRef<TStringHash>()), wilds_(MakeRef<TStringWilds>()) {}

void TStringMasks::AddMask(std::string_view name, std::string_view pattern,
                           bool allow_wildcards) {
  if (allow_wildcards && IsWildcard(pattern)) {
    wilds_->AddNamed(name, pattern);
  } else {
    exact_->SetValue(name, pattern);
    // Lookup asks the memo first, so without this a text looked up earlier would keep its old
    // name.
    answers_.Rename(pattern, name);
  }
}

void TStringMasks::Clear() {
  answers_.Clear();
  wilds_->Clear();
  exact_->Clear();
}

TStringHashable* TStringMasks::FindExact(std::string_view text) const {
  return exact_->FindHashed(text, StringHashBase27(text));
}

bool TStringMasks::Lookup(std::string_view text, std::string& name) {
  std::string_view remembered;
  switch (answers_.Find(text, remembered)) {
    case TTextMemo::TFound::Match:
      name.assign(remembered);
      return true;
    // A remembered miss also spares the scan of the wildcard masks.
    case TTextMemo::TFound::Miss:
      name.assign(text);
      return false;
    case TTextMemo::TFound::None:
      break;
  }
  bool found;
  if (const TStringHashable* entry = FindExact(text)) {
    name.assign(entry->Value());
    found = true;
  } else {
    found = wilds_->FindMatch(text, name);
  }
  answers_.Remember(text, name, found);
  return found;
}

bool TStringMasks::Matches(std::string_view text) {
  std::string name;
  return Lookup(text, name);
}

void TStringMasks::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TStringMasks>(source);
  if (!other) throw EAdvAssign(this, source);
  answers_.Clear();
  exact_->Assign(other->exact_.get());
  wilds_->Assign(other->wilds_.get());
}
