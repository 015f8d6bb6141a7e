/*
 * Draws a combo box whose rows carry an indent, an image, a name and a grey remark, in the list
 * and in the closed box alike. Items live in a list of their own, and UpdateItems rebuilds Qt's
 * rows from the visible ones. Each row stores its item's index as user data, so selected_ and
 * DrawItem deal in item indices, not rows. The delegate and paintEvent share DrawItem, and its
 * DrawName step is overridden by the linked combo box to show the name as a path with clickable
 * segments.
 */
#include "controls/ComboBoxes.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "foundation/gui/QtColors.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

namespace {

// Room left of the combo's right edge for the remark: 4 pixels in the
// list, 20 in the edit part (the drop-down button).
int RemarkMargin(bool edit) { return edit ? 20 : 4; }

}  // namespace

// Paints a list row from the item its user data names, and leaves an index outside the item list
// to Qt's own drawing. The combo is its parent, so combo_ outlives it.
class TQelComboBox::TDelegate : public QStyledItemDelegate {
 public:
  explicit TDelegate(TQelComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

  void paint(QPainter* canvas, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int32_t item = index.data(Qt::UserRole).toInt();
    if (item < 0 || item >= combo_->Items()->Count()) {
      QStyledItemDelegate::paint(canvas, option, index);
      return;
    }
    GuardQtCall("TQelComboBox.DrawItem", [&] {
      combo_->DrawItem(*canvas, option.rect, *combo_->Items()->Item(item), item, option.state,
                       false);
    });
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), combo_->RowHeight()};
  }

 private:
  TQelComboBox* combo_;
};

TQelComboBox::TQelComboBox(QWidget* parent)
    : QComboBox(parent), items_(new TQelComboItems()), edit_item_(new TQelComboItem()) {
  setItemDelegate(new TDelegate(this));
  // Qt emits activated for the user's choice only, so setCurrentIndex from code does not reach
  // OnChange.
  connect(this, &QComboBox::activated, this, [this](int row) {
    selected_ = itemData(row, Qt::UserRole).toInt();
    RaiseChange();
  });
}

TQelComboBox::~TQelComboBox() = default;

void TQelComboBox::ClearItems() {
  clear();
  items_->Clear();
  selected_ = -1;
}

// The new item has no row until UpdateItems runs, which leaves time to fill in its other fields.
// Its background is the palette's colour at this moment and does not follow later palette changes.
TQelComboItem* TQelComboBox::AddItem(const std::string& name) {
  auto* item = new TQelComboItem();
  item->SetName(name);
  item->Background = FromQColor(palette().color(QPalette::Base));
  items_->Add(item);
  return item;
}

// With three items and the middle one hidden, rows 0 and 1 store 0 and 2, so a selected_ of 2
// makes row 1 current. Signals are blocked so that the rebuild does not look like a change of
// choice.
void TQelComboBox::UpdateItems() {
  const QSignalBlocker quiet(this);
  clear();
  int row_of_selected = -1;
  for (int32_t index = 0; index < items_->Count(); ++index) {
    TQelComboItem* item = items_->Item(index);
    item->ListIndex = index;
    if (item->Visible) addItem(ToQString(item->Name()), index);
    // For a hidden selected item this is the row of the nearest visible item above it, or -1 when
    // there is none.
    if (index == selected_) row_of_selected = count() - 1;
  }
  if (row_of_selected >= 0) setCurrentIndex(row_of_selected);
  update();
}

bool TQelComboBox::event(QEvent* event) {
  if (event->type() == QEvent::ParentChange && parentWidget()) {
    const int row = currentIndex();
    // A new parent makes selected_ follow the current row, dropping an index that had no row of
    // its own.
    selected_ = row >= 0 ? itemData(row, Qt::UserRole).toInt() : -1;
  }
  return QComboBox::event(event);
}

int TQelComboBox::RowHeight() const {
  return std::max(16, fontMetrics().height() + 2);
}

void TQelComboBox::DrawItem(QPainter& canvas, const QRect& row, const TQelComboItem& item,
                            int32_t index, QStyle::State state, bool edit) {
  const bool selected = state & QStyle::State_Selected;
  canvas.save();
  QFont font = canvas.font();
  // HotItemAt measures the edit part in bold too; the two must agree, or the links would lie
  // beside their text.
  font.setBold(edit || index == selected_);
  canvas.setFont(font);
  if (OnPrepare) {
    // The handler takes over the colours: its brush fills the row and its pen draws the name.
    OnPrepare(this, canvas, index, state);
  } else if (selected) {
    canvas.setBrush(palette().color(QPalette::Highlight));
    canvas.setPen(palette().color(QPalette::HighlightedText));
  } else {
    // In the list the selected item shows the combo's own background; the edit part keeps the
    // item's.
    const TColor back = (!edit && index == selected_) ? Background : item.Background;
    canvas.setBrush(ToQColor(back, palette()));
    canvas.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                  QPalette::Text));
  }
  canvas.fillRect(row, canvas.brush());
  int x = row.left() + item.Indent;
  if (images_ && item.Image >= 0 && item.Image < static_cast<int32_t>(images_->size())) {
    const QPixmap& image = (*images_)[item.Image];
    canvas.drawPixmap(x, row.top() + (row.height() - image.height()) / 2, image);
    x += image.width() + 2;
  }
  const int name_right = DrawName(canvas, row, x, item, selected, edit);
  if (!selected) canvas.setPen(Qt::gray);
  const QString remark = ToQString(item.Remark);
  // For a row from 0 to 199 the remark ends at 196 in the list and at 180 in the edit part. One
  // that does not fit beside the name is left out rather than cut.
  const int right = row.right() + 1 - RemarkMargin(edit);
  const int remark_left = right - canvas.fontMetrics().horizontalAdvance(remark);
  if (!remark.isEmpty() && ComboRemarkFits(name_right, remark_left)) {
    canvas.drawText(QRect(remark_left, row.top(), right - remark_left, row.height()),
                    Qt::AlignRight | Qt::AlignVCenter, remark);
  }
  canvas.restore();
}

int TQelComboBox::DrawName(QPainter& canvas, const QRect& row, int x, const TQelComboItem& item,
                           bool /*selected*/, bool /*edit*/) {
  const QString name = ToQString(item.Name());
  canvas.drawText(QRect(x, row.top(), row.right() - x, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                  name);
  return x + canvas.fontMetrics().horizontalAdvance(name);
}

// Stretches the style's edit field to the combo's right edge, because the remark's margin of 20 is
// counted from there.
QRect TQelComboBox::EditRow() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  QRect row = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                      this);
  row.setRight(rect().right());
  return row;
}

// Falls back to the edit item, even a nameless one, when no row or no valid index is there, so
// callers use the answer without a null check.
const TQelComboItem* TQelComboBox::ShownEditItem() const {
  if (!edit_item_->Name().empty() || currentIndex() < 0) return edit_item_.get();
  // Nothing set for the edit part: the current row's item.
  const int32_t index = itemData(currentIndex()).toInt();
  return index >= 0 && index < items_->Count() ? items_->Item(index) : edit_item_.get();
}

void TQelComboBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter canvas(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style draws just the frame and the button; the content comes from DrawItem below.
  option.currentText.clear();
  option.currentIcon = QIcon();
  canvas.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                             QStyle::SC_ComboBoxEditField, this);
  // EditRow reaches over the drop-down button, so the clip keeps the content off it.
  canvas.setClipRect(edit);
  const int32_t index = currentIndex() >= 0 ? itemData(currentIndex()).toInt() : -1;
  GuardQtCall("TQelComboBox.DrawItem", [&] {
    DrawItem(canvas, EditRow(), *ShownEditItem(), index,
             hasFocus() ? QStyle::State_Selected : QStyle::State_None, true);
  });
}

// Callers set the selection first, so that a handler already finds the new one.
void TQelComboBox::RaiseChange() {
  update();
  if (OnChange) GuardQtCall("TQelComboBox.OnChange", [this] { OnChange(this); });
}

TVorLinkedComboBox::TVorLinkedComboBox(QWidget* parent) : TQelComboBox(parent) {
  setMouseTracking(true);
}

// Lays the segments side by side from x: widths of 30 and 40 with a separator of 8, from x = 10,
// give rectangles at 10 and 48.
std::vector<QRect> TVorLinkedComboBox::SegmentRects(const QFontMetrics& metrics, int x,
                                                    const QRect& row) const {
  std::vector<QRect> rects;
  const int separator = metrics.horizontalAdvance(ToQString(kComboPathSeparator));
  for (std::string_view segment : ComboPathSegments(ShownEditItem()->Name())) {
    const int width = metrics.horizontalAdvance(ToQString(segment));
    rects.emplace_back(x, row.top(), width, row.height());
    x += width + separator;
  }
  return rects;
}

int TVorLinkedComboBox::LinkAt(const QFontMetrics& metrics, int x, const QRect& row) const {
  const int button = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // The row runs under the drop-down button, whose width is taken as a scroll bar's, so points
  // there are ruled out first.
  if (mouse_.x() >= width() - button || !row.contains(mouse_)) return -1;
  const std::vector<QRect> rects = SegmentRects(metrics, x, row);
  // The last segment is not a link. Adding 1 to i, rather than taking 1 from the unsigned size,
  // also keeps an empty list from wrapping round. With a StartPathIndex of 2, the second of three
  // segments answers 3.
  for (size_t i = 0; i + 1 < rects.size(); ++i) {
    if (rects[i].contains(mouse_)) return StartPathIndex + static_cast<int32_t>(i);
  }
  return -1;
}

int TVorLinkedComboBox::DrawName(QPainter& canvas, const QRect& row, int x,
                                 const TQelComboItem& item, bool selected, bool edit) {
  if (!edit) return TQelComboBox::DrawName(canvas, row, x, item, selected, edit);
  const std::vector<std::string_view> segments = ComboPathSegments(item.Name());
  // The rectangles come from ShownEditItem and the segments from item. They match because
  // paintEvent passes that same item for the edit part.
  const std::vector<QRect> rects = SegmentRects(canvas.fontMetrics(), x, row);
  hot_item_ = LinkAt(canvas.fontMetrics(), x, row);
  setCursor(hot_item_ >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  const QFont plain = canvas.font();
  const QPen pen = canvas.pen();
  for (size_t i = 0; i < segments.size(); ++i) {
    const bool hot = hot_item_ == StartPathIndex + static_cast<int32_t>(i) && i + 1 < segments.size();
    QFont font = plain;
    font.setUnderline(hot);
    canvas.setFont(font);
    canvas.setPen(hot && !selected ? QPen(QColor(0, 0, 128)) : pen);
    canvas.drawText(rects[i], Qt::AlignLeft | Qt::AlignVCenter, ToQString(segments[i]));
    canvas.setFont(plain);
    canvas.setPen(pen);
    if (i + 1 < segments.size()) {
      canvas.drawText(QRect(rects[i].right() + 1, row.top(), rects[i + 1].left() - rects[i].right(),
                            row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, ToQString(kComboPathSeparator));
    }
  }
  // DrawItem fits the remark against this right end of the path.
  return rects.empty() ? x : rects.back().right() + 1;
}

// Finds the link without painting, by repeating DrawItem's steps for indent and image; a change to
// one must be made in the other. The point is stored first because LinkAt reads mouse_.
int32_t TVorLinkedComboBox::HotItemAt(QPoint point) {
  mouse_ = point;
  const TQelComboItem& item = *ShownEditItem();
  QFont bold = font();
  bold.setBold(true);
  int x = EditRow().left() + item.Indent;
  if (Images() && item.Image >= 0 && item.Image < static_cast<int32_t>(Images()->size())) {
    x += (*Images())[item.Image].width() + 2;
  }
  hot_item_ = LinkAt(QFontMetrics(bold), x, EditRow());
  return hot_item_;
}

void TVorLinkedComboBox::mouseMoveEvent(QMouseEvent* event) {
  HotItemAt(event->position().toPoint());
  update();
  TQelComboBox::mouseMoveEvent(event);
}

void TVorLinkedComboBox::leaveEvent(QEvent* event) {
  // A point outside the row, so the next paint finds no link to underline.
  mouse_ = QPoint(-1, -1);
  hot_item_ = -1;
  update();
  TQelComboBox::leaveEvent(event);
}

void TVorLinkedComboBox::mousePressEvent(QMouseEvent* event) {
  const int32_t hot = HotItemAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && hot >= 0) {
    SetSelected(hot);
    RaiseChange();
    // A press on a link stops here, so the list does not drop down as well.
    return;
  }
  TQelComboBox::mousePressEvent(event);
}
