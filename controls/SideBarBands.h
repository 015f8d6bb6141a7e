#pragma once

// The side bar's bands and buttons: one band per group of docks, one button
// per dock. Qt-free; the bar (SideBars.h) owns the bands.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TQelSideBarButton {
 public:
  std::string Name;
  int32_t ImageIndex = -1;
  bool Enabled = true;
  std::function<void(TQelSideBarButton* sender)> OnClick;
  int32_t Tag = 0;

  // OnClick when enabled and assigned.
  void Click();
  // Copies Name, ImageIndex, Enabled and OnClick.
  void Assign(const TQelSideBarButton& source);
};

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

using TQelSideBarButtons = TQelOwnedItems<TQelSideBarButton>;

class TQelSideBarBand {
 public:
  TQelSideBarButtons Buttons;
  std::string Name;
  std::function<void(TQelSideBarBand* sender)> OnActivate;

  // OnActivate when assigned.
  void Activate();
  // Copies Name, Buttons and OnActivate.
  void Assign(const TQelSideBarBand& source);
};

using TQelSideBarBands = TQelOwnedItems<TQelSideBarBand>;
