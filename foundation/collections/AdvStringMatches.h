#pragma once

// An ordered list of key/value text pairs, with a default value for absent
// keys. Every comparison ignores ASCII case; the list's own order is by key.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvTypedItems.h"

struct TMatchItem {
  std::string Key;
  std::string Value;
};

class TAdvStringMatch : public TAdvTypedItems<TMatchItem> {
  ADV_CLASS(TAdvStringMatch, TAdvTypedItems<TMatchItem>)

  TAdvStringMatch() = default;

  const std::string& GetKey(int32_t index) const {
    CheckIndex("GetKey", index);
    return items_[index].Key;
  }
  void SetKey(int32_t index, std::string_view key) {
    CheckIndex("SetKey", index);
    items_[index].Key.assign(key);
  }
  const std::string& GetValue(int32_t index) const {
    CheckIndex("GetValue", index);
    return items_[index].Value;
  }
  void SetValue(int32_t index, std::string_view value) {
    CheckIndex("SetValue", index);
    items_[index].Value.assign(value);
  }
  // The raw item: the pair.
  const TMatchItem& GetItem(int32_t index) const {
    CheckIndex("GetItem", index);
    return items_[index];
  }
  void SetItem(int32_t index, const TMatchItem& item) {
    CheckIndex("SetItem", index);
    items_[index] = item;
  }

  // Answered by GetMatch for an absent key when Forced is set.
  const std::string& Default() const { return default_; }
  void SetDefault(std::string_view value) { default_.assign(value); }
  // Set: GetMatch of an absent key answers Default, SetMatch adds the pair.
  bool Forced() const { return forced_; }
  void SetForced(bool forced) { forced_ = forced; }

  virtual int32_t CompareByKey(const TMatchItem& a, const TMatchItem& b) const;
  virtual int32_t CompareByValue(const TMatchItem& a, const TMatchItem& b) const;
  virtual int32_t CompareKeyToText(const TMatchItem& item, std::string_view key) const;
  // Keys first, values when the keys are equal.
  virtual int32_t CompareKeyAndValue(const TMatchItem& a, const TMatchItem& b) const;
  // The list's order: by key.
  int32_t CompareItem(const TMatchItem& a, const TMatchItem& b) const override {
    return CompareByKey(a, b);
  }

  // The place of the key, or -1 (binary search when sorted).
  virtual int32_t IndexByKey(std::string_view key) const;
  // The place of the pair, or -1.
  virtual int32_t IndexOf(std::string_view key, std::string_view value) const;
  // Adds under the duplicates rule applied to keys ("Key already exists in
  // list (<key>=<value>)" under DuplicatesError; the present pair's place,
  // its value unchanged, under DuplicatesIgnore) and answers the place.
  virtual int32_t Add(std::string_view key, std::string_view value);
  virtual void Insert(int32_t index, std::string_view key, std::string_view value);

  // True with the key's place when present; false with the place a new
  // pair of the key belongs (a sorted list's place, else the end).
  bool FindKey(std::string_view key, int32_t& index) const;
  // Inserts the pair at `index`, its texts moved in with their storage.
  void InsertMoved(int32_t index, TMatchItem&& item);
  // Takes the pair at `index` out of the list, its texts with their storage
  // (a caller that recycles pairs allocates nothing for the next one).
  TMatchItem Extract(int32_t index);

  // The value of the key; Default for an absent key when Forced, otherwise
  // an absent key raises EAdvItems.
  const std::string& GetMatch(std::string_view key) const;
  // Sets the value of the key; an absent key is added when Forced, otherwise
  // it raises EAdvItems.
  void SetMatch(std::string_view key, std::string_view value);

  // Search with compare(item, value), item first.
  template <class Value, class Compare>
  bool Find(const Value& value, int32_t& index, Compare&& compare) const {
    return FindItem(index, [&](const TMatchItem& item) { return compare(item, value); });
  }

  int32_t Limit() const override { return 268435454; }

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  // Also copies Default and Forced.
  void Assign(const TAdvObject* source) override;

 private:
  std::string default_;
  bool forced_ = false;
};
