// TQelView: the mouse: hot links, cursors, hints for cut-off cells, column
// resizing, the click selection rule, dragging, the wheel and the context
// menu.

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWheelEvent>

#include "controls/HTMLParsers.h"
#include "controls/HTMLRegions.h"
#include "controls/HtmlCanvases.h"
#include "controls/QelColumnEdges.h"
#include "controls/QelColumns.h"
#include "controls/QelHints.h"
#include "controls/QelImageLists.h"
#include "controls/QelView.h"
#include "controls/QelViewDragObjects.h"
#include "controls/QelViewRenderers.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtUiServices.h"

namespace {

// The most of a caption that UpdateHint measures and shows, so that a very long text doesn't slow
// down a mouse move.
constexpr int32_t kHintCharacters = 4096;

// Half open: of rows 20 to 40, y 20 is in and y 40 is out, so bands that share an edge don't both
// claim it. The x position plays no part.
bool InRows(const TRect& rect, int32_t y) { return y >= rect.top && y < rect.bottom; }

int32_t Sign(int32_t v) { return (v > 0) - (v < 0); }

// When the last click that followed a link was released, on the mouse
// events' clock, in any view. A link may swap the view under the mouse (a
// list gives way to the rows of the item it names), and the second click of
// a double click then lands in the new view: it belongs to the link's click
// and is no double click there. Main thread only.
struct TLinkFollowStamp {
  bool valid = false;
  quint64 time = 0;
};

// One stamp serves all views, as the click and its second half may reach different ones.
TLinkFollowStamp& LastLinkFollowClick() {
  static TLinkFollowStamp stamp;
  return stamp;
}

// Whether a double click at `time` pairs with the click that followed a
// link; the stamp is used up either way.
bool DoubleClickFollowsLink(quint64 time) {
  TLinkFollowStamp& stamp = LastLinkFollowClick();
  const auto interval =
      static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  // The times are unsigned, so the order is tested before the subtraction, which would otherwise
  // wrap to a huge number. With a stamp at 1000 and an interval of 400, a double click at 1400
  // pairs and one at 1401 doesn't.
  const bool pairs = stamp.valid && time >= stamp.time && time - stamp.time <= interval;
  stamp.valid = false;
  return pairs;
}

}  // namespace

bool TQelView::viewportEvent(QEvent* event) {
  // The mouse leaves the viewport, not the scroll area: the base class
  // hands no leave on to leaveEvent.
  if (event->type() == QEvent::Leave) {
    GuardQtCall("TQelView.MouseLeave", [&] {
      // Cleared before MouseMove runs, as UpdateHint reads it last and must not show a hint for a
      // mouse that has left. The position -1, -1 then sends the leave through the normal hover
      // path, which drops the hot column.
      mouse_inside_ = false;
      HideHint();
      MouseMove(-1, -1, Qt::NoButton);
    });
  }
  return TQelScrollControl::viewportEvent(event);
}

void TQelView::mouseMoveEvent(QMouseEvent* event) {
  GuardQtCall("TQelView.MouseMove", [&] {
    mouse_inside_ = true;
    if (OnMouseMove) OnMouseMove(this, event);
    const QPoint p = event->position().toPoint();
    // The distance is the sum of both axes: with a start distance of 10, a move of 6 across and 4
    // down starts the drag. RunDrag then takes over, and the move isn't used for hovering.
    if (drag_armed_ && (event->buttons() & Qt::LeftButton) &&
        (p - drag_start_).manhattanLength() >= QApplication::startDragDistance()) {
      RunDrag();
      return;
    }
    MouseMove(p.x(), p.y(), event->buttons());
  });
}

void TQelView::MouseMove(int32_t x, int32_t y, Qt::MouseButtons buttons) {
  // A resize goes on while the left button is down. The first call without it ends the resize, so
  // a release that went elsewhere leaves no column stuck to the mouse. Hovering is handled
  // afterwards in either case.
  if (resize_column_ >= 0) {
    if (buttons & Qt::LeftButton)
      ResizeTo(x + ScrollX());
    else
      SetResizeColumn(-1);
  }
  const bool over_bars = (columns_->Header && InRows(layout_.HeaderRect(), y)) ||
                         (columns_->Footer && InRows(layout_.FooterRect(), y));
  if (over_bars)
    MoveOverBars(x, y);
  else
    MoveOverBody(x, y);
}

void TQelView::MoveOverBars(int32_t x, int32_t y) {
  HideHint();
  const int32_t cx = x + ScrollX();
  // Just the header has a hot column; over the footer it is -1. The edge test further down serves
  // both bars, so a column can be resized from the footer too.
  const int32_t hot = InRows(layout_.HeaderRect(), y) ? ColumnAtX(cx) : -1;
  if (hot != hot_column_) {
    hot_column_ = hot;
    viewport()->update(
        QRect(0, layout_.HeaderRect().top, viewport()->width(), RectHeight(layout_.HeaderRect())));
  }
  if (ColumnEdgeAtX(cx) >= 0)
    viewport()->setCursor(Qt::SplitHCursor);
  else
    viewport()->unsetCursor();
}

void TQelView::MoveOverBody(int32_t x, int32_t y) {
  // The mouse came from the header straight into the body, so the highlight left there is taken
  // off here.
  if (hot_column_ != -1) {
    hot_column_ = -1;
    viewport()->update(
        QRect(0, layout_.HeaderRect().top, viewport()->width(), RectHeight(layout_.HeaderRect())));
  }
  const int32_t row = ItemAtY(y);
  // A leave arrives as -1, -1 and must give no column. Without the test, a view scrolled by 50
  // would look up 49 and find a real one.
  const int32_t column = x < 0 && y < 0 ? -1 : ColumnAtX(x + ScrollX());
  UpdateHint(row, column);
  // The regions are those the last paint collected, in viewport coordinates, so links are found
  // where they were drawn.
  const int32_t region = regions_->RegionAt(x, y);
  if (region >= 0) {
    SetHotLink({row, column, region});
    viewport()->setCursor(Qt::PointingHandCursor);
  } else if (hot_.region >= 0) {
    SetHotLink({});
    viewport()->unsetCursor();
  } else if (resize_column_ < 0) {
    // While a column is being resized the cursor is left as it is, so the split cursor stays when
    // the mouse slips from the bar into the body.
    viewport()->unsetCursor();
  }
}

void TQelView::SetHotLink(const THotLink& link) {
  // A move within the same link repaints nothing. On a change both the old and the new cell are
  // repainted, one to lose its highlight and one to gain it; PaintRow passes the mouse position to
  // the renderer for the hot row alone.
  if (link.row == hot_.row && link.column == hot_.column && link.region == hot_.region) return;
  InvalidateCell(hot_.row, hot_.column);
  hot_ = link;
  InvalidateCell(hot_.row, hot_.column);
}

void TQelView::HideHint() {
  if (hint_->Visible()) hint_->Hide();
}

void TQelView::UpdateHint(int32_t row, int32_t column) {
  // The cell is remembered before the tests below, so one that needs no hint isn't fetched and
  // measured again on each move. It also keeps a visible hint steady while the mouse stays in its
  // cell.
  if (row == hint_row_ && column == hint_column_) return;
  hint_row_ = row;
  hint_column_ = column;
  HideHint();
  if (!ValidRow(row) || column < 0 || column >= columns_->Count()) return;
  const TQelColumn* col = columns_->GetColumn(column);
  // Fills the shared item_, which painting and column sizing use as well, so its contents last
  // just until the next row is asked for.
  DoData(row, *item_);
  const TQelCaptions& captions = *item_->Captions();
  if (!col->Hint || column >= captions.Count() || captions.GetString(column).empty()) return;
  const std::string& full = captions.GetString(column);
  const std::string caption = full.substr(0, Utf8Prefix(full, kHintCharacters));
  const int32_t rh = layout_.RowHeight();
  // The room taken before the text, which must follow PaintRow for the test to match what is seen.
  // With an indent of 1, rows of 20 and both images 16 wide, it is 20 + 19 + 19 = 58. An image
  // that would not fit in the column isn't counted.
  int32_t lead = 0;
  if (column == QelFirstVisibleColumn(*columns_)) {
    lead = item_->Indent * rh;
    if (states_ && lead + states_->Width() + 3 < col->Width) lead += states_->Width() + 3;
    if (images_ && lead + images_->Width() + 3 < col->Width) lead += images_->Width() + 3;
  }
  PrepareRenderer(nullptr);
  // Measures without drawing, in the width PaintRow gives the text: the column less 3 pixels a
  // side and the lead. A column of 100 with a lead of 58 leaves 36. The renderer then reports in
  // Truncated whether the text was cut.
  RenderCell(caption, MakeRect(0, 0, std::max(0, col->Width - 6 - lead), rh), TQelHAlign::Left,
             TQelVAlign::Top, false);
  if (!renderer_->Truncated) return;
  hint_->Text = extractor_->Extract(caption);
  const TRect size = hint_->CalcRect(col->Width, hint_->Text);
  const int32_t left = QelColumnLeft(*columns_, column) - ScrollX() + lead;
  const int32_t top = GetItemTop(row);
  // The hint follows the cell's vertical alignment and may start above the row. Centred, a hint 26
  // high on a row of 20 starts at top - 3 - 1, four pixels higher.
  int32_t y = top;
  if (col->Vertical == TQelVAlign::Center) y = top + (rh - RectHeight(size)) / 2 - 1;
  if (col->Vertical == TQelVAlign::Bottom) y = top + rh - RectHeight(size);
  if (!mouse_inside_) return;
  const QPoint global = viewport()->mapToGlobal(QPoint(left, y));
  hint_->Rect = OffsetRectCopy(size, global.x(), global.y());
  hint_->Show();
}

// Presses ---------------------------------------------------------------------

void TQelView::mousePressEvent(QMouseEvent* event) {
  GuardQtCall("TQelView.MouseDown", [&] {
    if (OnMouseDown) OnMouseDown(this, event);
    const QPoint p = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    // Another button going down cancels a header click in progress, so the left release that
    // follows doesn't count as one.
    if (!left) pressed_column_ = -1;
    const TRect body = layout_.BodyRect();
    if (!InRows(body, p.y())) {
      if (!left) return;
      const int32_t cx = p.x() + ScrollX();
      // An edge wins over the column beneath it: the press either starts a resize or is remembered
      // for LeftUp to match, not both. A click that ends a resize thus doesn't sort.
      const int32_t edge = ColumnEdgeAtX(cx);
      if (edge >= 0)
        SetResizeColumn(edge);
      else
        pressed_column_ = ColumnAtX(cx);
      return;
    }
    const int32_t row = ItemAtY(p.y());
    if (!left) {
      OtherDown(*event, row);
      return;
    }
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool shift = keys & Qt::ShiftModifier;
    const bool ctrl = keys & Qt::ControlModifier;
    if (DragMode == TQelDragMode::Automatic && MultiSelect() && ValidRow(row) && IsSelected(row) &&
        !shift && !ctrl) {
      // A press in a multi-selection may begin a drag of it: the selection
      // stays until the release.
      const int32_t old = ItemIndex();
      // The focus moves at once though the selection waits, so both the old and the new focused
      // row are repainted.
      selection_.SetFocused(row);
      InvalidateRows(old, old);
      InvalidateRows(row, row);
      drag_pending_ = true;
      BeginDrag(false);
      drag_pending_ = false;
      // BeginDrag takes the cursor's present position, which may have moved on since the press.
      // The press's own point replaces it, so that the start distance counts from where the button
      // went down.
      drag_start_ = p;
      return;
    }
    // Selection comes before arming, so a drag begun on an unselected row carries that row. With
    // Control or Shift in a multi-selection no drag is armed, as those keys change the selection.
    LeftDown(*event, row);
    if (DragMode == TQelDragMode::Automatic && ValidRow(row) &&
        !(MultiSelect() && (ctrl || shift))) {
      drag_pending_ = true;
      BeginDrag(false);
      drag_pending_ = false;
      drag_start_ = p;
    }
  });
}

void TQelView::LeftDown(QMouseEvent& event, int32_t row) {
  const QPoint p = event.position().toPoint();
  const TPoint point{p.x(), p.y()};
  // A view that must keep a selection ignores a press outside the rows, which would clear it.
  if (AlwaysSelected && row < 0) return;
  // Noted ahead of the Control test, so that image clicks work with Control held too. They are
  // found again after SelectAt, so that the release is compared with the rows as the new selection
  // leaves them.
  pressed_image_row_ = PointInRect(point, GetImageRect(row)) ? row : -1;
  pressed_state_row_ = PointInRect(point, GetStateRect(row)) ? row : -1;
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  if (event.modifiers() & Qt::ControlModifier) return;  // the rule runs on the release
  // Without Shift the old range ends here, and a later Shift click starts from a new anchor.
  if (!shift) selection_.SetAnchor(-1);
  // A row already selected keeps the rest of the selection at this point; the release settles it.
  if (!IsSelected(row)) ClearSelection(true);
  SelectAt(row, shift, false, true);
  pressed_image_row_ = PointInRect(point, GetImageRect(row)) ? row : -1;
  pressed_state_row_ = PointInRect(point, GetStateRect(row)) ? row : -1;
  InvalidateRows(pressed_state_row_, pressed_state_row_);
  // Kept as an index into the painted regions. LeftUp follows the link if the release finds the
  // same index, so sliding off a link cancels it.
  pressed_region_ = regions_->RegionAt(p.x(), p.y());
  if (focusPolicy() & Qt::ClickFocus) setFocus(Qt::MouseFocusReason);
}

void TQelView::OtherDown(QMouseEvent& event, int32_t row) {
  if (!ValidRow(row)) return;
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  const int32_t old = ItemIndex();
  // Makes the row the sole selected and focused one.
  auto only = [&] {
    ClearSelection(true);
    selection_.SetFocused(row);
    Select(row);
  };
  if (!MultiSelect()) {
    only();
  } else {
    if (!shift) selection_.SetAnchor(-1);
    // A press on a selected row moves the focus and keeps the whole selection, so that a context
    // menu can act on all of it. An unselected row replaces the selection.
    if (IsSelected(row)) {
      selection_.SetFocused(row);
    } else if (shift) {
      // With no anchor yet, the row focused before this press becomes it.
      if (Anchor() < 0) selection_.SetAnchor(old);
      ClearSelection(true);
      Select(row);
    } else {
      only();
    }
  }
  InvalidateRows(old, old);
  InvalidateRows(row, row);
}

// Releases --------------------------------------------------------------------

void TQelView::mouseReleaseEvent(QMouseEvent* event) {
  GuardQtCall("TQelView.MouseUp", [&] {
    // Read and cleared in one step: RunDrag sets the flag for the release it posts, and the next
    // real click must not inherit it.
    bool drag_end = std::exchange(drag_end_release_, false);
    if (drag_armed_) {
      // Released before the drag began: the drag ends here.
      drag_armed_ = false;
      drag_end = true;
    }
    if (event->button() == Qt::LeftButton) LeftUp(*event, drag_end);
    // Runs after LeftUp, so the handler sees the selection as the click left it.
    if (OnClick && event->button() == Qt::LeftButton) OnClick(this);
  });
}

void TQelView::LeftUp(QMouseEvent& event, bool drag_end) {
  HideHint();
  const QPoint p = event.position().toPoint();
  const TPoint point{p.x(), p.y()};
  if (columns_->Header && InRows(layout_.HeaderRect(), p.y())) {
    const int32_t column = ColumnAtX(p.x() + ScrollX());
    // A header click needs press and release on the same column and no resize under way. The
    // resize is therefore ended further down, after this test.
    if (resize_column_ < 0 && column >= 0 && column == pressed_column_)
      DoColumnClick(columns_->GetColumn(column));
  } else if (InRows(layout_.BodyRect(), p.y())) {
    const int32_t row = ItemAtY(p.y());
    if (row >= 0 && row == pressed_image_row_ && PointInRect(point, GetImageRect(row)))
      DoImageClick(row);
    if (row >= 0 && row == pressed_state_row_ && PointInRect(point, GetStateRect(row)))
      DoStateClick(row);
    const int32_t region = regions_->RegionAt(p.x(), p.y());
    if (region >= 0 && region == pressed_region_) {
      // Stamped before the link is followed, since DoLink may put another view under the mouse and
      // the second click could come to that one.
      LastLinkFollowClick() = {true, event.timestamp()};
      DoLink(row, HTMLLinkIdentifier(regions_->GetRegion(region)->Link));
    }
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers() | event.modifiers();
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shift = keys & Qt::ShiftModifier;
    const bool may_select = DragMode != TQelDragMode::Automatic || !drag_pending_ || drag_end;
    // Control runs the rule on any row. Otherwise it runs for a plain release on the focused row,
    // or a Shift release on another row. Press row 3 plainly and let go on row 5, and nothing more
    // is selected; press row 3 with Shift and let go there, and the press has done the work
    // already.
    if ((ctrl || shift != (row == ItemIndex())) && may_select) SelectAt(row, shift, ctrl, false);
  }
  // Whatever the press noted is dropped on each left release, wherever it falls, so that a later
  // one can't match it.
  SetResizeColumn(-1);
  pressed_column_ = -1;
  pressed_region_ = -1;
  pressed_image_row_ = -1;
  pressed_state_row_ = -1;
}

void TQelView::mouseDoubleClickEvent(QMouseEvent* event) {
  GuardQtCall("TQelView.DblClick", [&] {
    if (DoubleClickFollowsLink(event->timestamp())) return;
    const QPoint p = event->position().toPoint();
    const TPoint point{p.x(), p.y()};
    if (InRows(layout_.BodyRect(), p.y())) {
      const int32_t row = ItemAtY(p.y());
      if (!ValidRow(row)) return;
      // The image is tried first, then the state image. A double click on a link reaches no
      // handler here, as its clicks belong to the link.
      if (PointInRect(point, GetImageRect(row))) {
        DoImageDblClick(row);
      } else if (PointInRect(point, GetStateRect(row))) {
        DoStateDblClick(row);
      } else if (regions_->RegionAt(p.x(), p.y()) < 0) {
        if (OnDblClick) OnDblClick(this);
      }
      return;
    }
    const int32_t edge = ColumnEdgeAtX(p.x() + ScrollX());
    if (edge < 0) return;
    // Marked as sized by the user, so FitColumnsToContents will leave the width alone from now on.
    columns_->GetColumn(edge)->UserSized = true;
    SizeColumnToVisible(edge);
    UpdateScrollBars();
    viewport()->update();
  });
}

// Column resizing -------------------------------------------------------------

void TQelView::SetResizeColumn(int32_t column) {
  resize_column_ = column;
  // The left edge is kept for the whole resize, in the coordinates of the unscrolled contents.
  // Callers of ResizeTo add ScrollX for the same reason.
  resize_left_ = column >= 0 ? QelColumnLeft(*columns_, column) : 0;
}

void TQelView::ResizeTo(int32_t x) {
  // A mouse at or left of the column's start changes nothing, so the width can't fall to zero or
  // below. With the start at 100, x 180 gives a width of 82 and x 101 gives the least, 3.
  if (x <= resize_left_) return;
  TQelColumn* column = columns_->GetColumn(resize_column_);
  column->Width = x - resize_left_ + 2;
  column->UserSized = true;
  DoColumnResize(column);
  UpdateScrollBars();
  viewport()->update();
}

// Dragging ------------------------------------------------------------------

void TQelView::DoStartDrag(TQelViewDragObject*& drag) {
  drag = new TQelViewDragObject(this);
  if (OnStartDrag) OnStartDrag(this, drag);
}

void TQelView::BeginDrag(bool immediate) {
  if (immediate) {
    RunDrag();
    return;
  }
  // Armed only: mouseMoveEvent starts the drag once the mouse has gone far enough, and a release
  // before that disarms it.
  drag_armed_ = true;
  drag_start_ = viewport()->mapFromGlobal(QCursor::pos());
}

void TQelView::RunDrag() {
  // Disarmed first, so that moves during or after the run don't start a second drag, also when
  // there turns out to be no data.
  drag_armed_ = false;
  TQelViewDragObject* data = nullptr;
  DoStartDrag(data);
  if (!data) return;
  // The drag owns its data; the toolkit deletes the drag after a run, and
  // one that did not run goes here.
  QPointer<QDrag> drag = new QDrag(this);
  drag->setMimeData(data);
  dragging_ = true;
  HideHint();
  GuardQtCall("TQelView.Drag", [&] { ExecDrag(*drag); });
  dragging_ = false;
  // The pointer is null by now if the toolkit has deleted the drag, so it isn't deleted twice.
  if (drag) drag->deleteLater();
  // The toolkit's drag took the button's release: the view gets one at the
  // drop position, which runs the release's selection rule.
  const QPoint pos = viewport()->mapFromGlobal(QCursor::pos());
  // Set before the release is posted; mouseReleaseEvent takes it as the end of a drag. The event
  // queue owns the event and delivers it after this method has returned.
  drag_end_release_ = true;
  QCoreApplication::postEvent(viewport(),
                              new QMouseEvent(QEvent::MouseButtonRelease, QPointF(pos),
                                              QPointF(viewport()->mapToGlobal(pos)), Qt::LeftButton,
                                              Qt::NoButton, QGuiApplication::keyboardModifiers()));
}

void TQelView::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TQelView::dragMoveEvent(QDragMoveEvent* event) {
  bool accept = false;
  GuardQtCall("TQelView.DragOver", [&] {
    const QMimeData* data = event->mimeData();
    // A drag from a view is decided by the handler, and refused without one. Other data is
    // accepted if this view takes files and there is at least one among it.
    if (const TQelViewDragObject* drag = TQelViewDragObject::Of(data)) {
      accept = OnDragOver && OnDragOver(this, drag->Source(), event->position().toPoint());
    } else if (accept_files_) {
      accept = UiServices().DroppedFileCount(reinterpret_cast<TDropHandle>(data)) > 0;
    }
  });
  if (accept)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TQelView::dropEvent(QDropEvent* event) {
  GuardQtCall("TQelView.Drop", [&] {
    const QMimeData* data = event->mimeData();
    if (const TQelViewDragObject* drag = TQelViewDragObject::Of(data)) {
      if (OnDragDrop) OnDragDrop(this, drag->Source(), event->position().toPoint());
      event->acceptProposedAction();
      return;
    }
    if (!accept_files_) return;
    const auto drop = reinterpret_cast<TDropHandle>(data);
    // The drop is finished by the destructor, so this also happens when the handler throws.
    struct Finish {
      TDropHandle drop;
      ~Finish() { UiServices().FinishDrop(drop); }
    } finish{drop};
    if (OnDropFiles) OnDropFiles(this, drop);
    event->acceptProposedAction();
  });
}

// Wheel and menu --------------------------------------------------------------

void TQelView::wheelEvent(QWheelEvent* event) {
  GuardQtCall("TQelView.Wheel", [&] {
    const QPoint angle = event->angleDelta();
    // A purely sideways turn counts as a vertical one.
    const int32_t delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta != 0) {
      if (event->modifiers() & Qt::ControlModifier) {
        QFont f = font();
        // A font set in pixels has no positive point size, so the size is read and written back in
        // whichever unit the font uses. One step up takes 9 to 8, and it stops at 5.
        const int32_t size = f.pointSize() > 0 ? f.pointSize() : f.pixelSize();
        const int32_t next = std::max(5, size - Sign(delta));
        if (f.pointSize() > 0)
          f.setPointSize(next);
        else
          f.setPixelSize(next);
        setFont(f);
      } else {
        // Just the direction of the turn counts, not its strength. From top row 10, one step up at
        // 3 lines goes to row 7; with Shift and a page of 20 rows the step is 18.
        const int32_t n = event->modifiers() & Qt::ShiftModifier ? PageRows() - 2
                                                                 : QApplication::wheelScrollLines();
        SetTopRow(TopRow() - n * Sign(delta));
      }
    }
    const QPoint p = event->position().toPoint();
    // Other rows may now lie under a mouse that hasn't moved, so the hot link, hint and cursor are
    // worked out again.
    MouseMove(p.x(), p.y(), event->buttons());
  });
  event->accept();
}

QPoint TQelView::KeyboardMenuPoint() {
  const int32_t rh = layout_.RowHeight();
  if (ValidRow(ItemIndex())) DoData(ItemIndex(), *item_);
  const int32_t indent = ValidRow(ItemIndex()) ? item_->Indent : 0;
  // Right of the row's indent and image. With rows of 20, an indent of 1 and an image of 16, x is
  // 42; for focused row 5 under top row 3, y is 3 * 20 + 10 = 70.
  const int32_t x = indent * rh + (images_ ? images_->Width() + 6 : 3);
  const int32_t y = (ItemIndex() - TopRow() + 1) * rh + rh / 2;
  return QPoint(x, y);
}

void TQelView::contextMenuEvent(QContextMenuEvent* event) {
  // Ignored, the event goes on to the parent, which may have a menu of its own.
  if (!popup_menu_) {
    event->ignore();
    return;
  }
  GuardQtCall("TQelView.ContextPopup", [&] {
    const QPoint point =
        event->reason() == QContextMenuEvent::Keyboard ? KeyboardMenuPoint() : event->pos();
    HideHint();
    // Tells the menu's handlers which view opened it, as one menu may serve several. It is set
    // before popup, which shows the menu and returns without waiting for a choice.
    popup_menu_->setProperty("PopupComponent", QVariant::fromValue<QObject*>(this));
    popup_menu_->popup(viewport()->mapToGlobal(point));
  });
  event->accept();
}
