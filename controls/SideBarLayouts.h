#pragma once

// Where the side bar draws its band titles, buttons and scroll arrows, and
// what lies under a point. Qt-free. Rectangles follow AdvRectangles.h
// (right and bottom outside).

#include <cstdint>

#include "foundation/support/AdvRectangles.h"

inline constexpr int32_t kSideBarIcon = 32;     // icon size
inline constexpr int32_t kSideBarPitch = 72;    // from one button to the next

struct TSideBarLayout {
  int32_t width = 0;
  int32_t height = 0;
  int32_t band_height = 0;   // B: "Ap" high * 7 div 4
  int32_t band_count = 0;
  int32_t active = -1;       // the open band
  int32_t button_count = 0;  // buttons of the open band
  int32_t first = 0;         // first visible button

  // The title of band `index` starts here; bands after the open one stack at
  // the bottom.
  int32_t BandTop(int32_t index) const;
  TRect BandRect(int32_t index) const;
  // The top of the band after the open one (the open band's bottom).
  int32_t NextTop() const { return BandTop(active + 1); }
  int32_t IconLeft() const { return (width - kSideBarIcon) / 2; }
  // The top of the button `index` of the open band (visible or not).
  int32_t ButtonTop(int32_t index) const;
  TRect ButtonBox(int32_t index) const;
  TRect CaptionBox(int32_t index, bool themed) const;
  // The last button that fits below the first visible one.
  int32_t LastVisible() const;
  bool ShowsUp() const { return first > 0; }
  bool ShowsDown() const { return LastVisible() < button_count - 1; }
  // The arrows as drawn, and the part that answers to the mouse.
  TRect UpArrow() const;
  TRect DownArrow() const;
  TRect UpHitBox() const;
  TRect DownHitBox() const;

  // The band whose title lies under the point; -1 when none.
  int32_t BandAt(int32_t x, int32_t y) const;
  // 0 up arrow, 1 down arrow, -1 none.
  int32_t ArrowAt(int32_t x, int32_t y) const;
  // The open band's button under the point; -1 when none.
  int32_t ButtonAt(int32_t x, int32_t y) const;
};
