/*
 * Turns the metrics in `in` into bar and body rectangles, a row height and a page size, then pulls
 * the scroll position back into range. Vertical scrolling and hit tests work from those stored
 * results, so a changed count, font or viewport needs a Layout call before them; the horizontal
 * limits come straight from `in`. page_rows_ is one more than the rows that fit whole, hence the
 * corrections by 1 and 2.
 */
#include "controls/QelViewLayouts.h"

#include <algorithm>

void TQelViewLayout::Layout() {
  area_ = in.themed ? InflateRectBy(in.client, -2) : in.client;
  const int32_t content_width = std::max(in.total_width, RectWidth(area_));

  // Header and footer first: the body between them sets the rows that fit.
  const int32_t bar_height = std::max(in.header_height, in.text_height);
  const int32_t header_bottom = area_.top + (in.header ? bar_height : 0);
  int32_t footer_top = area_.bottom;
  int32_t footer_bottom = area_.bottom;
  if (in.footer) {
    footer_top = std::max(header_bottom, area_.bottom - bar_height);
    // A font taller than HeaderHeight keeps the footer inside the area.
    footer_bottom = footer_top + bar_height;
  }
  const int32_t left = area_.left;
  const int32_t right = area_.left + content_width;
  header_ = MakeRect(left, area_.top, right, header_bottom);
  footer_ = MakeRect(left, footer_top, right, footer_bottom);
  body_ = MakeRect(left, header_bottom, right, std::max(header_bottom, footer_top));

  const int32_t body_height = RectHeight(body_);
  row_height_ = LeastRowHeight();
  page_rows_ = body_height / row_height_ + 1;
  if (page_rows_ >= in.count && in.count > 0) {
    // All rows fit: they may grow to fill the body, up to RowHeightMax.
    const int32_t grown = std::min(body_height / in.count, in.row_height_max);
    // With a body of 100, a least height of 20 and a maximum of 40, 3 rows grow to 33. 6 rows also
    // get here, but 100 / 6 = 16 is below the least, so they stay at 20.
    row_height_ = std::max(LeastRowHeight(), grown);
    page_rows_ = body_height / row_height_ + 1;
  }
  image_offset_ = in.image_height > 0 ? (row_height_ - in.image_height) / 2 : 0;
  state_offset_ = in.state_height > 0 ? (row_height_ - in.state_height) / 2 : 0;

  const int32_t lo = std::min(0, in.total_width - RectWidth(area_));
  const int32_t hi = std::max(0, in.total_width - RectWidth(in.client));
  scroll_x_ = std::clamp(scroll_x_, lo, std::max(lo, hi));
  top_row_ = std::max(0, std::min(top_row_, MaxTopRow()));
}

int32_t TQelViewLayout::LeastRowHeight() const {
  const int32_t base = std::max({in.text_height, in.row_height, in.image_height, in.state_height});
  return std::max({in.row_height, base + 2, 1});
}

int32_t TQelViewLayout::MaxTopRow() const { return std::max(0, in.count - page_rows_ + 1); }

bool TQelViewLayout::SetTopRow(int32_t row) {
  // When the rows fit, the upper bound could fall below 0, which std::clamp does not allow, so the
  // top row is simply 0.
  row = page_rows_ - 1 < in.count ? std::clamp(row, 0, in.count - page_rows_ + 1) : 0;
  if (row == top_row_) return false;
  top_row_ = row;
  return true;
}

bool TQelViewLayout::SetScrollX(int32_t x) {
  x = std::clamp(x, 0, std::max(0, in.total_width - RectWidth(in.client)));
  if (x == scroll_x_) return false;
  scroll_x_ = x;
  return true;
}

bool TQelViewLayout::ScrollTo(int32_t row) {
  if (row < top_row_) return SetTopRow(row);
  // Makes the row the last whole one: with page_rows_ 11, row 15 gives top row 6, showing 6 to 15.
  if (row > top_row_ + page_rows_ - 2) return SetTopRow(std::max(0, row - page_rows_ + 2));
  return false;
}

bool TQelViewLayout::IsRowVisible(int32_t row) const {
  return row >= top_row_ && row < top_row_ + page_rows_ - 1;
}

int32_t TQelViewLayout::GetItemTop(int32_t row, int32_t base) const {
  if (!ValidRow(row)) return -1;
  if (base == -1) base = top_row_;
  return body_.top + row_height_ * (row - base);
}

int32_t TQelViewLayout::ItemAtY(int32_t y) const {
  // Needed before the division, which truncates toward zero and would turn a y just above the body
  // into the top row.
  if (y < body_.top || y >= body_.bottom) return -1;
  const int32_t row = (y - body_.top) / row_height_ + top_row_;
  return row < in.count ? row : -1;
}

int32_t TQelViewLayout::LastPaintedRow() const {
  return std::min(in.count - 1, top_row_ + page_rows_ + 1);
}

bool TQelViewLayout::HorizontalBarShown() const {
  return in.total_width > 0 && RectWidth(in.client) < in.total_width;
}

int32_t TQelViewLayout::HorizontalRange() const {
  return std::max(0, in.total_width - RectWidth(in.client));
}

// Equality counts too: of 11 rows with page_rows_ 11 only 10 fit whole, and the range is 0 to 1.
bool TQelViewLayout::VerticalBarShown() const { return in.count > 0 && in.count >= page_rows_; }

int32_t TQelViewLayout::VerticalRange() const { return MaxTopRow(); }
