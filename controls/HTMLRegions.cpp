/*
 * Keeps the rectangles where links were drawn and finds the one under a point; a separate function
 * reduces a link's tag text to its identifier.
 */
#include "controls/HTMLRegions.h"

void THTMLRegion::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* region = static_cast<const THTMLRegion*>(source);
  Link = region->Link;
  Rect = region->Rect;
}

THTMLRegion* THTMLRegions::AddRegion(std::string_view link, const TRect& rect) {
  auto* region = new THTMLRegion(link, rect);
  Add(region);
  return region;
}

int32_t THTMLRegions::RegionAt(int32_t x, int32_t y) const {
  // Searched from the end, so that where rectangles overlap the region added last wins.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (PointInRect(TPoint{x, y}, GetRegion(i)->Rect)) return i;
  }
  return -1;
}

void THTMLRegions::AddCopies(const THTMLRegions& other) {
  // Count is read again on each pass, so `other` must not be this list: it would grow as fast as
  // the index.
  for (int32_t i = 0; i < other.Count(); ++i) Add(other.GetRegion(i)->Clone());
}

std::string HTMLLinkIdentifier(std::string_view link) {
  if (!link.empty() && link.front() == 'a') link.remove_prefix(1);
  // Blanks and control characters, as Trim takes them.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!link.empty() && blank(link.front())) link.remove_prefix(1);
  while (!link.empty() && blank(link.back())) link.remove_suffix(1);
  return std::string(link);
}
