/*
 * Lays out, paints and hit-tests a strip of buttons that is either stacked or folded into a row of
 * icons. ItemAt and ItemRect hold the geometry for both forms. The mouse handlers turn points into
 * pressed_ and hot_, and painting reads those two to light a button. In both fields -1 means the
 * grip and also nothing at all, so a release with both at -1 folds or unfolds the strip.
 */
#include "controls/ButtonStrips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "foundation/gui/Painters.h"
#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"

TVorButtonStrip::TVorButtonStrip(QWidget* parent) : QWidget(parent) {
  // Without tracking, Qt sends moves only while a button is held, and hot_ would not follow the
  // pointer.
  setMouseTracking(true);
  hint_ = new QLabel(this, Qt::ToolTip);
  hint_->setAutoFillBackground(true);
  QPalette palette = hint_->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
  hint_->setPalette(palette);
  hint_->setMargin(2);
  AdjustHeight();
}

// The reference points into a vector, so the next AddItem may leave it dangling. The height is not
// adjusted here but at the next paint.
TVorButtonStripItem& TVorButtonStrip::AddItem(const std::string& caption, int32_t value) {
  items_.push_back({value, caption});
  update();
  return items_.back();
}

void TVorButtonStrip::SetCollapsed(bool collapsed) {
  collapsed_ = collapsed;
  AdjustHeight();
  update();
}

void TVorButtonStrip::SetButtonHeight(int32_t height) {
  button_height_ = height;
  update();
}

void TVorButtonStrip::SetColor(TColor color) {
  color_ = color;
  update();
}

void TVorButtonStrip::SetImages(const std::vector<QPixmap>* images) {
  images_ = images;
  update();
}

// With a width of 200 and three buttons of 19, the folded icons start at 200 - 57 = 143, so x =
// 170 gives 27 / 19 = 1. Stacked, y = 30 gives (30 - 6) / 19 = 1. Callers check the answer with
// IsItem before using it as an index.
int32_t TVorButtonStrip::ItemAt(int32_t x, int32_t y) const {
  if (y < kButtonStripGrip) return -1;
  if (collapsed_) {
    const int32_t left = width() - Count() * button_height_;
    return x < left ? kButtonStripNone : (x - left) / button_height_;
  }
  return (y - kButtonStripGrip) / button_height_;
}

int32_t TVorButtonStrip::NeededHeight() const {
  return (collapsed_ ? 1 : Count()) * button_height_ + kButtonStripGrip;
}

void TVorButtonStrip::AdjustHeight() { setFixedHeight(NeededHeight()); }

// The inverse of ItemAt: in the same strip, item 1 starts at x = 200 - 2 * 19 = 162 when folded,
// and at y = 6 + 19 = 25 when stacked.
TRect TVorButtonStrip::ItemRect(int32_t index) const {
  if (collapsed_) {
    const int32_t left = width() - (Count() - index) * button_height_;
    return {left, kButtonStripGrip + 1, left + button_height_, height()};
  }
  const int32_t top = kButtonStripGrip + index * button_height_;
  return {0, top, width(), top + button_height_};
}

void TVorButtonStrip::paintEvent(QPaintEvent* /*event*/) {
  // AddItem and SetButtonHeight only ask for a repaint, so the height catches up with them here.
  if (height() != NeededHeight()) {
    AdjustHeight();  // the change paints again
    return;
  }
  QPainter canvas(this);
  PaintGrip(canvas);
  if (collapsed_) {
    PaintGradientV(canvas, TRect{0, kButtonStripGrip + 1, width(), height()}, clWindow, clBtnFace);
  }
  for (int32_t index = 0; index < Count(); ++index) PaintItem(canvas, index);
}

void TVorButtonStrip::PaintGrip(QPainter& canvas) {
  PaintGradientV(canvas, TRect{0, 0, width(), kButtonStripGrip}, clBtnFace, clBtnShadow);
  for (int32_t i = 0; i < 8; ++i) {
    // The eight dots run from 14 right of the middle to 14 left of it. White goes first, one pixel
    // lower and to the right, so that black leaves it showing as an edge.
    const int32_t x = width() / 2 - 4 * i + 14;
    canvas.fillRect(x + 1, 3, 3, 3, Qt::white);
    canvas.fillRect(x, 2, 3, 3, Qt::black);
  }
}

void TVorButtonStrip::PaintItem(QPainter& canvas, int32_t index) {
  const TRect bounds = ItemRect(index);
  const bool lit = index == pressed_ || index == hot_;
  if (lit) {
    // Pressed wins over hot when a button is both.
    const TColor color = index == pressed_ ? DarkenColor(color_, 32, false)
                                           : LightenColor(color_, 16, false);
    PaintShadedRect(canvas, bounds, color);
  } else if (!collapsed_) {
    PaintGradientV(canvas, bounds, clWindow, clBtnFace);
  }
  QRect area = ToQRect(bounds);
  int32_t x = area.left();
  const TVorButtonStripItem& item = items_[index];
  // A Value outside the image list leaves the button with its caption alone.
  if (images_ && item.Value >= 0 && item.Value < static_cast<int32_t>(images_->size())) {
    const QPixmap& image = (*images_)[item.Value];
    canvas.drawPixmap(x + 4, area.top() + (area.height() - image.height()) / 2, image);
    x += image.width() + 4;
  }
  if (collapsed_) return;
  canvas.setPen(lit ? QColor(Qt::white) : ToQColor(clWindowText, palette()));
  canvas.drawText(QRect(x + 8, area.top(), area.right() - x - 8, area.height() - 2),
                  Qt::AlignLeft | Qt::AlignVCenter, ToQString(item.Caption));
}

void TVorButtonStrip::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  const int32_t pressed = ItemAt(event->position().toPoint().x(), event->position().toPoint().y());
  if (pressed != pressed_) {
    pressed_ = pressed;
    update();
  }
}

void TVorButtonStrip::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  const int32_t hot = ItemAt(event->position().toPoint().x(), event->position().toPoint().y());
  setCursor(hot == -1 ? Qt::SizeVerCursor : IsItem(hot) ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (hot != hot_) SetHot(hot);
}

void TVorButtonStrip::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  // A click counts only when the release is over the place that was pressed. Left of the folded
  // icons both fields hold kButtonStripNone, which matches neither branch. The strip is still used
  // after OnClick returns, so a handler must not delete it.
  if (pressed_ == hot_) {
    if (IsItem(pressed_)) {
      const int32_t button = pressed_;
      if (OnClick) GuardQtCall("TVorButtonStrip.OnClick", [&] { OnClick(this, button); });
    } else if (pressed_ == -1) {
      SetCollapsed(!collapsed_);
    }
  }
  pressed_ = -1;
  update();
}

void TVorButtonStrip::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  hint_->hide();
  pressed_ = -1;
  hot_ = -1;
  update();
}

void TVorButtonStrip::SetHot(int32_t hot) {
  // Only the folded strip needs the hint, since its captions are not drawn.
  if (collapsed_) {
    if (IsItem(hot)) {
      ShowHint(hot);
    } else {
      hint_->hide();
    }
  }
  hot_ = hot;
  update();
}

void TVorButtonStrip::ShowHint(int32_t index) {
  hint_->setText(ToQString(items_[index].Caption));
  // The label must take its new size first, because its height places it 12 pixels above the
  // strip.
  hint_->adjustSize();
  const QPoint corner = mapToGlobal(QPoint(ItemRect(index).left, 0));
  hint_->move(corner.x(), corner.y() - 12 - hint_->height());
  hint_->show();
}
