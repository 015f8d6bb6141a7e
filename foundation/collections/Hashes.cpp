#include "foundation/collections/Hashes.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvFormats.h"

uint32_t StringHashBase27(std::string_view text) {
  uint32_t hash = 0;
  uint32_t power = 1;
  for (char c : text) {
    const auto digit = static_cast<uint8_t>(static_cast<uint8_t>(AsciiUpper(c)) - 65);
    hash += digit * power;
    power *= 27;
  }
  return hash;
}

// ---- THashable

void THashable::SetName(std::string_view name) {
  name_.assign(name);
  CalculateHashCode();
}

void THashable::CalculateHashCode() { SetHashCode(StringHashBase27(name_)); }

bool THashable::Equals(const TAdvHashable* other) const {
  if (!inherited::Equals(other)) return false;
  const auto* named = AdvCast<const THashable>(other);
  return named && AsciiEqualsIgnoreCase(name_, named->name_);
}

void THashable::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
}

void THashable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const THashable>(source);
  if (!other) throw EAdvAssign(this, source);
  SetName(other->name_);
}

// ---- THash

THash::THash() { SetCapacity(kInitialCapacity); }

uint32_t THash::PrimeCapacity(uint64_t wanted) {
  const auto* found =
      std::lower_bound(kPrimes.begin(), kPrimes.end(), wanted,
                       [](uint32_t prime, uint64_t value) { return prime < value; });
  return found == kPrimes.end() ? 0 : *found;
}

void THash::GrowCapacity() {
  const uint32_t prime = PrimeCapacity(2 * uint64_t{Capacity()} + 1);
  if (prime == 0) Error("Expand", Format("Unable to expand table past %d", {kPrimes.back()}));
  SetCapacity(prime);
}

void THash::Insert(TAdvHashable* item) {
  if (item && !item->InheritsFrom(ItemClass())) {
    TRef<TAdvHashable> refused(item);
    Error("Insert", std::string("Can only contain objects descended from ") + ItemClass().name);
  }
  inherited::Insert(item);
}

THashable* THash::Search(std::string_view name) const {
  if (!search_) {
    TRef<TAdvObject> made(ItemClass().CreateInstance());
    if (!IsA<THashable>(made.get())) {
      Error("Search", std::string("Item class ") + ItemClass().name + " is not a THashable");
    }
    search_.reset(static_cast<THashable*>(made.release()));
  }
  search_->SetName(name);
  return search_.get();
}

THashable* THash::Find(std::string_view name) const {
  return static_cast<THashable*>(Get(Search(name)));
}

THashable* THash::Force(std::string_view name) {
  return static_cast<THashable*>(TAdvHash::Force(Search(name)));
}

void THash::Delete(std::string_view name) { Remove(Search(name)); }
