#pragma once

// The dock tool bar's layout from the settings "Toolbar": its place (right
// of the locations drop-down, or above it), its icon size and its text
// labels, with the heights of the title panel and the buttons that follow.
// Qt-free.

#include <cstdint>

class TToolbarSettings;

// "Location": 0 right of the drop-down, 1 above it; "Size": 0 small icons,
// 1 large; "Captions": non-zero shows the labels.
struct TToolbarLayout {
  bool above = false;
  bool large = false;
  bool labels = false;
  int32_t title_height = 24;
  int32_t button_width = 23;
  int32_t button_height = 22;
};

TToolbarLayout ToolbarLayoutOf(const TToolbarSettings& settings);
