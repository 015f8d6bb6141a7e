/*
 * Computes the side bar's geometry from a few plain numbers, for painting and hit testing alike.
 * Everything builds on BandTop: titles up to the open band stack from the top, later ones from the
 * bottom, and buttons and arrows lie in the gap between.
 */
#include "controls/SideBarLayouts.h"

#include <algorithm>

int32_t TSideBarLayout::BandTop(int32_t index) const {
  if (index <= active) return index * band_height;
  // With height 400, band height 20, 4 bands and band 1 open, bands 2 and 3 start at 359 and 379.
  return height - (band_count - index) * band_height - 1;
}

TRect TSideBarLayout::BandRect(int32_t index) const {
  const int32_t top = BandTop(index);
  return MakeRect(0, top, width, top + band_height);
}

int32_t TSideBarLayout::ButtonTop(int32_t index) const {
  return BandTop(active) + band_height + kSideBarPitch * (index - first) + 16;
}

TRect TSideBarLayout::ButtonBox(int32_t index) const {
  const int32_t left = IconLeft() - 3;
  const int32_t top = ButtonTop(index) - 3;
  return MakeRect(left, top, left + 38, top + 38);
}

TRect TSideBarLayout::CaptionBox(int32_t index, bool themed) const {
  const int32_t top = ButtonTop(index);
  return MakeRect(8, top + 36, width - 8, top + (themed ? 68 : 64));
}

int32_t TSideBarLayout::LastVisible() const {
  const int32_t room = NextTop() - BandTop(active) - band_height;
  // In that example the room is 319, so 319 / 72 = 4 buttons fit: 0 to 3 when first is 0.
  return std::min(button_count - 1, room / kSideBarPitch + first - 1);
}

TRect TSideBarLayout::UpArrow() const {
  const int32_t top = BandTop(active) + band_height;
  return MakeRect(width - 22, top + 4, width - 4, top + 20);
}

TRect TSideBarLayout::DownArrow() const {
  const int32_t bottom = NextTop();
  return MakeRect(width - 22, bottom - 20, width - 4, bottom - 4);
}

TRect TSideBarLayout::UpHitBox() const {
  TRect box = UpArrow();
  box.left = width - 20;
  return box;
}

TRect TSideBarLayout::DownHitBox() const {
  TRect box = DownArrow();
  box.left = width - 20;
  return box;
}

int32_t TSideBarLayout::BandAt(int32_t x, int32_t y) const {
  // A band height of 0 would divide by zero below.
  if (band_height <= 0 || x < 0 || x >= width || y < 0) return -1;
  int32_t band = -1;
  if (y < BandTop(active) + band_height) {
    band = y / band_height;
  } else if (y >= NextTop()) {
    band = (y - NextTop()) / band_height + active + 1;
  }
  return band >= 0 && band < band_count ? band : -1;
}

// Answers whether or not the arrow is shown; callers check ShowsUp or ShowsDown.
int32_t TSideBarLayout::ArrowAt(int32_t x, int32_t y) const {
  if (active < 0) return -1;
  if (PointInRect({x, y}, UpHitBox())) return 0;
  if (PointInRect({x, y}, DownHitBox())) return 1;
  return -1;
}

int32_t TSideBarLayout::ButtonAt(int32_t x, int32_t y) const {
  if (active < 0 || active >= band_count) return -1;
  if (y < BandTop(active) + band_height || y >= NextTop() || ArrowAt(x, y) >= 0) return -1;
  if (x < IconLeft() || x >= IconLeft() + kSideBarIcon) return -1;
  const int32_t r = y - (BandTop(active) + band_height + 16);
  // The remainder rejects the caption and gap below an icon: r = 74 is button 1, r = 40 is none.
  if (r <= 0 || r / kSideBarPitch >= button_count || r % kSideBarPitch >= kSideBarIcon) return -1;
  const int32_t button = r / kSideBarPitch + first;
  return button < button_count ? button : -1;
}
