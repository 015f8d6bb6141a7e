#pragma once

// The reference dictionaries of a storage: each kind of hit text (user names,
// hosts, agents, ...) is kept once in a dictionary, and the day stores keep
// indexes into it. A dictionary hands out consecutive indexes to new values
// during an import (Intern, between BeginUpdate and EndUpdate) and gives the
// value of an index back during an analysis (GetText).
//
// Texts are compared ignoring ASCII case: the first spelling interned is the
// one kept. The look-up table exists only during an update.
//
// Indexes come from stored records, so every read by index is checked: an
// index never given out answers an empty text (address 0).
//
// Stored forms (tagged filer, as objects):
//   TStringReferences    Begin End "Count" Integer, Begin, Count Strings, End
//   TCardinalReferences  Begin End "Count" Integer, Begin, Count Integers
//                        (unsigned values), End
//   TReference           "Items" Object (its TStringReferences)
//   TIPReference         "Items" Object (the empty inherited TStringReferences),
//                        "Items" Object (its TCardinalReferences)
// A stored Count never sizes an allocation: values are read up to the End.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "foundation/persistence/AdvPersistents.h"
#include "model/storage/InternCaches.h"
#include "model/storage/InternTables.h"
#include "platform/LargeArrays.h"

ADV_EXCEPTION(EReference, EAdvanced);

class TBaseReference : public TAdvPersistent {
  ADV_CLASS(TBaseReference, TAdvPersistent)
  ADV_RAISES(EReference)
};

// Texts by index from 0, kept back to back in one block of characters as
// records (index u32, length u32, bytes), so that the look-up of an update
// reaches a value's index, length and text in one place.
class TStringReferences : public TBaseReference {
  ADV_CLASS(TStringReferences, TBaseReference)

  static constexpr int32_t kMinimumSlots = 5000;

  TStringReferences() = default;

  // Appends a text and answers its index; a full array grows by a quarter of
  // the larger of its capacity and 5000.
  int32_t Add(std::string_view text);
  // The text at an index; empty for an index never given out. Valid until
  // the next Add, Clear or SetCapacity.
  std::string_view Get(int32_t index) const {
    if (static_cast<uint32_t>(index) >= records_.size()) return {};
    return TextAt(records_[static_cast<std::size_t>(index)]);
  }
  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  int32_t Capacity() const { return capacity_; }

  // Where the value of an index begins (an index given out), and what the
  // record there holds.
  uint64_t RecordOf(int32_t index) const { return records_[static_cast<std::size_t>(index)]; }
  void PrefetchRecord(uint64_t record) const {
    if (record < chars_.size()) platform::PrefetchLine(chars_.data() + record);
  }
  std::string_view TextAt(uint64_t record) const {
    return {chars_.data() + record + kHeader, Field(record + 4)};
  }
  int32_t IndexAt(uint64_t record) const { return static_cast<int32_t>(Field(record)); }

  // Room for max(n, 5000) values; the count is cut to n when larger. 0 also
  // returns the memory.
  virtual void SetCapacity(int32_t capacity);
  // Every value gone, count 0.
  virtual void Clear();

  void Save(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  static constexpr std::size_t kHeader = 8;
  uint32_t Field(uint64_t at) const {
    uint32_t value;
    std::memcpy(&value, chars_.data() + at, sizeof value);
    return value;
  }

  // Both grown by moving their pages, never by copying them: the texts of a
  // large dictionary are written once.
  platform::LargeBuffer<char> chars_;
  platform::LargeBuffer<uint64_t> records_;  // by index, where each record begins
  int32_t capacity_ = 0;
};

// Unsigned 32-bit numbers by index from 0.
class TCardinalReferences : public TBaseReference {
  ADV_CLASS(TCardinalReferences, TBaseReference)

  int32_t Add(uint32_t value);
  // 0 for an index never given out.
  uint32_t Get(int32_t index) const {
    return static_cast<uint32_t>(index) < values_.size() ? values_[index] : 0;
  }
  int32_t Count() const { return static_cast<int32_t>(values_.size()); }
  int32_t Capacity() const { return capacity_; }

  virtual void SetCapacity(int32_t capacity);
  virtual void Clear();

  void Save(TAdvFiler& filer) override;
  void Load(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  std::vector<uint32_t> values_;
  int32_t capacity_ = 0;
};

// A value's text and index as an item of a named hash table.
class TReferenceHashable : public THashable {
  ADV_CLASS(TReferenceHashable, THashable)

  int32_t Index() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  void Assign(const TAdvObject* source) override;

 private:
  int32_t index_ = 0;
};

// A dictionary from texts to indexes.
class TReference : public TBaseReference {
  ADV_CLASS(TReference, TBaseReference)

  TReference();

  // Fills the look-up table from the values, in index order; fails with
  // "Maximum Hash Table Capacity Exceeded." when no prime is large enough.
  virtual void Prepare();
  virtual int32_t Count() const { return values_->Count(); }
  // The look-up table and the values emptied.
  virtual void Clear();
  // The same, the look-up table keeping its room: for a dictionary about to
  // take as many values again.
  virtual void ClearKeepingRoom();
  // Clear, and the memory of both returned.
  virtual void Release();
  // Unless an update runs, Prepare; then interning looks values up.
  virtual void BeginUpdate();
  // The index of an equal text (ignoring case), or the index of the text
  // appended. Outside an update every text is appended.
  virtual int32_t Intern(std::string_view text);
  // Intern with the text's TInternTable::HashText already made.
  int32_t InternHashed(std::string_view text, uint32_t hash);
  // The index of a text answered lately (see InternCaches.h), found by its
  // bytes alone, or -1: then InternKeyed. Nothing is cached outside an
  // update.
  int32_t Cached(const TInternCache::TKey& key, std::string_view text) const {
    return cache_.Find(key, text, [this](uint64_t record) { return values_->TextAt(record); });
  }
  // InternHashed of a text whose key is `key` and that Cached did not find.
  int32_t InternKeyed(std::string_view text, uint32_t hash, const TInternCache::TKey& key);
  // Fetches the table's slot for a hash ahead of InternHashed.
  void Prefetch(uint32_t hash) const { table_.Prefetch(hash); }
  // Then fetches the value that slot likely leads to, so that the compare in
  // InternHashed finds it in the cache too.
  void PrefetchValue(uint32_t hash) const {
    const uint64_t record = table_.FirstPayload(hash);
    if (record != TInternTable::kNone) values_->PrefetchRecord(record);
  }
  // Ends the update: the look-up table goes, the values stay.
  virtual void EndUpdate();
  // The value at an index; empty for an index never given out.
  virtual void GetText(int32_t index, std::string& text) const;
  // The same as a view into the values (valid until they change).
  std::string_view Text(int32_t index) const { return values_->Get(index); }

  bool Prepared() const { return prepared_; }
  // The memory of the look-up table's slots (0 outside an update).
  std::size_t TableBytes() const { return table_.Bytes(); }
  TStringReferences* Values() const { return values_.get(); }

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 protected:
  // Sizes the table for the values, or fails.
  void ReserveTable(int32_t count);
  TInternTable& Table() { return table_; }

  // The last address interned during an update, and its index: consecutive
  // hits often repeat a client, and finding it again costs a compare
  // instead of a look-up. Forgotten, with the texts cached, whenever the
  // values or the table change otherwise than by interning.
  bool IsLast(uint32_t key) const { return last_payload_ != TInternTable::kNone && last_key_ == key; }
  uint64_t LastPayload() const { return last_payload_; }
  void SetLast(uint32_t key, uint64_t payload) {
    last_key_ = key;
    last_payload_ = payload;
  }
  void ForgetLast() {
    last_payload_ = TInternTable::kNone;
    cache_.Forget();
  }

 private:
  TRef<TStringReferences> values_;
  TInternTable table_;
  TInternCache cache_;
  bool prepared_ = false;
  uint32_t last_key_ = 0;
  uint64_t last_payload_ = TInternTable::kNone;
};

// A dictionary of IPv4 addresses; keyed by the number itself.
class TIPReference : public TReference {
  ADV_CLASS(TIPReference, TReference)

  TIPReference();

  void Prepare() override;
  int32_t Count() const override { return addresses_->Count(); }
  void Clear() override;
  void ClearKeepingRoom() override;
  void Release() override;
  // The address's index, found or appended.
  virtual int32_t InternAddress(uint32_t address);
  // Fetches the table's slot for an address ahead of InternAddress.
  void PrefetchAddress(uint32_t address) const {
    TReference::Prefetch(TInternTable::HashNumber(address));
  }
  // 0 for an index never given out.
  uint32_t GetAddress(int32_t index) const { return addresses_->Get(index); }
  // The address in dotted form, most significant byte first ("" for an index
  // never given out).
  void GetText(int32_t index, std::string& text) const override;

  TCardinalReferences* Addresses() const { return addresses_.get(); }

  void Define(TAdvFiler& filer) override;
  void Assign(const TAdvObject* source) override;

 private:
  TRef<TCardinalReferences> addresses_;
};

// "%d.%d.%d.%d" of an address, most significant byte first.
std::string DottedAddress(uint32_t address);
