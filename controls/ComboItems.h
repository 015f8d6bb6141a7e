#pragma once

// The rows of the control library's combo boxes (ComboBoxes.h): each item
// has a name, a grey remark at the right, an image and an indentation, and
// may be hidden. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controls/QelItems.h"

class TQelComboItem : public TQelComponent {
  ADV_CLASS(TQelComboItem, TQelComponent)

  std::string Remark;
  int32_t Image = -1;
  int32_t Indent = 0;  // pixels
  bool Visible = true;
  int32_t ListIndex = -1;  // the index in the item list, set by UpdateItems
  TColor Background = clWindow;

  // Restores the defaults.
  void Clear();
  // Copies Remark, Indent, Image, ListIndex and Visible.
  void Assign(const TAdvObject* source) override;
};

class TQelComboItems : public TQelComponents {
  ADV_CLASS(TQelComboItems, TQelComponents)
  const TAdvClassInfo& ItemClass() const override { return TQelComboItem::ClassInfo(); }

  TQelComboItem* Item(int32_t index) const { return static_cast<TQelComboItem*>(GetObject(index)); }
  // The index of the n-th visible item (0-based), -1 past the last.
  int32_t ItemOfVisible(int32_t n) const;
  int32_t VisibleCount() const;
};

// The segments of a linked combo box's path ("a | b | c").
std::vector<std::string_view> ComboPathSegments(std::string_view path);
inline constexpr std::string_view kComboPathSeparator = " | ";

// Whether a remark fits: it must not reach back to within 4 pixels of the
// name's right end.
inline bool ComboRemarkFits(int32_t name_right, int32_t remark_left) {
  return remark_left >= name_right + 4;
}
