#pragma once

// The geometry of a TQelView: row height, the rows that fit, the header,
// body and footer rectangles, and the scroll position (rows vertically,
// pixels horizontally), with the hit tests and scroll-bar metrics that follow
// from them. Qt-free: the view fills the inputs from its font, image lists
// and columns and calls Layout before painting and after a scroll-bar update.
//
// Rectangles are in content coordinates: x = 0 is the left edge of the first
// column, so a client x is content x - ScrollX.

#include <cstdint>

#include "foundation/support/AdvRectangles.h"

struct TQelViewMetrics {
  TRect client;                // the viewport
  bool themed = false;         // the area is the client inset by 2
  int32_t text_height = 0;     // height of "Wg" in the view's font
  int32_t row_height = 0;      // RowHeight: the least row height
  int32_t row_height_max = 0;  // RowHeightMax: rows grow up to it when all fit
  int32_t image_height = 0;    // of Images, 0 without
  int32_t state_height = 0;    // of States, 0 without
  int32_t header_height = 18;  // HeaderHeight
  bool header = true;
  bool footer = true;
  int32_t count = 0;        // rows
  int32_t total_width = 0;  // the visible columns' widths
};

class TQelViewLayout {
 public:
  TQelViewMetrics in;

  // Lays out from `in`, then clamps TopRow and ScrollX.
  void Layout();

  // Outputs of Layout.
  TRect Area() const { return area_; }
  TRect HeaderRect() const { return header_; }
  TRect BodyRect() const { return body_; }
  TRect FooterRect() const { return footer_; }
  int32_t RowHeight() const { return row_height_; }
  // The rows' height before they grow to fill the body: RowHeight (from
  // `in`), and at least the font's, images' and states' height plus 2.
  int32_t LeastRowHeight() const;
  // Rows that fit in the body, plus one (the partly shown row).
  int32_t PageRows() const { return page_rows_; }
  int32_t ImageOffset() const { return image_offset_; }
  int32_t StateOffset() const { return state_offset_; }

  int32_t TopRow() const { return top_row_; }
  int32_t ScrollX() const { return scroll_x_; }
  // Clamped to the rows that can be at the top; answers whether it changed.
  bool SetTopRow(int32_t row);
  // Clamped to 0..max(0, TotalWidth - client width); answers whether it
  // changed.
  bool SetScrollX(int32_t x);
  // Scrolls the least so the row is visible; answers whether TopRow changed.
  bool ScrollTo(int32_t row);

  bool ValidRow(int32_t row) const { return row >= 0 && row < in.count; }
  // TopRow <= row < TopRow + PageRows - 1.
  bool IsRowVisible(int32_t row) const;
  // Top of the row's strip counted from `base` (TopRow for -1); -1 for an
  // invalid row.
  int32_t GetItemTop(int32_t row, int32_t base = -1) const;
  // The row at a y inside the body, else -1.
  int32_t ItemAtY(int32_t y) const;
  // The last row a paint asks for: min(count - 1, TopRow + PageRows + 1).
  int32_t LastPaintedRow() const;

  // Scroll-bar metrics of the toolkit's bars.
  bool HorizontalBarShown() const;
  int32_t HorizontalRange() const;  // 0..this
  bool VerticalBarShown() const;
  int32_t VerticalRange() const;  // 0..this

 private:
  int32_t MaxTopRow() const;

  TRect area_, header_, body_, footer_;
  int32_t row_height_ = 1;
  int32_t page_rows_ = 1;
  int32_t image_offset_ = 0;
  int32_t state_offset_ = 0;
  int32_t top_row_ = 0;
  int32_t scroll_x_ = 0;
};
