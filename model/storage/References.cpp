/*
 * Turns texts and IPv4 addresses into dense indexes, counted from 0 in order of arrival, and back
 * again. Two append-only lists hold the values, and a hash table beside them finds values already
 * present. The table is not stored: BeginUpdate builds it from the list, interning then finds or
 * appends, and EndUpdate drops it while the list stays. Interning outside such an update appends
 * without looking for an equal value. Table slots lead back into the lists, and a small memory of
 * recent answers does too, so code that empties or replaces a list must also forget that memory.
 */
#include "model/storage/References.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"

namespace {

constexpr const char* kCapacityExceeded = "Maximum Hash Table Capacity Exceeded.";

// Equal texts ignoring ASCII case; the same spelling is the common case.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The empty case is answered before memcmp, as an empty view may carry a null pointer.
  if (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  return AsciiEqualsIgnoreCase(a, b);
}

// The capacity after growing from `capacity`: a quarter of the larger of it
// and the minimum more.
int32_t GrownCapacity(int32_t capacity) {
  // Above the minimum, 1000 grows to 1250; from 0 the step is a quarter of the minimum, so growth
  // never stalls at zero.
  return capacity + std::max(capacity, TStringReferences::kMinimumSlots) / 4;
}

// Room for max(capacity, the minimum) values. The capacity grows by a
// quarter at a time; the memory behind it at least doubles, so that growing
// copies each value once rather than four times.
template <class Vector>
void ReserveAtLeast(Vector& values, int32_t capacity) {
  const auto wanted = static_cast<std::size_t>(std::max(capacity, TStringReferences::kMinimumSlots));
  // With memory for 1000 values and 1250 wanted, 2000 are reserved, so the next steps to 1562 and
  // 1952 move nothing.
  if (wanted > values.capacity()) values.reserve(std::max(wanted, values.capacity() * 2));
}

// Reads the values after "Count" up to the End marker; the number read must
// be the stored count. `read_many` reads the values it can at once and
// answers how many (maybe none); `read` reads one.
template <class Add, class Read, class ReadMany>
void LoadValues(TAdvFiler& filer, const TAdvObject& owner, Add&& add, Read&& read,
                ReadMany&& read_many) {
  int32_t count = 0;
  // Values are added as they are read and the count is compared only afterwards, so on a mismatch
  // the list already holds what was read.
  filer.Field("Count").DefineInteger(count);
  filer.DefineBegin();
  int32_t read_count = 0;
  while (filer.Peek() != TAdvFilerType::End) {
    read_count += read_many();
    // The bulk read may have consumed the last value, so the marker is looked for again before a
    // single read.
    if (filer.Peek() == TAdvFilerType::End) break;
    add(read());
    ++read_count;
  }
  filer.DefineEnd();
  if (read_count != count) {
    owner.Error("Load", "Stored count " + std::to_string(count) + " does not match the " +
                            std::to_string(read_count) + " values stored.");
  }
}

}  // namespace

// --- TStringReferences ------------------------------------------------------------

int32_t TStringReferences::Add(std::string_view text) {
  // Appends without looking for duplicates; finding those is the caller's task. A record is a
  // header of index and length followed by the text's bytes, and records_ keeps its offset. After
  // a first text "abc" at offset 0, the second record starts at kHeader + 3. Such offsets need not
  // be aligned, hence the memcpy of the header.
  int32_t index = Count();
  if (index >= capacity_) SetCapacity(GrownCapacity(capacity_));
  // Taken before Append, which moves the end of chars_ on.
  const uint64_t record = chars_.size();
  const uint32_t header[2] = {static_cast<uint32_t>(index), static_cast<uint32_t>(text.size())};
  char* at = chars_.Append(kHeader + text.size());
  std::memcpy(at, header, kHeader);
  if (!text.empty()) std::memcpy(at + kHeader, text.data(), text.size());
  *records_.Append(1) = record;
  return index;
}

// Growing changes only the number here, as Add's appends extend the buffers. A capacity below
// Count() drops the values from that index on.
void TStringReferences::SetCapacity(int32_t capacity) {
  if (capacity < 0) Error("SetCapacity", "Invalid capacity " + std::to_string(capacity));
  capacity_ = capacity;
  if (Count() > capacity) {
    // The offset of the first dropped record is where the kept bytes end; it must be read before
    // records_ is cut.
    chars_.Truncate(records_[static_cast<std::size_t>(capacity)]);
    records_.Truncate(static_cast<std::size_t>(capacity));
  }
  if (capacity == 0) {
    // Swapping with empty buffers gives the memory back.
    platform::LargeBuffer<char>().swap(chars_);
    platform::LargeBuffer<uint64_t>().swap(records_);
  }
}

// capacity_ stays as it was; SetCapacity(0) is the way to reset it too.
void TStringReferences::Clear() {
  chars_.clear();
  records_.clear();
}

void TStringReferences::Save(TAdvFiler& filer) {
  inherited::Save(filer);
  int32_t count = Count();
  filer.Field("Count").DefineInteger(count);
  filer.DefineBegin();
  std::string value;
  for (int32_t i = 0; i < count; ++i) {
    value.assign(Get(i));
    filer.DefineString(value);
  }
  filer.DefineEnd();
}

void TStringReferences::Load(TAdvFiler& filer) {
  Clear();
  inherited::Load(filer);
  std::string value;
  LoadValues(
      filer, *this, [this](const std::string& text) { Add(text); },
      [&]() -> const std::string& {
        filer.DefineString(value);
        return value;
      },
      [&] { return filer.ReadStrings([this](std::string_view text) { Add(text); }); });
}

void TStringReferences::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TStringReferences*>(source);
  // Offsets count from the start of chars_, so they hold in the copy unchanged.
  chars_ = other->chars_;
  records_ = other->records_;
  capacity_ = other->capacity_;
}

// --- TCardinalReferences ---------------------------------------------------------

int32_t TCardinalReferences::Add(uint32_t value) {
  int32_t index = Count();
  if (index >= capacity_) SetCapacity(GrownCapacity(capacity_));
  values_.push_back(value);
  return index;
}

void TCardinalReferences::SetCapacity(int32_t capacity) {
  if (capacity < 0) Error("SetCapacity", "Invalid capacity " + std::to_string(capacity));
  capacity_ = capacity;
  if (Count() > capacity) values_.resize(static_cast<std::size_t>(capacity));
  if (capacity == 0) {
    // Returns here because ReserveAtLeast would at once reserve the minimum again.
    std::vector<uint32_t>().swap(values_);
    return;
  }
  ReserveAtLeast(values_, capacity);
}

void TCardinalReferences::Clear() { values_.clear(); }

void TCardinalReferences::Save(TAdvFiler& filer) {
  inherited::Save(filer);
  int32_t count = Count();
  filer.Field("Count").DefineInteger(count);
  filer.DefineBegin();
  for (uint32_t value : values_) filer.DefineCardinal(value);
  filer.DefineEnd();
}

void TCardinalReferences::Load(TAdvFiler& filer) {
  Clear();
  inherited::Load(filer);
  LoadValues(
      filer, *this, [this](uint32_t value) { Add(value); },
      [&filer]() {
        uint32_t value = 0;
        filer.DefineCardinal(value);
        return value;
      },
      [] { return 0; });
}

void TCardinalReferences::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TCardinalReferences*>(source);
  values_ = other->values_;
  capacity_ = other->capacity_;
}

// --- TReferenceHashable ---------------------------------------------------------------

void TReferenceHashable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  index_ = static_cast<const TReferenceHashable*>(source)->index_;
}

// --- TReference ------------------------------------------------------------------------

TReference::TReference() : values_(new TStringReferences()) {}

// Fails when there is no prime size for the count or the table cannot reserve it. The error names
// Prepare, since the Prepare methods are what call this.
void TReference::ReserveTable(int32_t count) {
  if (THash::PrimeCapacity(static_cast<uint64_t>(count)) == 0 || !table_.Reserve(count)) {
    Error("Prepare", kCapacityExceeded);
  }
}

// Builds the table from the list. A slot's payload is the record's offset in the character buffer,
// not its index, so a candidate's text is compared without going through records_.
void TReference::Prepare() {
  ForgetLast();
  int32_t count = values_->Count();
  ReserveTable(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t record = values_->RecordOf(i);
    std::string_view text = values_->TextAt(record);
    uint32_t hash = TInternTable::HashText(text);
    // A value spelled twice keeps its first index.
    if (table_.Find(hash, [&](uint64_t at) { return SameText(values_->TextAt(at), text); }) ==
        TInternTable::kNone) {
      table_.Insert(hash, record);
    }
  }
}

// The remembered answers go first, since they point at records about to vanish. prepared_ is left
// alone, so clearing inside an update does not end it.
void TReference::Clear() {
  ForgetLast();
  table_.Release();
  values_->Clear();
}

void TReference::ClearKeepingRoom() {
  ForgetLast();
  table_.Forget();
  values_->Clear();
}

void TReference::Release() {
  Clear();
  values_->SetCapacity(0);
}

void TReference::BeginUpdate() {
  // A second call within an update does nothing. The flag is set after Prepare, so a Prepare that
  // raises leaves the dictionary outside an update.
  if (!prepared_) Prepare();
  prepared_ = true;
}

int32_t TReference::Intern(std::string_view text) {
  return InternHashed(text, TInternTable::HashText(text));
}

// The hash must be HashText of this very text: another value would search the wrong slots and add
// a known text again. It goes unused when the cache answers.
int32_t TReference::InternHashed(std::string_view text, uint32_t hash) {
  const TInternCache::TKey key = TInternCache::KeyOf(text);
  const int32_t cached = Cached(key, text);
  return cached >= 0 ? cached : InternKeyed(text, hash, key);
}

int32_t TReference::InternKeyed(std::string_view text, uint32_t hash,
                                const TInternCache::TKey& key) {
  // The first function recognises an equal text, the second appends a new one and hands its offset
  // to the table; prepared_ tells the table whether to look at all.
  const uint64_t record = table_.FindOrAdd(
      hash, [&](uint64_t at) { return SameText(values_->TextAt(at), text); },
      [&] { return values_->RecordOf(values_->Add(text)); }, prepared_);
  const int32_t index = values_->IndexAt(record);
  // Outside an update every text is appended: nothing is remembered then.
  if (prepared_) cache_.Remember(key, index, record);
  return index;
}

void TReference::EndUpdate() {
  ForgetLast();
  prepared_ = false;
  table_.Release();
}

void TReference::GetText(int32_t index, std::string& text) const { text.assign(Text(index)); }

void TReference::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  ForgetLast();
  filer.Field("Items").DefineObject(values_);
  if (!values_) values_.reset(new TStringReferences());  // a stored Nil
}

// The old slots hold offsets into the replaced list, so the table goes. The copy starts outside an
// update even when the source is in one, and needs its own BeginUpdate.
void TReference::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  values_->Assign(static_cast<const TReference*>(source)->values_.get());
  ForgetLast();
  table_.Release();
  prepared_ = false;
}

// --- TIPReference -------------------------------------------------------------------------

std::string DottedAddress(uint32_t address) {
  char text[16];
  int length = std::snprintf(text, sizeof text, "%u.%u.%u.%u", address >> 24, (address >> 16) & 255,
                             (address >> 8) & 255, address & 255);
  return std::string(text, static_cast<std::size_t>(length));
}

TIPReference::TIPReference() : addresses_(new TCardinalReferences()) {}

namespace {

// An address's slot payload: its index, and above it the hash's low byte,
// which the table's mark keeps only in part (0 and 1 share a mark). With the
// tag that makes the whole hash, and HashNumber is a bijection: a slot whose
// hash bits and payload byte agree is the address, found without reading
// the address list.
constexpr int kAddressIndexBits = 31;

uint64_t AddressSlotPayload(int32_t index, uint32_t hash) {
  // Index 5 with hash byte 0x12 gives 0x900000005. The index must not be negative, or its top bit
  // would run into the hash byte.
  return uint64_t{hash & 0xFF} << kAddressIndexBits | static_cast<uint32_t>(index);
}

bool AddressSlotAgrees(uint64_t payload, uint32_t hash) {
  return (payload >> kAddressIndexBits) == (hash & 0xFF);
}

int32_t AddressSlotIndex(uint64_t payload) {
  return static_cast<int32_t>(payload & ((uint64_t{1} << kAddressIndexBits) - 1));
}

}  // namespace

// Fills the table from the address list instead of the texts; the payloads must be made as
// InternAddress makes them, or known addresses would not be found.
void TIPReference::Prepare() {
  ForgetLast();
  int32_t count = addresses_->Count();
  ReserveTable(count);
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t hash = TInternTable::HashNumber(addresses_->Get(i));
    // An address listed twice keeps its first index.
    if (Table().Find(hash, [&](uint64_t at) { return AddressSlotAgrees(at, hash); }) ==
        TInternTable::kNone) {
      Table().Insert(hash, AddressSlotPayload(i, hash));
    }
  }
}

void TIPReference::Clear() {
  inherited::Clear();
  addresses_->Clear();
}

void TIPReference::ClearKeepingRoom() {
  inherited::ClearKeepingRoom();
  addresses_->Clear();
}

void TIPReference::Release() {
  inherited::Release();
  addresses_->SetCapacity(0);
}

int32_t TIPReference::InternAddress(uint32_t address) {
  // Runs of one address skip the hash and the table. The payload remembered here is the plain
  // index, not the packed slot value, so it needs no unpacking.
  if (Prepared() && IsLast(address)) return static_cast<int32_t>(LastPayload());
  const uint32_t hash = TInternTable::HashNumber(address);
  // Whether found or just added, the slot value comes back packed, and the hash byte is stripped
  // to leave the index.
  const int32_t index = AddressSlotIndex(Table().FindOrAdd(
      hash, [&](uint64_t at) { return AddressSlotAgrees(at, hash); },
      [&] { return AddressSlotPayload(addresses_->Add(address), hash); }, Prepared()));
  if (Prepared()) SetLast(address, static_cast<uint64_t>(index));
  return index;
}

void TIPReference::GetText(int32_t index, std::string& text) const {
  // As unsigned, -1 becomes 4294967295, so one comparison turns away negative indexes as well as
  // those past the end.
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(addresses_->Count())) {
    text.clear();
    return;
  }
  text = DottedAddress(addresses_->Get(index));
}

void TIPReference::Define(TAdvFiler& filer) {
  // The base defines its text list as "Items" first, so two fields of that name follow each other,
  // texts and then addresses.
  inherited::Define(filer);
  filer.Field("Items").DefineObject(addresses_);
  if (!addresses_) addresses_.reset(new TCardinalReferences());
}

void TIPReference::Assign(const TAdvObject* source) {
  // Also drops the table and ends any update, so slots made for the old addresses are gone before
  // the list is replaced.
  inherited::Assign(source);
  addresses_->Assign(static_cast<const TIPReference*>(source)->addresses_.get());
}
