/*
 * Resets and copies combo rows, maps a position among the visible items to an index in the full
 * list, and cuts a linked combo's path into segments.
 */
#include "controls/ComboItems.h"

void TQelComboItem::Clear() {
  Remark.clear();
  Image = -1;
  Indent = 0;
  Visible = true;
  ListIndex = -1;
  Background = clWindow;
}

void TQelComboItem::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* item = static_cast<const TQelComboItem*>(source);
  Remark = item->Remark;
  Indent = item->Indent;
  Image = item->Image;
  ListIndex = item->ListIndex;
  Visible = item->Visible;
}

int32_t TQelComboItems::ItemOfVisible(int32_t n) const {
  for (int32_t index = 0; index < Count(); ++index) {
    // The count drops only on visible items: with items 0 and 2 visible, n = 1 answers 2.
    if (Item(index)->Visible && n-- == 0) return index;
  }
  return -1;
}

int32_t TQelComboItems::VisibleCount() const {
  int32_t count = 0;
  for (int32_t index = 0; index < Count(); ++index) count += Item(index)->Visible ? 1 : 0;
  return count;
}

// The views point into the caller's characters, which must outlive them; an empty path gives one
// empty segment.
std::vector<std::string_view> ComboPathSegments(std::string_view path) {
  std::vector<std::string_view> segments;
  for (;;) {
    const size_t at = path.find(kComboPathSeparator);
    segments.push_back(path.substr(0, at));
    if (at == std::string_view::npos) return segments;
    path.remove_prefix(at + kComboPathSeparator.size());
  }
}
