/*
 * Paints a busy bar over a vertical gradient: Step moves position_ and asks for a repaint, and
 * paintEvent turns that position into a rectangle through ThrobberBar.
 */
#include "controls/Throbbers.h"

#include <algorithm>
#include <cmath>

#include <QPainter>

#include "foundation/gui/Painters.h"
#include "foundation/gui/QtColors.h"
#include "foundation/gui/QtRects.h"

TRect ThrobberBar(int32_t width, int32_t height, double position) {
  const int32_t half = width / 2;
  // At width 100 and position 0.1 the reach is 5, giving 45 to 55; at position 1 it is capped at
  // 48, giving 2 to 98.
  const int32_t reach =
      std::min(static_cast<int32_t>(std::lround(half * position)), half - 2);
  return TRect{half - reach, 1, half + reach, height - 1};
}

TVorThrobber::TVorThrobber(QWidget* parent) : QWidget(parent) {
  // paintEvent covers the whole client with its gradient, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVorThrobber::Step() {
  position_ += step_;
  if (position_ >= 1 || position_ <= 0) step_ = -step_;
  update();
}

void TVorThrobber::SetColor(TColor color) {
  color_ = color;
  update();
}

void TVorThrobber::paintEvent(QPaintEvent* /*event*/) {
  QPainter canvas(this);
  const TRect client = FromQRect(rect());
  PaintGradientV(canvas, client, clBtnFace, clWindow);
  PaintShadedRect(canvas, ThrobberBar(width(), height(), position_), color_);
  canvas.setPen(ToQColor(clBtnShadow, palette()));
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(rect().adjusted(0, 0, -1, -1));
}
