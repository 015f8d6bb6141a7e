#pragma once

// The owned item lists of the controls' designs (side bar bands and
// buttons, task pad groups and actions): each item is owned by its list,
// and copying a list copies its items through Item::Assign. Qt-free.

#include <cstdint>
#include <memory>
#include <vector>

// An owned list of items that copies item by item.
template <class Item>
class TQelOwnedItems {
 public:
  TQelOwnedItems() = default;
  TQelOwnedItems(const TQelOwnedItems& other) { Assign(other); }
  TQelOwnedItems& operator=(const TQelOwnedItems& other) {
    if (this != &other) Assign(other);
    return *this;
  }

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  bool ValidIndex(int32_t index) const { return index >= 0 && index < Count(); }
  // Borrowed; valid while the item is in the list.
  Item* GetItem(int32_t index) const { return items_[static_cast<std::size_t>(index)].get(); }
  Item* Add() { return items_.emplace_back(std::make_unique<Item>()).get(); }
  void Delete(int32_t index) { items_.erase(items_.begin() + index); }
  void Clear() { items_.clear(); }
  // The items become copies of `other`'s (through Item::Assign).
  void Assign(const TQelOwnedItems& other) {
    items_.clear();
    for (const auto& item : other.items_) Add()->Assign(*item);
  }

 private:
  std::vector<std::unique_ptr<Item>> items_;
};

// The items of `items` whose Visible is set.
template <class Items>
int32_t CountVisible(const Items& items) {
  int32_t count = 0;
  for (int32_t i = 0; i < items.Count(); ++i) count += items.GetItem(i)->Visible ? 1 : 0;
  return count;
}
