#include "foundation/collections/Hashes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvFormats.h"

namespace {

uint32_t Base27Digit(char c) {
  return static_cast<uint8_t>(static_cast<uint8_t>(AsciiUpper(c)) - 65);
}

// The base-27 digits of eight bytes at once (byte k of the result is the
// digit of byte k of `bytes`): ASCII lower case folded to upper case, then
// 65 taken off each byte modulo 256, without a carry crossing bytes.
uint64_t Base27DigitsOfEight(uint64_t bytes) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const uint64_t low7 = bytes & kLow7;
  // The high bit of each byte: at least "a", above "z", below 0x80.
  const uint64_t from_a = low7 + 0x1F1F1F1F1F1F1F1Full;
  const uint64_t past_z = low7 + 0x0505050505050505ull;
  const uint64_t lower = (from_a ^ past_z) & ~bytes & kHigh;
  const uint64_t upper = bytes - (lower >> 2);  // 0x80 >> 2 is the case bit
  constexpr uint64_t kA = 0x4141414141414141ull;
  return ((upper | kHigh) - kA) ^ ((upper ^ ~kA) & kHigh);
}

// The sum of digit k x 27^k over eight digits (one a byte), modulo 2^32:
// pairs, then fours, in lanes wide enough that no sum spills into the next.
uint32_t Base27SumOfEight(uint64_t digits) {
  constexpr uint64_t kBytes = 0x00FF00FF00FF00FFull;
  constexpr uint64_t kPairs = 0x0000FFFF0000FFFFull;
  const uint64_t pairs = (digits & kBytes) + ((digits >> 8) & kBytes) * 27;          // <= 7,140
  const uint64_t fours = (pairs & kPairs) + ((pairs >> 16) & kPairs) * (27 * 27);  // < 2^23
  return static_cast<uint32_t>(fours) + static_cast<uint32_t>(fours >> 32) * (27 * 27 * 27 * 27);
}

uint64_t Base27LoadEight(const char* at) {
  uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
  return bytes;
}

}  // namespace

uint32_t StringHashBase27(std::string_view text) {
  // Eight digits per step, so that the chain of multiplications by the
  // running power is an eighth as long; the sum is the same modulo 2^32.
  constexpr uint32_t kPower4 = 27 * 27 * 27 * 27;
  constexpr uint32_t kPower8 = kPower4 * kPower4;  // wraps, as the sum does
  uint32_t hash = 0;
  uint32_t power = 1;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    hash += Base27SumOfEight(Base27DigitsOfEight(Base27LoadEight(text.data() + i))) * power;
    power *= kPower8;
  }
  const std::size_t rest = text.size() - i;
  if (rest > 0 && text.size() >= 8) {
    // The last eight bytes, shifted so that only the `rest` not yet summed
    // remain, low first; the digits of the bytes shifted in are masked off.
    const uint64_t last = Base27LoadEight(text.data() + text.size() - 8) >> (8 * (8 - rest));
    const uint64_t kept = (uint64_t{1} << (8 * rest)) - 1;
    return hash + Base27SumOfEight(Base27DigitsOfEight(last) & kept) * power;
  }
  for (; i < text.size(); ++i) {
    hash += Base27Digit(text[i]) * power;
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

void THash::CheckItemClass(const TAdvHashable* item, const char* method) const {
  if (item && !item->InheritsFrom(ItemClass())) {
    Error(method, std::string("Can only contain objects descended from ") + ItemClass().name);
  }
}

void THash::Insert(TAdvHashable* item) {
  TRef<TAdvHashable> held(item);
  CheckItemClass(item, "Insert");
  inherited::Insert(held.release());
}

TAdvHashable* THash::Force(const TAdvHashable* item) {
  CheckItemClass(item, "Force");
  return inherited::Force(item);
}

TRef<THashable> THash::NewItem() const {
  TRef<TAdvObject> made(ItemClass().CreateInstance());
  if (!IsA<THashable>(made.get())) {
    Error("Search", std::string("Item class ") + ItemClass().name + " is not a THashable");
  }
  return TRef<THashable>(static_cast<THashable*>(made.release()));
}

THashable* THash::Search(std::string_view name) {
  if (!search_) search_ = NewItem();
  search_->SetName(name);
  return search_.get();
}

THashable* THash::FindCoded(uint32_t hash_code, std::string_view name) const {
  // Every stored item is a THashable: Insert refuses other classes.
  return static_cast<THashable*>(Lookup(hash_code, [name](const TAdvHashable& item) {
    const std::string& stored = static_cast<const THashable&>(item).Name();
    // Names mostly come back as they were stored: bytes first, case second.
    // An empty name may have no bytes at all (a null view): it is not
    // compared byte by byte.
    return stored.size() == name.size() &&
           (name.empty() || std::memcmp(stored.data(), name.data(), name.size()) == 0 ||
            AsciiEqualsIgnoreCase(stored, name));
  }));
}

THashable* THash::Find(std::string_view name) const {
  return FindCoded(StringHashBase27(name), name);
}

THashable* THash::Force(std::string_view name) {
  // As TAdvHash::Force: a full table grows before the look-up, whether or not
  // the name is there, so that the bucket order stays that of the stored forms.
  if (Count() >= Threshold()) Rehash();
  const uint32_t hash_code = StringHashBase27(name);
  if (THashable* present = FindCoded(hash_code, name)) return present;
  // A fresh item named so is what a copy of the search item would be, made
  // without a second hashing and the field-by-field copy.
  TRef<THashable> made = NewItem();
  made->SetNameCoded(name, hash_code);
  Link(made.get());
  return made.release();
}

void THash::Delete(std::string_view name) { Remove(Search(name)); }
