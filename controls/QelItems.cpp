/*
 * Turns enumerated values into names and numbers through tables indexed by ordinal, and resets,
 * copies and searches the row object that a view refills for row after row. Because one object
 * serves many rows, Clear has to put back what an earlier row left behind, or it would show up in
 * the next one.
 */
#include "controls/QelItems.h"

#include <array>

namespace {

// The names stand in the order of the enumerators, so a new value needs its name at the same
// position. An ordinal past the table, such as 3 in a table of three, gives an empty view instead
// of a read beyond the array.
template <std::size_t N, class E>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  const auto ordinal = static_cast<std::size_t>(value);
  return ordinal < N ? names[ordinal] : std::string_view();
}

}  // namespace

std::string_view QelHAlignName(TQelHAlign value) {
  static constexpr std::array<std::string_view, 3> kNames = {"Left", "Right", "Center"};
  return NameOf(kNames, value);
}

std::string_view QelVAlignName(TQelVAlign value) {
  static constexpr std::array<std::string_view, 3> kNames = {"Top", "Bottom", "Center"};
  return NameOf(kNames, value);
}

std::string_view QelScrollStyleName(TQelScrollStyle value) {
  static constexpr std::array<std::string_view, 3> kNames = {"Normal", "Flat", "Encarta"};
  return NameOf(kNames, value);
}

std::string_view QelSortOrderName(TQelSortOrder value) {
  static constexpr std::array<std::string_view, 3> kNames = {"None", "Ascending", "Descending"};
  return NameOf(kNames, value);
}

int32_t QelScrollStyleMode(TQelScrollStyle value) {
  // The mode is not the ordinal, so a cast will not do: Flat has ordinal 1 but mode 2.
  static constexpr std::array<int32_t, 3> kModes = {0, 2, 1};
  const auto ordinal = static_cast<std::size_t>(value);
  return ordinal < kModes.size() ? kModes[ordinal] : 0;
}

int32_t QelSortDirection(TQelSortOrder value) {
  return value == TQelSortOrder::Descending ? -1 : 1;
}

// ---- TQelItem

TQelItem::TQelItem() : captions_(new TQelCaptions()) {}

void TQelItem::Clear() {
  captions_->Clear();
  Image = -1;
  Selected = false;
  Color = clWindow;
  FontColor = clWindowText;
  LinkColor = kQelLinkColor;
  Indent = 0;
  Enabled = true;
  // Unlike Image, this starts at a real index: a row has the first state image until its owner
  // sets -1.
  State = 0;
}

void TQelItem::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // The cast is unchecked, so the source must be a TQelItem or derived from it.
  const auto* item = static_cast<const TQelItem*>(source);
  captions_->Assign(item->captions_.get());
  Image = item->Image;
  Selected = item->Selected;
  Color = item->Color;
  FontColor = item->FontColor;
  LinkColor = item->LinkColor;
  Indent = item->Indent;
  Enabled = item->Enabled;
  State = item->State;
}

bool TQelItem::HasLinks() const {
  for (int32_t i = 0; i < captions_->Count(); ++i) {
    if (captions_->GetString(i).find("<a") != std::string::npos) return true;
  }
  return false;
}

// ---- TQelTreeItem

void TQelTreeItem::Clear() {
  inherited::Clear();
  Level = 0;
  Parent = 0;
  Flags = 0;
}
