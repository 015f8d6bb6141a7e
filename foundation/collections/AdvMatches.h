#pragma once

// Key/value pair lists: pointer keys with integer values, integer keys with
// integer values, and text keys (compared ignoring ASCII case) with integer
// values. Each is ordered by key when Sorted; Add follows the duplicates rule
// on the key. Each stored item is a group of "Key" then "Value".

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvTypedItems.h"

struct TPointerMatchItem {
  const void* Key = nullptr;
  int32_t Value = 0;
};

// Pointer keys (class references, object identities), pointer-sized, with
// signed 32-bit values. Keys order as signed numbers. A stored key is a
// 32-bit integer: a key that does not fit raises on saving (an address means
// nothing in a file anyway).
class TAdvPointerMatch : public TAdvTypedItems<TPointerMatchItem> {
  ADV_CLASS(TAdvPointerMatch, TAdvTypedItems<TPointerMatchItem>)

  TAdvPointerMatch() = default;

  const void* GetKey(int32_t index) const {
    CheckIndex("GetKey", index);
    return items_[index].Key;
  }
  int32_t GetValue(int32_t index) const {
    CheckIndex("GetValue", index);
    return items_[index].Value;
  }
  void SetValue(int32_t index, int32_t value) {
    CheckIndex("SetValue", index);
    items_[index].Value = value;
  }

  // The place of the key, or -1.
  virtual int32_t IndexByKey(const void* key) const;
  // Adds under the duplicates rule on the key ("Key already exists in list
  // (<key>=<value>)", both as signed decimal numbers, under DuplicatesError;
  // the present pair's place under DuplicatesIgnore) and answers the place.
  virtual int32_t Add(const void* key, int32_t value);
  virtual void Insert(int32_t index, const void* key, int32_t value);
  // Add of every pair of `other`, in its order.
  virtual void AddAll(const TAdvPointerMatch& other);

  // By key, as signed numbers.
  int32_t CompareItem(const TPointerMatchItem& a, const TPointerMatchItem& b) const override;

  int32_t Limit() const override { return 268435454; }

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void Assign(const TAdvObject* source) override;
};

struct TIntegerMatchItem {
  int32_t Key = 0;
  int32_t Value = 0;
};

class TAdvIntegerMatch : public TAdvTypedItems<TIntegerMatchItem> {
  ADV_CLASS(TAdvIntegerMatch, TAdvTypedItems<TIntegerMatchItem>)

  TAdvIntegerMatch() = default;

  int32_t GetKey(int32_t index) const {
    CheckIndex("GetKey", index);
    return items_[index].Key;
  }
  int32_t GetValue(int32_t index) const {
    CheckIndex("GetValue", index);
    return items_[index].Value;
  }
  void SetValue(int32_t index, int32_t value) {
    CheckIndex("SetValue", index);
    items_[index].Value = value;
  }

  // The place of the key, or -1.
  virtual int32_t IndexByKey(int32_t key) const;
  bool ExistsByKey(int32_t key) const { return IndexByKey(key) >= 0; }
  // Adds under the duplicates rule on the key ("Key already exists in list
  // (<key>=<value>)" under DuplicatesError) and answers the place.
  virtual int32_t Add(int32_t key, int32_t value);
  virtual void Insert(int32_t index, int32_t key, int32_t value);

  // By key.
  int32_t CompareItem(const TIntegerMatchItem& a, const TIntegerMatchItem& b) const override {
    return CompareValues(a.Key, b.Key);
  }

  int32_t Limit() const override { return 268435454; }

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void Assign(const TAdvObject* source) override;
};

struct TStringIntegerMatchItem {
  std::string Key;
  int32_t Value = 0;
};

// Text keys compared ignoring ASCII case, with integer values; GetMatch and
// SetMatch work by key, with Default and Forced for absent keys.
class TAdvStringIntegerMatch : public TAdvTypedItems<TStringIntegerMatchItem> {
  ADV_CLASS(TAdvStringIntegerMatch, TAdvTypedItems<TStringIntegerMatchItem>)

  TAdvStringIntegerMatch() = default;

  const std::string& GetKey(int32_t index) const {
    CheckIndex("GetKey", index);
    return items_[index].Key;
  }
  // Sets the key at the place; the list is not re-sorted.
  void SetKey(int32_t index, std::string_view key) {
    CheckIndex("SetKey", index);
    items_[index].Key.assign(key);
  }
  int32_t GetValue(int32_t index) const {
    CheckIndex("GetValue", index);
    return items_[index].Value;
  }
  void SetValue(int32_t index, int32_t value) {
    CheckIndex("SetValue", index);
    items_[index].Value = value;
  }

  // Answered by GetMatch for an absent key when Forced is set.
  int32_t Default() const { return default_; }
  void SetDefault(int32_t value) { default_ = value; }
  // Set: GetMatch of an absent key answers Default, SetMatch adds the pair.
  bool Forced() const { return forced_; }
  void SetForced(bool forced) { forced_ = forced; }

  // The place of the key (ignoring case), or -1.
  virtual int32_t IndexByKey(std::string_view key) const;
  // Adds under the duplicates rule on the key ("Key already exists in list
  // (<key>=<value>)" under DuplicatesError) and answers the place.
  virtual int32_t Add(std::string_view key, int32_t value);
  virtual void Insert(int32_t index, std::string_view key, int32_t value);

  // The value of the key; Default for an absent key when Forced, otherwise
  // the index check raises EAdvItems (method "GetMatch", index -1).
  int32_t GetMatch(std::string_view key) const;
  // Sets the value of the key; an absent key is added when Forced, otherwise
  // the index check raises EAdvItems (method "SetMatch", index -1).
  void SetMatch(std::string_view key, int32_t value);

  // By key, ignoring case.
  int32_t CompareItem(const TStringIntegerMatchItem& a,
                      const TStringIntegerMatchItem& b) const override;

  int32_t Limit() const override { return 268435454; }

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  // The pairs, Default and Forced.
  void Assign(const TAdvObject* source) override;

 private:
  int32_t default_ = 0;
  bool forced_ = false;
};
