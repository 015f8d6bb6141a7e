/*
 * Joins columns, selection, layout and scroll bars into a list that stores no row data. When a row
 * is needed, DoData resets an item and lets OnData fill it; the view reuses one item, so its
 * contents last until the next row is asked for. Setters write into the layout's inputs, after
 * which UpdateScrollBars lays out again and matches the bars. The layout holds the scroll
 * position: bars moved by the user write to it, and moves made in code are copied back to the bars
 * with their signals blocked.
 */
#include "controls/QelView.h"

#include <algorithm>

#include <QApplication>
#include <QDrag>
#include <QEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include "controls/HTMLParsers.h"
#include "controls/HTMLRegions.h"
#include "controls/QelColumnEdges.h"
#include "controls/QelColumns.h"
#include "controls/QelHints.h"
#include "controls/QelImageLists.h"
#include "controls/QelViewRenderers.h"
#include "controls/QtHtmlCanvases.h"
#include "controls/ThemeManagers.h"
#include "foundation/gui/QtRects.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtUiServices.h"

TQelView::TQelView(QWidget* parent)
    : TQelScrollControl(parent),
      columns_(MakeRef<TQelColumns>()),
      item_(MakeRef<TQelItem>()),
      selection_(*this),
      renderer_(MakeRef<TQelViewRenderer>()),
      canvas_(std::make_unique<TQtHtmlCanvas>(font())),
      extractor_(MakeRef<THTMLExtractor>()),
      regions_(MakeRef<THTMLRegions>()),
      hint_(MakeRef<TQelHint>()),
      themes_(std::make_unique<TThemeHolder>()) {
  setFocusPolicy(Qt::StrongFocus);
  // Drops reach the viewport and are taken or refused in dragMoveEvent:
  // files with AcceptFiles, views' drags with OnDragOver.
  viewport()->setAcceptDrops(true);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Without tracking, Qt reports mouse moves only while a button is held.
  viewport()->setMouseTracking(true);
  // Qt no longer erases the background, so a paint has to cover its whole area.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFrameShape(QFrame::NoFrame);
  // This bar counts pixels and the vertical one rows, so a single step is 4 pixels or one row.
  horizontalScrollBar()->setSingleStep(4);
  verticalScrollBar()->setSingleStep(1);
  // Read out by screen readers, which have no text of their own for a bar.
  horizontalScrollBar()->setAccessibleName(QStringLiteral("Horizontal scroll bar"));
  verticalScrollBar()->setAccessibleName(QStringLiteral("Vertical scroll bar"));
  renderer_->Canvas = canvas_.get();
  renderer_->LinkColor = link_color_;
  hint_->Font = font();
  ExecDrag = [](QDrag& drag) { return drag.exec(Qt::CopyAction | Qt::MoveAction); };
  TakeMetrics();
}

TQelView::~TQelView() {
  if (hint_) hint_->Hide();
}

void TQelView::SetOnSelect(TRowEvent handler) {
  on_select_ = std::move(handler);
  SetSelectHandlers();
}

void TQelView::SetOnDeselect(TRowEvent handler) {
  on_deselect_ = std::move(handler);
  SetSelectHandlers();
}

// Wraps the owner's handlers so that calls also carry the view. Both setters must come through
// here, because a wrapper exists only while its handler is assigned.
void TQelView::SetSelectHandlers() {
  // An unassigned handler stays empty, so that ranges need no per-row walk.
  selection_.OnSelect = nullptr;
  selection_.OnDeselect = nullptr;
  if (on_select_) selection_.OnSelect = [this](int32_t row) { on_select_(this, row); };
  if (on_deselect_) selection_.OnDeselect = [this](int32_t row) { on_deselect_(this, row); };
}

void TQelView::SetItemCount(int32_t count) {
  if (count == ItemCount()) return;
  // Comes first, because the layout reads the new count back through ItemCount.
  selection_.SetItemCount(count);
  UpdateScrollBars();
  viewport()->update();
}

// To keep one row's data while reading another, copy it with Assign: GetImageRect and GetStateRect
// refill this item too.
TQelItem& TQelView::GetItem(int32_t row) {
  DoData(row, *item_);
  return *item_;
}

void TQelView::SetItemIndex(int32_t row) { selection_.SetItemIndex(row); }

bool TQelView::IsRowVisible(int32_t row) const { return layout_.IsRowVisible(row); }

void TQelView::SelectAt(int32_t row, bool shift, bool ctrl, bool from_press) {
  selection_.SelectAt(row, shift, ctrl, from_press);
}

void TQelView::DoData(int32_t row, TQelItem& item) {
  // Clear sets the default colours, the view's own replace them, and OnData runs last, so the
  // owner's choice wins.
  item.Clear();
  item.FontColor = clWindowText;
  item.Color = color_;
  item.LinkColor = link_color_;
  item.Selected = IsSelected(row);
  if (OnData) OnData(this, row, item);
}

void TQelView::PrepareItem(int32_t row) {
  DoData(row, *item_);
  // Done after OnData, so the highlight overrides the owner's colours. GetItem skips this step and
  // gives the colours as the owner set them.
  if (ShowSelection && IsSelected(row)) {
    item_->Color = clHighlight;
    item_->FontColor = clHighlightText;
  }
}

// The Do methods pass the view as sender and do nothing while their handler is unassigned, so
// callers need no test.
void TQelView::DoColumnClick(TQelColumn* column) {
  if (OnColumnClick) OnColumnClick(this, column);
}
void TQelView::DoColumnResize(TQelColumn* column) {
  if (OnColumnResize) OnColumnResize(this, column);
}
void TQelView::DoLink(int32_t row, const std::string& link) {
  if (OnLink) OnLink(this, row, link);
}
void TQelView::DoImageClick(int32_t row) {
  if (OnImageClick) OnImageClick(this, row);
}
void TQelView::DoImageDblClick(int32_t row) {
  if (OnImageDblClick) OnImageDblClick(this, row);
}
void TQelView::DoStateClick(int32_t row) {
  if (OnStateClick) OnStateClick(this, row);
}
void TQelView::DoStateDblClick(int32_t row) {
  if (OnStateDblClick) OnStateDblClick(this, row);
}

// Geometry ------------------------------------------------------------------

void TQelView::TakeMetrics() {
  // These inputs depend on the font, the image lists and the theme, so they are taken again when
  // one of those changes and not at every layout.
  layout_.in.text_height = QFontMetrics(font()).size(0, QStringLiteral("Wg")).height();
  layout_.in.image_height = images_ ? images_->Height() : 0;
  layout_.in.state_height = states_ ? states_->Height() : 0;
  layout_.in.themed = themes_->Manager() != nullptr;
}

void TQelView::UpdateLayout() {
  // These inputs are fetched at every layout, so a change to the viewport or the columns takes
  // effect at the next call.
  layout_.in.client = FromQRect(viewport()->rect());
  layout_.in.header = columns_->Header;
  layout_.in.footer = columns_->Footer;
  layout_.in.count = ItemCount();
  layout_.in.total_width = QelTotalWidth(*columns_);
  layout_.Layout();
}

void TQelView::UpdateScrollBars() {
  UpdateLayout();
  // Setting a bar may show or hide it, which resizes the viewport and calls
  // back here; the values settle on the second pass.
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  {
    // Setting a range or value would otherwise call scrollContentsBy, which would write
    // half-updated bar values into the layout.
    const QSignalBlocker block_h(h);
    const QSignalBlocker block_v(v);
    const int32_t client_width = RectWidth(layout_.in.client);
    h->setRange(0, layout_.HorizontalBarShown() ? layout_.HorizontalRange() : 0);
    h->setPageStep(std::max(1, client_width));
    // The range has to be set before the value, since a bar clamps its value to its range.
    h->setValue(layout_.ScrollX());
    v->setRange(0, layout_.VerticalBarShown() ? layout_.VerticalRange() : 0);
    // PageRows counts one row more than fits, so 11 gives a page step of 10.
    v->setPageStep(std::max(1, layout_.PageRows() - 1));
    v->setValue(layout_.TopRow());
  }
  // The scroll area shows or hides a bar on its range signal (handled
  // queued), which the blockers held back: a bar shown once would stay
  // after its range fell to nothing.
  emit h->rangeChanged(h->minimum(), h->maximum());
  emit v->rangeChanged(v->minimum(), v->maximum());
  UpdateLayout();
}

void TQelView::scrollContentsBy(int, int) {
  GuardQtCall("TQelView.Scroll", [&] {
    bool changed = layout_.SetTopRow(verticalScrollBar()->value());
    // SetScrollX stands left of the || so that it runs even when the top row has changed; the
    // other way round it would be skipped.
    changed = layout_.SetScrollX(horizontalScrollBar()->value()) || changed;
    if (changed) viewport()->update();
  });
}

void TQelView::SetTopRow(int32_t row) {
  if (!layout_.SetTopRow(row)) return;
  const QSignalBlocker block(verticalScrollBar());
  // The bar takes the row the layout settled on, not the one asked for.
  verticalScrollBar()->setValue(layout_.TopRow());
  viewport()->update();
}

// Unlike SetTopRow this does not repaint; on true the caller has to.
bool TQelView::SetScrollX(int32_t x) {
  if (!layout_.SetScrollX(x)) return false;
  const QSignalBlocker block(horizontalScrollBar());
  horizontalScrollBar()->setValue(layout_.ScrollX());
  return true;
}

void TQelView::ScrollTo(int32_t row, bool invalidate) {
  if (layout_.ScrollTo(row)) {
    const QSignalBlocker block(verticalScrollBar());
    verticalScrollBar()->setValue(layout_.TopRow());
  }
  // With invalidate false the repaint is left to the caller, even if the top row has moved.
  if (invalidate) viewport()->update();
}

int32_t TQelView::ColumnAtX(int32_t x) const { return QelColumnAtX(*columns_, x); }

int32_t TQelView::ColumnEdgeAtX(int32_t x) const { return QelColumnEdgeAtX(*columns_, x); }

TRect TQelView::GetImageRect(int32_t row) {
  if (!images_ || !ValidRow(row)) return TRect{};
  // This raises OnData and overwrites the shared item, so a caller must not count on an earlier
  // row's data afterwards.
  PrepareItem(row);
  if (item_->Image < 0) return TRect{};
  // With Indent 2, row height 20, no scrolling and state images 16 wide, x is 40 + 3 and then 19
  // more, 62. The state image of that row spans 41 to 57.
  int32_t x = item_->Indent * layout_.RowHeight() - ScrollX() + 3;
  if (states_) x += states_->Width() + 3;
  const int32_t y = GetItemTop(row) + layout_.ImageOffset();
  return MakeRect(x, y, x + images_->Width(), y + images_->Height());
}

TRect TQelView::GetStateRect(int32_t row) {
  if (!states_ || !ValidRow(row)) return TRect{};
  PrepareItem(row);
  if (item_->State < 0) return TRect{};
  const int32_t x = item_->Indent * layout_.RowHeight() - ScrollX() + 1;
  const int32_t y = GetItemTop(row) + layout_.StateOffset();
  return MakeRect(x, y, x + states_->Width(), y + states_->Height());
}

void TQelView::InvalidateCell(int32_t row, int32_t column) {
  // A negative top is taken as a row with nothing to repaint.
  const int32_t top = GetItemTop(row);
  if (top < 0) return;
  const TRect body = layout_.BodyRect();
  TRect strip =
      MakeRect(body.left - ScrollX(), top, body.right - ScrollX(), top + layout_.RowHeight());
  // A column outside the list, such as -1, leaves the strip as wide as the body.
  if (column >= 0 && column < columns_->Count()) {
    // A column that starts at 120 and is 80 wide covers 70 to 150 when scrolled by 50.
    strip.left = QelColumnLeft(*columns_, column) - ScrollX();
    strip.right = strip.left + columns_->GetColumn(column)->Width;
  }
  InvalidateArea(strip);
}

void TQelView::InvalidateRows(int32_t first, int32_t last) {
  if (first > last) std::swap(first, last);
  // Only the rows a paint draws matter.
  first = std::max(first, TopRow());
  last = std::min(last, layout_.LastPaintedRow());
  // This also catches row -1, which the selection passes when nothing was focused: first is raised
  // to the top row while last stays -1.
  if (first > last) return;
  const int32_t top = layout_.GetItemTop(first);
  const int32_t bottom = layout_.GetItemTop(last) + layout_.RowHeight();
  viewport()->update(QRect(0, top, viewport()->width(), bottom - top));
}

// Properties ------------------------------------------------------------------

void TQelView::SetColor(TColor color) {
  color_ = color;
  viewport()->update();
}

void TQelView::SetLinkColor(TColor color) {
  link_color_ = color;
  // The colour is held twice, since DoData gives link_color_ to the item while the renderer has
  // its own; both must change together.
  renderer_->LinkColor = color;
  viewport()->update();
}

void TQelView::SetAcceptFiles(bool accept) {
  accept_files_ = accept;
  UiServices().SetAcceptDroppedFiles(HandleOf(viewport()), accept);
  viewport()->setAcceptDrops(true);  // views' drags still arrive
}

void TQelView::SetHeaderHeight(int32_t height) {
  // The layout's input is itself the stored property, and UpdateLayout leaves it as it is.
  if (height == layout_.in.header_height) return;
  layout_.in.header_height = height;
  UpdateScrollBars();
  viewport()->update();
}

void TQelView::SetRowHeight(int32_t height) {
  if (height == layout_.in.row_height) return;
  layout_.in.row_height = height;
  UpdateScrollBars();
  viewport()->update();
}

void TQelView::SetRowHeightMax(int32_t height) {
  if (height == layout_.in.row_height_max) return;
  layout_.in.row_height_max = height;
  UpdateScrollBars();
  viewport()->update();
}

void TQelView::SetImages(TQelImageList* images) {
  // Null takes the images away: their height then counts as 0 and GetImageRect answers an empty
  // rectangle.
  images_ = images;
  TakeMetrics();
  UpdateScrollBars();
}

void TQelView::SetStates(TQelImageList* states) {
  states_ = states;
  TakeMetrics();
  UpdateScrollBars();
}

// Messages --------------------------------------------------------------------

TThemeManager* TQelView::ThemeOn(QPainter& painter) {
  TThemeManager* theme = themes_->Manager();
  if (theme) {
    // The manager is given the painter's address, so this must be done anew for every painter and
    // the theme not used after that painter is gone.
    theme->DC = &painter;
    theme->Window = this;
  }
  return theme;
}

void TQelView::changeEvent(QEvent* event) {
  GuardQtCall("TQelView.Change", [&] {
    if (event->type() == QEvent::FontChange) {
      // The canvas and the hint were handed the font at construction and do not follow the
      // widget's, so both are told here. The text height is then measured again before the new
      // layout.
      canvas_->SetBaseFont(font());
      hint_->Font = font();
      TakeMetrics();
      UpdateScrollBars();
      viewport()->update();
    } else if (themes_->HandleEvent(*event)) {
      // A theme switched on or off changes the layout's themed input, so the layout is redone as
      // for a new font.
      TakeMetrics();
      UpdateScrollBars();
      viewport()->update();
    }
  });
  TQelScrollControl::changeEvent(event);
}

void TQelView::resizeEvent(QResizeEvent* event) {
  TQelScrollControl::resizeEvent(event);
  GuardQtCall("TQelView.Resize", [&] {
    // Runs before the columns are fitted and before OnResize, so both find a layout that knows the
    // new viewport size.
    UpdateScrollBars();
    if (KeepColumnsFitted) FitColumnsToContents();
    if (OnResize) OnResize(this);
  });
}

void TQelView::showEvent(QShowEvent* event) {
  TQelScrollControl::showEvent(event);
  GuardQtCall("TQelView.Show", [&] {
    if (KeepColumnsFitted) FitColumnsToContents();
  });
}

void TQelView::focusInEvent(QFocusEvent* event) {
  TQelScrollControl::focusInEvent(event);
  GuardQtCall("TQelView.DoEnter", [&] {
    // SetFocused moves just the focus: unlike SetItemIndex it neither selects row 0 nor scrolls to
    // it.
    if (ItemIndex() == -1) selection_.SetFocused(0);
    InvalidateRows(ItemIndex(), ItemIndex());
  });
}

void TQelView::focusOutEvent(QFocusEvent* event) {
  TQelScrollControl::focusOutEvent(event);
  // The selection and the focused row stay as they are when the view loses the focus; that one row
  // is repainted.
  GuardQtCall("TQelView.DoExit", [&] { InvalidateRows(ItemIndex(), ItemIndex()); });
}
