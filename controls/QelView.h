#pragma once

// The list, report and tree view of every window: an owner-data view. It
// holds no rows; the owner sets the count (SetItemCount) and fills one
// shared TQelItem on request through OnData, for the visible rows of each
// paint and for hit tests, hints and sizing; nothing is cached between
// requests. Cells are cell markup (HtmlRenderers.h): a click on a link is
// reported with the link's identifier. A tree is drawn by the rows' Indent;
// which rows exist is the owner's business. The selection is a set of row
// ranges kept by the view, apart from the focused row.
//
// Cells show log data, and the view draws markup as given: owners pass
// outside text through EncodeHTML, and OnLink handlers act only on
// identifiers they know.
//
// Geometry: rows are scrolled whole (TopRow), columns by pixels (ScrollX).
// "Client" coordinates are the viewport's; "content" x is client x plus
// ScrollX. No exception leaves an event handler: an OnData that raises ends
// that paint, which is reported through the Qt exception handler
// (QtGuards.h). Main (GUI) thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QMenu>
#include <QPointer>

#include "controls/QelControls.h"
#include "controls/QelItems.h"
#include "controls/QelKeys.h"
#include "controls/QelSelections.h"
#include "controls/QelTypeSearches.h"
#include "controls/QelViewLayouts.h"
#include "foundation/gui/Colors.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/support/UiServices.h"

class QDrag;
class QMenu;
class QMimeData;
class THTMLExtractor;
class THTMLRegions;
class TQelColumn;
class TQelColumns;
class TQelHint;
class TQelImageList;
class TQelViewDragObject;
class TQelViewRenderer;
class TQtHtmlCanvas;
class TThemeHolder;
class TThemeManager;

enum class TQelDragMode : uint8_t { Manual, Automatic };

class TQelView : public TQelScrollControl, private TQelSelectionHost {
  Q_OBJECT

 public:
  using TRowEvent = std::function<void(TQelView* sender, int32_t row)>;
  using TColumnEvent = std::function<void(TQelView* sender, TQelColumn* column)>;
  using TNotifyEvent = std::function<void(TQelView* sender)>;

  explicit TQelView(QWidget* parent = nullptr);
  ~TQelView() override;

  // Events. OnData fills `item` for `row` (cleared and given the view's
  // colours and the row's Selected flag first). OnFind answers whether a row
  // matches the typed text, setting `row` (it comes in as ItemIndex).
  std::function<void(TQelView* sender, int32_t row, TQelItem& item)> OnData;
  std::function<bool(TQelView* sender, const std::string& text, int32_t& row)> OnFind;
  std::function<void(TQelView* sender, int32_t row, const std::string& link)> OnLink;
  TColumnEvent OnColumnClick;
  TColumnEvent OnColumnResize;
  TRowEvent OnImageClick;
  TRowEvent OnImageDblClick;
  TRowEvent OnStateClick;  // also on the space key
  TRowEvent OnStateDblClick;
  // Local files dropped on the view (AcceptFiles); the drop is read through
  // the UI services and finished by the view afterwards.
  std::function<void(TQelView* sender, TDropHandle drop)> OnDropFiles;
  TNotifyEvent OnSelectionChange;  // kept for owners; the view never raises it
  TNotifyEvent OnClear;            // kept for owners; the view never raises it
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  std::function<void(TQelView* sender, QKeyEvent* event)> OnKeyDown;
  std::function<void(TQelView* sender, QKeyEvent* event)> OnKeyUp;
  std::function<void(TQelView* sender, QKeyEvent* event)> OnKeyPress;
  std::function<void(TQelView* sender, QMouseEvent* event)> OnMouseDown;
  std::function<void(TQelView* sender, QMouseEvent* event)> OnMouseMove;
  // A drag begins; the drag object may be replaced by the handler.
  std::function<void(TQelView* sender, TQelViewDragObject*& drag)> OnStartDrag;
  // A view's drag is over this view: the source view and the client point;
  // answers whether a drop is accepted.
  std::function<bool(TQelView* sender, QWidget* source, QPoint point)> OnDragOver;
  std::function<void(TQelView* sender, QWidget* source, QPoint point)> OnDragDrop;
  // A row entered or left the selection; during a selection update none
  // are raised, and its end raises one OnSelect for the focused row.
  void SetOnSelect(TRowEvent handler);
  void SetOnDeselect(TRowEvent handler);

  // Owned; a change of widths or flags is shown by UpdateScrollBars.
  TQelColumns* Columns() const { return columns_.get(); }

  int32_t ItemCount() const { return selection_.ItemCount(); }
  // Rows from `count` on leave the selection; the focused row stays below
  // the count. Raises no event.
  void SetItemCount(int32_t count);
  // The shared item filled for `row`; valid until the next request.
  TQelItem& GetItem(int32_t row);

  int32_t ItemIndex() const { return selection_.ItemIndex(); }
  // A valid row becomes the focused and selected row (the old one is
  // deselected) and is scrolled into view.
  void SetItemIndex(int32_t row);
  bool ValidRow(int32_t row) const { return selection_.ValidRow(row); }
  bool IsRowVisible(int32_t row) const override;

  // Selection (QelSelections.h has the rules).
  bool IsSelected(int32_t row) const { return selection_.IsSelected(row); }
  void Select(int32_t row) { selection_.Select(row); }
  void Deselect(int32_t row) { selection_.Deselect(row); }
  void ToggleSelection(int32_t row) { selection_.ToggleSelection(row); }
  void ClearSelection(bool invalidate) { selection_.ClearSelection(invalidate); }
  void SelectRange(int32_t first, int32_t last) { selection_.SelectRange(first, last); }
  void DeselectRange(int32_t first, int32_t last) { selection_.DeselectRange(first, last); }
  void BeginSelect() { selection_.BeginSelect(); }
  void EndSelect() { selection_.EndSelect(); }
  const TAdvSet& Selected() const { return selection_.Selected(); }
  int32_t Anchor() const { return selection_.Anchor(); }
  // The click rule: `from_press` on the button's press, else its release.
  void SelectAt(int32_t row, bool shift, bool ctrl, bool from_press);

  // Scrolling and geometry.
  const TQelViewLayout& Layout() const { return layout_; }
  // Lays the view out again from its font, images, columns and count.
  void UpdateLayout();
  // Sets the scroll bars from the count and columns, then lays out.
  void UpdateScrollBars();
  int32_t TopRow() const { return layout_.TopRow(); }
  void SetTopRow(int32_t row);
  int32_t ScrollX() const { return layout_.ScrollX(); }
  bool SetScrollX(int32_t x);
  int32_t PageRows() const { return layout_.PageRows(); }
  int32_t RowHeight() const { return layout_.RowHeight(); }
  void ScrollTo(int32_t row, bool invalidate);
  void MakeVisible(int32_t row) override { ScrollTo(row, true); }
  int32_t GetItemTop(int32_t row, int32_t base = -1) const { return layout_.GetItemTop(row, base); }
  int32_t ItemAtY(int32_t y) const { return layout_.ItemAtY(y); }
  // Content x.
  int32_t ColumnAtX(int32_t x) const;
  int32_t ColumnEdgeAtX(int32_t x) const;
  int32_t TotalWidth() const { return layout_.in.total_width; }
  // Client rectangles of a row's image and state image; empty when none.
  TRect GetImageRect(int32_t row);
  TRect GetStateRect(int32_t row);
  // Repaints the row's strip, or only a valid column's part of it.
  void InvalidateCell(int32_t row, int32_t column);
  void InvalidateRows(int32_t first, int32_t last) override;

  // The column's width from its header, footer and the rows first..last
  // (their widest rendering + 9); raises OnColumnResize.
  void SizeColumnToItems(int32_t column, int32_t first, int32_t last);
  // The same over the visible rows.
  void SizeColumnToVisible(int32_t column);
  // The least width that shows the column's header whole: its text's
  // extent with the margins SizeColumnToItems gives, and the sort arrow's
  // room when the column is sorted; 0 for no column.
  int32_t HeaderWidth(int32_t column);
  // Widens a column narrower than HeaderWidth to it (raising
  // OnColumnResize); a wider column, as the user may have made it, keeps
  // its width.
  void WidenColumnToHeader(int32_t column);
  // Fits the visible columns the user has not sized (UserSized) to their
  // contents within the client width: each asks for its header (beside the
  // sort arrow), its footer and the captions of the rows on screen (at
  // least 50 and at most 200 rows from the top row, whatever the count);
  // when they do not all fit, they share the width as ShareColumnRoom
  // does, each keeping its header whole (QelColumnFits.h). Raises
  // OnColumnResize for each column changed; sets the scroll bars.
  void FitColumnsToContents();
  // FitColumnsToContents runs again whenever the view is resized or
  // shown. A hidden view fits its columns to their contents whole.
  bool KeepColumnsFitted = false;

  // Properties.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TColor LinkColor() const { return link_color_; }
  void SetLinkColor(TColor color);
  bool AcceptFiles() const { return accept_files_; }
  void SetAcceptFiles(bool accept);
  bool MultiSelect() const { return selection_.MultiSelect; }
  void SetMultiSelect(bool multi) { selection_.MultiSelect = multi; }
  int32_t HeaderHeight() const { return layout_.in.header_height; }
  void SetHeaderHeight(int32_t height);
  int32_t RowHeightMin() const { return layout_.in.row_height; }
  // RowHeight: the least row height.
  void SetRowHeight(int32_t height);
  int32_t RowHeightMax() const { return layout_.in.row_height_max; }
  void SetRowHeightMax(int32_t height);
  // Borrowed; must outlive the view or be reset first.
  TQelImageList* Images() const { return images_; }
  void SetImages(TQelImageList* images);
  TQelImageList* States() const { return states_; }
  void SetStates(TQelImageList* states);
  QMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(QMenu* menu) { popup_menu_ = menu; }
  bool ShowSelection = true;    // selected rows in the highlight colours
  bool ShowFocus = true;        // a focus rectangle around the focused row
  bool AlwaysSelected = false;  // a click below the last row keeps the selection
  bool DoubleBuffered = true;   // kept; Qt paints through a back buffer anyway
  TQelScrollStyle ScrollStyle = TQelScrollStyle::Normal;  // kept; plain scroll bars
  TQelDragMode DragMode = TQelDragMode::Manual;

  // Starts dragging the view's selection (DoStartDrag, then the toolkit's
  // drag); `immediate` false waits for the mouse to move the system's
  // threshold with the left button down.
  void BeginDrag(bool immediate);
  bool Dragging() const { return dragging_; }
  // Runs a drag to its end and answers the action; tests replace it (the
  // toolkit's drag loop needs a real pointer).
  std::function<Qt::DropAction(QDrag& drag)> ExecDrag;

  // The client point where a menu asked for by keyboard opens.
  QPoint KeyboardMenuPoint();
  // The hint shown for a cut-off cell; owned.
  TQelHint* Hint() const { return hint_.get(); }
  // The link regions of the last paint, in client coordinates; owned.
  THTMLRegions* Regions() const { return regions_.get(); }
  // The typed-search time source (tests).
  void SetTypeSearchTicks(TQelTypeSearch::TTicks ticks) {
    search_ = TQelTypeSearch(std::move(ticks));
  }
  // The key a key event acts as (keypad digits as navigation keys).
  static TQelKey KeyOf(const QKeyEvent& event);

 protected:
  // Overridable steps: each raises its event when assigned.
  virtual void DoData(int32_t row, TQelItem& item);
  virtual void DoColumnClick(TQelColumn* column);
  virtual void DoColumnResize(TQelColumn* column);
  virtual void DoLink(int32_t row, const std::string& link);
  virtual void DoImageClick(int32_t row);
  virtual void DoImageDblClick(int32_t row);
  virtual void DoStateClick(int32_t row);
  virtual void DoStateDblClick(int32_t row);
  // DoData, then the highlight colours for a selected row.
  virtual void PrepareItem(int32_t row);
  virtual void DoStartDrag(TQelViewDragObject*& drag);

  // Qt events.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  struct THotLink {
    int32_t row = -1;
    int32_t column = -1;
    int32_t region = -1;
  };

  // QelView.cpp
  void TakeMetrics();
  // The theme wrapper set to draw on `painter`; none while themes are off.
  TThemeManager* ThemeOn(QPainter& painter);
  void SetSelectHandlers();
  // QelView_Paint.cpp
  void Paint(QPainter& painter, const TRect& clip);
  void PaintItems(QPainter& painter, const TRect& clip);
  void PaintRow(QPainter& painter, const TRect& clip, int32_t row, int32_t first_column);
  void PaintHeaders(QPainter& painter, const TRect& clip);
  void PaintHeaderCell(QPainter& painter, const TRect& cell, int32_t column);
  void PaintFooterCell(QPainter& painter, const TRect& cell, int32_t column);
  void PaintHeaderFiller(QPainter& painter, int32_t x);
  void PrepareRenderer(QPainter* painter);
  void RenderCell(const std::string& text, const TRect& box, TQelHAlign h, TQelVAlign v, bool draw);
  // The width a caption takes on a row of `lines` text lines, wrapped at
  // blanks over them (PrepareRenderer first); the lines a row holds.
  int32_t CaptionWidth(const std::string& caption, int32_t lines);
  int32_t RowLines() const;
  // What the first visible column's text starts after: the row's indent,
  // state image and image, as PaintRow draws them.
  int32_t RowLead(const TQelItem& item) const;
  // The width the columns may take without a horizontal scroll bar; no
  // limit while the view is hidden.
  int32_t ColumnRoom() const;
  // QelView_Mouse.cpp
  void MouseMove(int32_t x, int32_t y, Qt::MouseButtons buttons);
  void MoveOverBars(int32_t x, int32_t y);
  void MoveOverBody(int32_t x, int32_t y);
  void UpdateHint(int32_t row, int32_t column);
  void HideHint();
  void LeftDown(QMouseEvent& event, int32_t row);
  void OtherDown(QMouseEvent& event, int32_t row);
  void LeftUp(QMouseEvent& event, bool drag_end);
  void SetHotLink(const THotLink& link);
  void SetResizeColumn(int32_t column);
  void ResizeTo(int32_t x);
  void RunDrag();
  bool Hot(int32_t row) const { return hot_.row == row && hot_.region >= 0; }
  // QelView_Keys.cpp
  void KeyDown(QKeyEvent& event);
  void KeyPress(QKeyEvent& event);

  TRef<TQelColumns> columns_;
  TRef<TQelItem> item_;
  TQelSelection selection_;
  TQelViewLayout layout_;
  TRef<TQelViewRenderer> renderer_;
  std::unique_ptr<TQtHtmlCanvas> canvas_;
  TRef<THTMLExtractor> extractor_;
  TRef<THTMLRegions> regions_;
  TRef<TQelHint> hint_;
  std::unique_ptr<TThemeHolder> themes_;
  TQelTypeSearch search_;
  TRowEvent on_select_;
  TRowEvent on_deselect_;

  TColor color_ = clWindow;
  TColor link_color_ = kQelLinkColor;
  bool accept_files_ = false;
  TQelImageList* images_ = nullptr;
  TQelImageList* states_ = nullptr;
  QPointer<QMenu> popup_menu_;

  // Trackers.
  int32_t hot_column_ = -1;      // header column under the mouse
  int32_t pressed_column_ = -1;  // header column pressed
  int32_t resize_column_ = -1;   // column being resized
  int32_t resize_left_ = 0;      // its left edge (content x)
  int32_t hint_row_ = -1;
  int32_t hint_column_ = -1;
  THotLink hot_;
  int32_t pressed_region_ = -1;
  int32_t pressed_image_row_ = -1;
  int32_t pressed_state_row_ = -1;
  bool mouse_inside_ = false;
  bool drag_pending_ = false;      // a drag is being begun
  bool dragging_ = false;          // the toolkit's drag runs
  bool drag_armed_ = false;        // waiting for the threshold
  bool drag_end_release_ = false;  // the next release is the one sent at a drag's end
  QPoint drag_start_;
};
