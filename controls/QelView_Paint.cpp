// TQelView: painting the rows, the header and footer, and sizing columns to
// their contents.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "controls/HTMLRegions.h"
#include "controls/QelColumnFits.h"
#include "controls/QelColumnEdges.h"
#include "controls/QelColumns.h"
#include "controls/QelHints.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/QelViewRenderers.h"
#include "controls/QtHtmlCanvases.h"
#include "controls/ThemeManagers.h"
#include "foundation/gui/Painters.h"
#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"
#include "foundation/widgets/QtGuards.h"

namespace {

// A sized column's room beside its widest text: the cell's margins of 3
// pixels a side and 3 to spare.
constexpr int32_t kQelSizedCellRoom = 9;
// A sorted header's arrow: 11 pixels wide, 3 from the text.
constexpr int32_t kQelSortArrowRoom = 14;
// Fitting to the contents reads the rows on screen, at least and at most
// these many (from the top row), never the whole of a long list.
constexpr int32_t kQelFitLeastRows = 50;
constexpr int32_t kQelFitMostRows = 200;
// A fitted column keeps at least this width, or its header's.
constexpr int32_t kQelFitLeastWidth = 32;

// Rectangles that merely touch share no pixel and don't meet.
bool Meets(const TRect& a, const TRect& b) { return !IsRectEmpty(IntersectRects(a, b)); }

// Each channel at 95 percent, rounded.
TColor Darken95(TColor color) {
  // A system colour has no channels of its own until it is resolved. After that, a channel of 200
  // becomes 190.
  const TColor c = ResolveColor(color);
  auto channel = [](uint8_t v) { return static_cast<uint8_t>(RoundHalfEven(v * 95, 100)); };
  return RGBColor(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

void Fill(QPainter& painter, const TRect& rect, TColor color, const QPalette& palette) {
  if (!IsRectEmpty(rect)) painter.fillRect(ToQRect(rect), ToQColor(color, palette));
}

}  // namespace

void TQelView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const TRect clip = FromQRect(event->rect());
  GuardQtCall("TQelView.Paint", [&] { Paint(painter, clip); });
  // The painter dies with this call, so the canvas must not keep it. This stands outside the
  // guarded call, to be done however the painting ends.
  canvas_->SetPainter(nullptr);
}

void TQelView::Paint(QPainter& painter, const TRect& clip) {
  TRect client = layout_.in.client;
  if (TThemeManager* theme = ThemeOn(painter)) {
    TThemeScope scope(*theme, "Listview");
    theme->Rect = client;
    theme->DrawFrame();
    // Keeps the rows and bars off the theme's frame, 2 pixels wide on each side.
    painter.setClipRect(ToQRect(InflateRectBy(client, -2)));
  }
  // Everything below reads the layout, so it is brought up to date before the scroll ranges are
  // compared and the rows placed.
  UpdateLayout();
  // The owner may have changed the columns since the bars were set; the
  // bars are set after the paint, as a bar shown or hidden resizes the view.
  const int32_t h_max = layout_.HorizontalBarShown() ? layout_.HorizontalRange() : 0;
  const int32_t v_max = layout_.VerticalBarShown() ? layout_.VerticalRange() : 0;
  if (horizontalScrollBar()->maximum() != h_max || verticalScrollBar()->maximum() != v_max) {
    QMetaObject::invokeMethod(
        this, [this] { GuardQtCall("TQelView.UpdateScrollBars", [this] { UpdateScrollBars(); }); },
        Qt::QueuedConnection);
  }
  PrepareRenderer(&painter);
  // Shifted by the scroll position, the body may not cover the whole view, so it is widened to the
  // client area. A body of 0 to 300 scrolled by 100 in a client of 0 to 400 becomes -100 to 400.
  TRect body = OffsetRectCopy(layout_.BodyRect(), -ScrollX(), 0);
  body.left = std::min(body.left, client.left);
  body.right = std::max(body.right, client.right);
  if (Meets(clip, body)) {
    // The links are collected afresh whenever part of the body is painted. PaintItems therefore
    // has to visit rows with links outside the clip as well, or those links would stop working. A
    // paint of the bars alone keeps the list.
    regions_->Clear();
    PaintItems(painter, clip);
  }
  if (Meets(clip, layout_.HeaderRect()) || Meets(clip, layout_.FooterRect()))
    PaintHeaders(painter, clip);
  // A repaint may have changed the text under the hint, so the hint goes. The mouse position is
  // looked at again from the event queue, when this paint is over.
  if (hint_->Visible()) {
    HideHint();
    QMetaObject::invokeMethod(
        this,
        [this] {
          GuardQtCall("TQelView.MouseMove", [this] {
            const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
            MouseMove(p.x(), p.y(), Qt::NoButton);
          });
        },
        Qt::QueuedConnection);
  }
}

void TQelView::PrepareRenderer(QPainter* painter) {
  // A null painter prepares for measuring without drawing. This must run before RenderCell, so
  // that the canvas has the right painter and palette.
  canvas_->SetPainter(painter);
  canvas_->SetPalette(palette());
  // The view's own font, at the screen's resolution.
  renderer_->FontName.clear();
  renderer_->FontHeight = 0;
}

void TQelView::RenderCell(const std::string& text, const TRect& box, TQelHAlign h, TQelVAlign v,
                          bool draw) {
  // The results stay in the renderer until its next run: Extent, Truncated and Regions. Callers
  // read them straight after this call. The colours and the mouse position aren't set here and
  // carry over from the caller.
  renderer_->Text = text;
  renderer_->Bounds = box;
  renderer_->HAlign = h;
  renderer_->VAlign = v;
  renderer_->Draw = draw;
  renderer_->Render();
}

void TQelView::PaintItems(QPainter& painter, const TRect& clip) {
  const QPalette& pal = palette();
  const int32_t rh = layout_.RowHeight();
  const int32_t first_column = QelFirstVisibleColumn(*columns_);
  // With no rows to paint, the fill below starts at the top of the body and covers all of it.
  int32_t bottom = layout_.BodyRect().top;
  if (OnData && first_column >= 0) {
    // Goes through all rows on screen, not just those in the clip, for the sake of the links;
    // PaintRow skips the ones it can.
    for (int32_t row = TopRow(); row <= layout_.LastPaintedRow(); ++row) {
      PaintRow(painter, clip, row, first_column);
      bottom = GetItemTop(row) + rh;
    }
  }
  const TRect client = layout_.in.client;
  Fill(painter, MakeRect(client.left, bottom, client.right, layout_.FooterRect().top + 1), color_,
       pal);
  const int32_t focused = ItemIndex();
  if (hasFocus() && ShowFocus && ValidRow(focused) && focused >= TopRow() &&
      focused <= layout_.LastPaintedRow()) {
    const int32_t top = GetItemTop(focused);
    // The frame spans the contents or the view, whichever reaches further right. With a client of
    // 300, columns of 500 and a scroll of 100, it runs from -100 to 400, so its ends scroll with
    // the columns.
    const int32_t right = std::max(RectWidth(client), TotalWidth() - ScrollX());
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = QRect(-ScrollX(), top, right + ScrollX(), rh);
    option.backgroundColor = ToQColor(item_->Color, pal);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void TQelView::PaintRow(QPainter& painter, const TRect& clip, int32_t row, int32_t first_column) {
  const QPalette& pal = palette();
  const int32_t rh = layout_.RowHeight();
  // Fills the shared item_ for this row; all that follows reads it from there.
  PrepareItem(row);
  TQelItem& item = *item_;
  const int32_t top = GetItemTop(row);
  const TRect body = layout_.BodyRect();
  const TRect strip = MakeRect(body.left - ScrollX(), top, body.right - ScrollX(), top + rh);
  const bool links = item.HasLinks();
  // A row outside the clip still goes on if it has links, as its regions were cleared before this
  // paint.
  if (!Meets(strip, clip) && !links) return;

  renderer_->TextColor = item.FontColor;
  renderer_->LinkColor = item.LinkColor;
  // A fraction from 0 to 1 turns the row's background into a bar, and a value outside means none.
  // On a strip 200 wide, 0.25 darkens the first 50 pixels. The later fills are skipped for such a
  // row, as they would cover the bar.
  const bool bar = item.Fraction >= 0 && item.Fraction <= 1;
  if (bar) {
    const int32_t split =
        strip.left + static_cast<int32_t>(std::lround(RectWidth(strip) * item.Fraction));
    Fill(painter, MakeRect(strip.left, top, split, strip.bottom), Darken95(item.Color), pal);
    Fill(painter, MakeRect(split, top, strip.right, strip.bottom), item.Color, pal);
  }
  // A sorted column is shaded, except in a selected row, where the selection colour stays even.
  auto brush = [&](int32_t column) {
    const bool sorted = columns_->GetColumn(column)->Order != TQelSortOrder::None;
    return !item.Selected && sorted ? Darken95(item.Color) : item.Color;
  };

  int32_t x = strip.left;
  const TQelColumn* first = columns_->GetColumn(first_column);
  // The first shown column starts at 0, so it is out of sight once the scroll reaches its width:
  // at 80 for a column of 80. Its indent and images are then not drawn.
  const bool first_shown = ScrollX() < first->Width;
  // The strip is filled also when the first column is scrolled out, so that
  // cells without a caption are painted.
  if (!bar) Fill(painter, strip, first_shown ? brush(first_column) : item.Color, pal);
  if (first_shown) {
    // Each level of indent is as wide as a row is high. With rows of 20, an indent of 1 and both
    // images 16 wide, x ends at 20 + 19 + 19 = 58 and the text starts at 61.
    x += item.Indent * rh;
    if (states_) {
      x += 3;
      // A negative index draws nothing but still takes the room, so the texts of all rows at one
      // level line up.
      if (item.State >= 0)
        states_->Draw(painter, x, top + layout_.StateOffset(), item.State, item.Enabled);
      x += states_->Width();
    }
    if (images_) {
      x += 3;
      if (item.Image >= 0)
        images_->Draw(painter, x, top + layout_.ImageOffset(), item.Image, item.Enabled);
      x += images_->Width();
    }
  }

  const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
  const TQelCaptions& captions = *item.Captions();
  int32_t cell_left = strip.left;
  bool first_drawn = true;
  for (int32_t c = 0; c < columns_->Count(); ++c) {
    const TQelColumn* column = columns_->GetColumn(c);
    // Hidden columns take no width, so cell_left must not move for them.
    if (!column->Visible) continue;
    const TRect cell = MakeRect(cell_left, top, cell_left + column->Width, strip.bottom);
    cell_left = cell.right;
    if (cell.right <= layout_.Area().left) continue;  // wholly left of the view
    // A row may have fewer captions than there are columns; the rest of its cells keep the strip's
    // fill.
    if (c >= captions.Count()) continue;
    const std::string& caption = captions.GetString(c);
    // The first shown column's text starts after the row's indent and
    // images, which are drawn already: its fill must leave them.
    const bool after_images = first_drawn && c == first_column;
    const TRect box = MakeRect((after_images ? x : cell.left) + 3, top, cell.right - 3, strip.bottom);
    first_drawn = false;
    // A cell outside the clip is still rendered if it holds a link, so that its regions are
    // collected.
    if (!Meets(cell, clip) && caption.find("<a") == std::string::npos) continue;
    // The real position goes to the hot row alone. The others get a point outside the view, so no
    // link of theirs is taken to be under the mouse.
    renderer_->Mouse = hot_.row == row ? TPoint{cursor.x(), cursor.y()} : TPoint{-1, -1};
    if (!bar) {
      Fill(painter, after_images ? MakeRect(std::max(cell.left, x), top, cell.right, strip.bottom) : cell,
           brush(c), pal);
    }
    RenderCell(caption, box, column->Horizontal, column->Vertical, true);
    // The renderer's list belongs to the cell just rendered, so copies are gathered before the
    // next cell replaces it.
    regions_->AddCopies(*renderer_->Regions());
  }
  // The room right of the last column gets the plain colour, over the first column's shade that
  // the strip may have been filled with.
  if (!bar) Fill(painter, MakeRect(cell_left, top, strip.right, strip.bottom), item.Color, pal);
}

void TQelView::PaintHeaders(QPainter& painter, const TRect& clip) {
  const bool header = columns_->Header;
  const bool footer = columns_->Footer;
  if (!header && !footer) return;
  const QPalette& pal = palette();
  const TRect header_row = OffsetRectCopy(layout_.HeaderRect(), -ScrollX(), 0);
  const TRect footer_row = OffsetRectCopy(layout_.FooterRect(), -ScrollX(), 0);
  const TRect client = layout_.in.client;
  // The bars' backgrounds span the view and don't scroll, unlike the cells laid on them.
  auto whole = [&](const TRect& row) {
    return MakeRect(client.left, row.top, client.right, row.bottom);
  };
  // The rows left their own colours and mouse position in the renderer, so all three are set again
  // for the bars.
  renderer_->TextColor = clBtnText;
  renderer_->LinkColor = kQelLinkColor;
  renderer_->Mouse = TPoint{-1, -1};
  if (header) Fill(painter, IntersectRects(whole(header_row), clip), clBtnFace, pal);
  if (footer) Fill(painter, IntersectRects(whole(footer_row), clip), clBtnFace, pal);

  // Without columns there are no cells to frame, so each bar is framed as one piece.
  if (columns_->Count() == 0) {
    if (header) Frame3D(painter, whole(header_row), clBtnHighlight, clBtnShadow, 1);
    if (footer) Frame3D(painter, whole(footer_row), clBtnHighlight, clBtnShadow, 1);
    return;
  }
  int32_t x = header_row.left;
  // Stops at the clip's right edge. Columns wholly left of the view are passed over, but still
  // move x along.
  for (int32_t c = 0; c < columns_->Count() && x < clip.right; ++c) {
    const TQelColumn* column = columns_->GetColumn(c);
    if (!column->Visible) continue;
    const int32_t right = x + column->Width;
    if (right > layout_.Area().left) {
      if (header)
        PaintHeaderCell(painter, MakeRect(x, header_row.top, right, header_row.bottom), c);
      if (footer)
        PaintFooterCell(painter, MakeRect(x, footer_row.top, right, footer_row.bottom), c);
    }
    x = right;
  }
  PaintHeaderFiller(painter, header_row.left + TotalWidth());
}

void TQelView::PaintHeaderCell(QPainter& painter, const TRect& cell, int32_t c) {
  const TQelColumn* column = columns_->GetColumn(c);
  if (TThemeManager* theme = ThemeOn(painter)) {
    TThemeScope scope(*theme, "Header");
    theme->Rect = cell;
    // The hot column that MoveOverBars keeps gets the theme's state 2, the others state 1.
    theme->DrawHeaderPart(c == hot_column_ ? 2 : 1, true);
  } else {
    Frame3D(painter, cell, clBtnHighlight, clBtnShadow, 1);
  }
  const bool sorted = column->Order != TQelSortOrder::None;
  TRect box = InflateRectCopy(cell, -3, 0);
  // Taken off before the text is laid out, so that a long header is cut short of the arrow. A
  // sorted cell from 0 to 100 gives its text 3 to 83.
  if (sorted) box.right -= kQelSortArrowRoom;
  RenderCell(column->Header, box, column->Horizontal, column->Vertical, true);
  if (!sorted) return;
  // The arrow: 11 x 11, 3 pixels right of the text, centred on it.
  const TRect extent = renderer_->Extent;
  const int32_t left = extent.right + 3;
  // A text 15 high at 4 puts the arrow at 4 + 2 = 6. A text lower than the arrow would move it up,
  // but not above 0.
  const int32_t top = std::max(0, extent.top + (RectHeight(extent) - 11) / 2);
  const bool up = column->Order == TQelSortOrder::Ascending;
  const QPoint points[3] = {
      up ? QPoint(left + 5, top + 3) : QPoint(left + 1, top + 3),
      up ? QPoint(left + 9, top + 7) : QPoint(left + 9, top + 3),
      up ? QPoint(left + 1, top + 7) : QPoint(left + 5, top + 7),
  };
  // The pen and brush are put back, so that the cells painted next don't inherit them.
  painter.save();
  painter.setPen(ToQColor(clBlack, palette()));
  painter.setBrush(ToQColor(clGray, palette()));
  painter.drawPolygon(points, 3);
  painter.restore();
}

void TQelView::PaintFooterCell(QPainter& painter, const TRect& cell, int32_t c) {
  const TQelColumn* column = columns_->GetColumn(c);
  if (TThemeManager* theme = ThemeOn(painter)) {
    TThemeScope scope(*theme, "Status");
    theme->Rect = MakeRect(cell.left, cell.top, cell.right, cell.bottom + 1);
    theme->DrawPane();
  } else {
    Frame3D(painter, cell, clBtnHighlight, clBtnShadow, 1);
  }
  RenderCell(column->Footer, InflateRectCopy(cell, -3, 0), column->Horizontal, column->Vertical,
             true);
}

void TQelView::PaintHeaderFiller(QPainter& painter, int32_t x) {
  const TRect client = layout_.in.client;
  const TRect header = layout_.HeaderRect();
  const TRect footer = layout_.FooterRect();
  // The themed filler stops 2 pixels short of the right edge, where Paint keeps the frame clear;
  // the plain one goes right up to it.
  TThemeManager* theme = ThemeOn(painter);
  if (!theme) {
    if (x >= client.right) return;
    if (columns_->Header)
      Frame3D(painter, MakeRect(x, header.top, client.right, header.bottom), clBtnHighlight,
              clBtnShadow, 1);
    if (columns_->Footer)
      Frame3D(painter, MakeRect(x, footer.top, client.right, footer.bottom), clBtnHighlight,
              clBtnShadow, 1);
    return;
  }
  if (columns_->Header && x < client.right - 2) {
    TThemeScope scope(*theme, "Header");
    theme->Rect = MakeRect(x, header.top, client.right - 2, header.bottom);
    theme->DrawHeaderPart(1, false);
  }
  if (columns_->Footer && x < client.right - 2) {
    TThemeScope scope(*theme, "Status");
    theme->Rect = MakeRect(x, footer.top, client.right - 2, footer.bottom);
    theme->DrawPane();
  }
}

int32_t TQelView::CaptionWidth(const std::string& caption, int32_t lines) {
  // A box this wide leaves room for nearly any caption, so the extent is the text's own width
  // rather than the column's. PrepareRenderer must have been called before.
  RenderCell(caption, MakeRect(0, 0, 4095, layout_.RowHeight() - 1), TQelHAlign::Left,
             TQelVAlign::Center, false);
  // Over several lines the width is shared out, with a tenth more for each line past the first,
  // since words don't break evenly. An extent of 300 over 3 lines gives 100 * 1.2 = 120.
  const int32_t extent = RectWidth(renderer_->Extent);
  // A caption with a blank may wrap over the lines a row holds.
  if (lines > 1 && caption.find(' ') != std::string::npos)
    return static_cast<int32_t>(std::lround((extent / lines) * ((lines - 1) / 10.0 + 1)));
  return extent;
}

int32_t TQelView::RowLines() const {
  // At least one line, and a text height of 0 doesn't divide. A row of 34 with text of 15 holds 2
  // lines.
  return std::max(1, layout_.RowHeight() / std::max(1, layout_.in.text_height));
}

void TQelView::SizeColumnToItems(int32_t c, int32_t first, int32_t last) {
  if (c < 0 || c >= columns_->Count()) return;
  TQelColumn* column = columns_->GetColumn(c);
  const int32_t rh = layout_.RowHeight();
  PrepareRenderer(nullptr);
  // The header and footer are measured as single lines and set the least width, so a column
  // without rows still fits its titles.
  int32_t widest = std::max({CaptionWidth(column->Header, 1), CaptionWidth(column->Footer, 1), 0});
  const int32_t lines = RowLines();
  // The last row is included, and both ends are held within the list. Each row is one data
  // request, so callers pass a short range.
  for (int32_t row = std::max(0, first); row <= last && row < ItemCount(); ++row) {
    DoData(row, *item_);
    const TQelCaptions& captions = *item_->Captions();
    if (c >= captions.Count()) continue;
    int32_t w = 0;
    if (c == 0) {
      w = item_->Indent * rh;
      // An image counts while it fits the column's present width. With an indent of 20 and images
      // of 16, w goes to 39 and then 61.
      if (states_ && w + states_->Width() + 3 < column->Width) w += states_->Width() + 3;
      if (images_ && w + images_->Width() + 6 < column->Width) w += images_->Width() + 6;
    }
    w += CaptionWidth(captions.GetString(c), lines);
    widest = std::max(widest, w);
  }
  // A widest text of 80 gives a column of 89.
  column->Width = widest + kQelSizedCellRoom;
  DoColumnResize(column);
}

int32_t TQelView::HeaderWidth(int32_t c) {
  if (c < 0 || c >= columns_->Count()) return 0;
  const TQelColumn& column = *columns_->GetColumn(c);
  PrepareRenderer(nullptr);
  int32_t width = CaptionWidth(column.Header, 1) + kQelSizedCellRoom;
  // A header text of 50 needs 59, or 73 with the arrow, the same room PaintHeaderCell sets aside.
  if (column.Order != TQelSortOrder::None) width += kQelSortArrowRoom;
  return width;
}

void TQelView::WidenColumnToHeader(int32_t c) {
  const int32_t need = HeaderWidth(c);
  TQelColumn* column = c >= 0 && c < columns_->Count() ? columns_->GetColumn(c) : nullptr;
  // The column grows but doesn't shrink here, and the owner hears of it only on a change. An index
  // out of range has no column and does nothing.
  if (!column || column->Width >= need) return;
  column->Width = need;
  DoColumnResize(column);
}

void TQelView::SizeColumnToVisible(int32_t column) {
  // From top row 10 with a page of 20 and 25 items, this reads rows 10 to 24. The -1 is there
  // because the last row is included.
  SizeColumnToItems(column, TopRow(), std::min(TopRow() + PageRows(), ItemCount()) - 1);
}

int32_t TQelView::RowLead(const TQelItem& item) const {
  // The room before the first column's text. Unlike the sum in SizeColumnToItems, it doesn't
  // depend on the column's present width, so fitting twice gives the same result.
  int32_t lead = item.Indent * layout_.RowHeight();
  if (states_) lead += states_->Width() + 3;
  if (images_) lead += images_->Width() + 3;
  return lead;
}

int32_t TQelView::ColumnRoom() const {
  // A hidden view's size is not yet the one it shows with: it fits again
  // when shown.
  if (!isVisible()) return std::numeric_limits<int32_t>::max();
  // The viewport as wide as it is without bars, less the themed inset and
  // the vertical bar the rows call for (the toolkit may show it later).
  int32_t room = maximumViewportSize().width() - (RectWidth(layout_.in.client) -
                                                   RectWidth(layout_.Area()));
  // A viewport of 800 with an inset of 4 and a bar of 17 leaves 779 for the columns.
  if (layout_.VerticalBarShown())
    room -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return room;
}

void TQelView::FitColumnsToContents() {
  const int32_t count = columns_->Count();
  // The row height and page size used below come from the layout, so it is refreshed first.
  UpdateLayout();
  PrepareRenderer(nullptr);
  // The widest caption of each fitted column over the rows read, one
  // request per row.
  std::vector<int32_t> widest(static_cast<std::size_t>(count), 0);
  const int32_t first_column = QelFirstVisibleColumn(*columns_);
  const int32_t lines = RowLines();
  const int32_t first = std::max(0, TopRow());
  // A page of 30 rows reads 50, and one of 300 reads 200, fewer where the list ends. This end
  // isn't included, unlike the one SizeColumnToItems takes.
  const int32_t last =
      std::min(ItemCount(), first + std::clamp(PageRows(), kQelFitLeastRows, kQelFitMostRows));
  for (int32_t row = first; row < last; ++row) {
    DoData(row, *item_);
    const TQelCaptions& captions = *item_->Captions();
    for (int32_t c = 0; c < count && c < captions.Count(); ++c) {
      const TQelColumn& column = *columns_->GetColumn(c);
      // A width the user has set stays, so its captions needn't be measured.
      if (!column.Visible || column.UserSized) continue;
      int32_t w = CaptionWidth(captions.GetString(c), lines);
      if (c == first_column) w += RowLead(*item_);
      int32_t& most = widest[static_cast<std::size_t>(c)];
      most = std::max(most, w);
    }
  }
  // What each fitted column asks for; the room the user's columns leave.
  std::vector<int32_t> fitted;
  // Runs parallel to fitted: entry k of both, and of the widths shared out later, is the same
  // column. Hidden and user-sized columns are in neither.
  std::vector<TQelColumnNeed> needs;
  int32_t room = ColumnRoom();
  for (int32_t c = 0; c < count; ++c) {
    const TQelColumn& column = *columns_->GetColumn(c);
    if (!column.Visible) continue;
    if (column.UserSized) {
      // The user's columns take their room first, and the fitted ones share what is left.
      room -= column.Width;
      continue;
    }
    const int32_t header = HeaderWidth(c);
    const int32_t contents =
        std::max(CaptionWidth(column.Footer, 1), widest[static_cast<std::size_t>(c)]);
    const int32_t need = std::max(header, contents + kQelSizedCellRoom);
    // The least width, then the wished one. A header of 59 over contents of 120 asks for at least
    // 59 and at best 129.
    needs.push_back({std::max(header, kQelFitLeastWidth), need});
    fitted.push_back(c);
  }
  const std::vector<int32_t> widths = ShareColumnRoom(needs, room);
  for (std::size_t k = 0; k < fitted.size(); ++k) {
    TQelColumn* column = columns_->GetColumn(fitted[k]);
    // Columns that keep their width are passed over, so the owner isn't told of a resize that
    // didn't happen.
    if (column->Width == widths[k]) continue;
    column->Width = widths[k];
    DoColumnResize(column);
  }
  // Once, after all widths are set, since the scroll range depends on their sum.
  UpdateScrollBars();
  viewport()->update();
}
