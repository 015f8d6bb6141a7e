#pragma once

// The vocabulary by which every view talks to the list view: the value
// names of the control library, the named components, the texts of one row
// (TQelCaptions) and the one row object an owner fills on demand (TQelItem).
// Qt-free.

#include <cstdint>
#include <string_view>

#include "foundation/collections/AdvNamedLists.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/gui/Colors.h"
#include "foundation/persistence/AdvPersistents.h"

// Horizontal alignment of a cell.
enum class TQelHAlign : uint8_t { Left = 0, Right = 1, Center = 2 };
// Vertical alignment of a cell.
enum class TQelVAlign : uint8_t { Top = 0, Bottom = 1, Center = 2 };
// Scroll-bar style; kept and stored, drawn as plain scroll bars.
enum class TQelScrollStyle : uint8_t { Normal = 0, Flat = 1, Encarta = 2 };
// Sort order of a column.
enum class TQelSortOrder : uint8_t { None = 0, Ascending = 1, Descending = 2 };

// The display names of the values ("Left", "Top", "Normal", "None", ...).
std::string_view QelHAlignName(TQelHAlign value);
std::string_view QelVAlignName(TQelVAlign value);
std::string_view QelScrollStyleName(TQelScrollStyle value);
std::string_view QelSortOrderName(TQelSortOrder value);

// The platform's flat-scroll-bar mode of a style: regular 0, flat 2,
// Encarta 1.
int32_t QelScrollStyleMode(TQelScrollStyle value);
// +1 for None and Ascending, -1 for Descending.
int32_t QelSortDirection(TQelSortOrder value);

// A named object, the base of the combo box items.
class TQelComponent : public TAdvNamed {
  ADV_CLASS(TQelComponent, TAdvNamed)
};

class TQelComponents : public TAdvNamedList {
  ADV_CLASS(TQelComponents, TAdvNamedList)
  const TAdvClassInfo& ItemClass() const override { return TQelComponent::ClassInfo(); }
};

// The texts of one row, one per column in column order; each may hold cell
// markup (HtmlRenderers.h).
class TQelCaptions : public TAdvStrings {
  ADV_CLASS(TQelCaptions, TAdvStrings)
};

// The link colour of a new row: blue.
inline constexpr TColor kQelLinkColor = 0xFF0000;

// The data of one row, filled by the view's owner for the row the view asks
// for. A view keeps one and fills it again for every row it needs.
class TQelItem : public TAdvPersistent {
  ADV_CLASS(TQelItem, TAdvPersistent)

  TQelItem();

  // Owned, never none.
  TQelCaptions* Captions() const { return captions_.get(); }

  int32_t Image = -1;           // index into the view's images; -1 none
  bool Selected = false;        // set by the view before its data event
  TColor Color = clWindow;      // cell background
  TColor FontColor = clWindowText;
  TColor LinkColor = kQelLinkColor;
  int32_t Indent = 0;           // indented by Indent times the row height
  bool Enabled = true;          // images of a disabled row are drawn disabled
  int32_t State = 0;            // index into the view's state images; -1 none
  // A value in 0..1 paints the row as a bar. Kept by Clear and Assign, so an
  // owner that uses bars sets it for every row.
  double Fraction = -1;

  // Empties the captions and resets every field but Fraction to its default.
  virtual void Clear();

  // Copies the captions and Image to State; not Fraction.
  void Assign(const TAdvObject* source) override;

  // True when a caption contains "<a" (case-sensitive).
  bool HasLinks() const;

 private:
  TRef<TQelCaptions> captions_;
};

// A row of a tree view; its three numbers are reset by Clear and read by
// nothing else.
class TQelTreeItem : public TQelItem {
  ADV_CLASS(TQelTreeItem, TQelItem)

  int32_t Level = 0;
  int32_t Parent = 0;
  int32_t Flags = 0;

  void Clear() override;
};
