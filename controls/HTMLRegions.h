#pragma once

// Where the renderer drew links: one region per run of link text, by which a
// control maps a mouse position to a link. Qt-free.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/support/AdvRectangles.h"

class THTMLRegion : public TAdvPersistent {
  ADV_CLASS(THTMLRegion, TAdvPersistent)

  THTMLRegion() = default;
  THTMLRegion(std::string_view link, const TRect& rect) : Link(link), Rect(rect) {}

  std::string Link;  // the whole tag text, e.g. "a Import"
  TRect Rect;        // where the link text was drawn

  void Assign(const TAdvObject* source) override;
};

class THTMLRegions : public TAdvList {
  ADV_CLASS(THTMLRegions, TAdvList)

  THTMLRegion* GetRegion(int32_t index) const {
    return static_cast<THTMLRegion*>(GetObject(index));
  }
  // A new region added at the end; borrowed.
  THTMLRegion* AddRegion(std::string_view link, const TRect& rect);

  // The highest index whose rectangle contains the point (PointInRect); -1
  // when none.
  int32_t RegionAt(int32_t x, int32_t y) const;
  // Appends a clone of every region of `other`.
  void AddCopies(const THTMLRegions& other);

  const TAdvClassInfo& ItemClass() const override { return THTMLRegion::ClassInfo(); }
};

// The identifier a link's tag text names: the text after the leading "a",
// trimmed of blanks ("a Import" gives "Import", "a" gives "").
std::string HTMLLinkIdentifier(std::string_view link);
