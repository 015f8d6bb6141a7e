#pragma once

// The list view's renderer: measures first, then draws the markup aligned in
// its bounds as the column asks. Qt-free.

#include "controls/HtmlRenderers.h"
#include "controls/QelItems.h"

class TQelViewRenderer : public THtmlRenderer {
  ADV_CLASS(TQelViewRenderer, THtmlRenderer)

  TQelHAlign HAlign = TQelHAlign::Left;
  TQelVAlign VAlign = TQelVAlign::Top;

  // Measures (Extent); when Draw is set, moves Bounds by the alignment
  // offsets (Right and Bottom: the room left; Center: half of it, rounded
  // toward zero) and renders again, drawing. Draw is restored also on
  // failure; Bounds stays moved.
  void Render() override;
};
