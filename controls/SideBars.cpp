/*
 * Keeps the side bar's state and turns mouse events into band changes, clicks and scrolling. Each
 * mouse handler builds a fresh layout and hit tests the point into the hot fields. A press copies
 * these to the pressed fields, and a release acts when both name the same target. Painting reads
 * the same fields, so state is changed before a repaint.
 */
#include "controls/SideBars.h"

#include <QEvent>
#include <QMouseEvent>

#include "foundation/widgets/QtGuards.h"

TQelSideBar::TQelSideBar(QWidget* parent) : QWidget(parent) {
  resize(64, height());
  // Painting fills the whole widget, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves arrive only while a button is held and hovering would not work.
  setMouseTracking(true);
}

void TQelSideBar::SetBands(const TQelSideBarBands& bands) {
  bands_ = bands;
  update();
}

void TQelSideBar::SetColor(TColor value) {
  color_ = value;
  update();
}

void TQelSideBar::SetImages(TQelImageList* images) {
  images_ = images;
  update();
}

void TQelSideBar::SetActiveBand(int32_t index) {
  if (index == active_ || !bands_.ValidIndex(index)) return;
  // Keeps the newly opened title from being painted hot or sunken in the repaint below, which may
  // run while the press is still recorded.
  hot_band_ = -1;
  active_ = index;
  // The band's own callback already sees the new active band, but runs before the scroll reset and
  // repaint; OnBandActivate runs after both.
  bands_.GetItem(index)->Activate();
  first_ = 0;
  repaint();
  if (OnBandActivate) OnBandActivate(this, active_);
}

TSideBarLayout TQelSideBar::Layout() const {
  TSideBarLayout layout;
  layout.width = width();
  layout.height = height();
  // Multiplies before dividing to lose less in the rounding: 18 high gives 31.
  layout.band_height = fontMetrics().boundingRect(QStringLiteral("Ap")).height() * 7 / 4;
  layout.band_count = bands_.Count();
  layout.active = active_;
  layout.button_count =
      bands_.ValidIndex(active_) ? bands_.GetItem(active_)->Buttons.Count() : 0;
  layout.first = first_;
  return layout;
}

bool TQelSideBar::event(QEvent* event) {
  if (theme_.HandleEvent(*event)) update();
  return QWidget::event(event);
}

void TQelSideBar::mouseMoveEvent(QMouseEvent* event) {
  GuardQtCall("TQelSideBar.MouseMove", [&] {
    const QPoint at = event->position().toPoint();
    const TSideBarLayout layout = Layout();
    const int32_t band = layout.BandAt(at.x(), at.y());
    const int32_t button = layout.ButtonAt(at.x(), at.y());
    const int32_t arrow = layout.ArrowAt(at.x(), at.y());
    // A disabled button is reported too: the hover only says where the
    // mouse is.
    if (band >= 0 && OnBandHover) {
      OnBandHover(this, band);
    } else if (button >= 0 && OnButtonHover) {
      OnButtonHover(this, active_, button);
    }
    const bool changed = band != hot_band_ || button != hot_button_ || arrow != hot_arrow_;
    hot_band_ = band;
    hot_button_ = button;
    hot_arrow_ = arrow;
    if (changed) update();
  });
  QWidget::mouseMoveEvent(event);
}

void TQelSideBar::leaveEvent(QEvent* event) {
  hot_band_ = -1;
  hot_button_ = -1;
  hot_arrow_ = -1;
  update();
  QWidget::leaveEvent(event);
}

void TQelSideBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    GuardQtCall("TQelSideBar.MouseDown", [&] {
      const QPoint at = event->position().toPoint();
      const TSideBarLayout layout = Layout();
      hot_band_ = layout.BandAt(at.x(), at.y());
      hot_button_ = layout.ButtonAt(at.x(), at.y());
      hot_arrow_ = layout.ArrowAt(at.x(), at.y());
      // Remembers where the press began, so that dragging to another target before release
      // triggers nothing.
      pressed_ = true;
      pressed_band_ = hot_band_;
      pressed_button_ = hot_button_;
      pressed_arrow_ = hot_arrow_;
      // The sunken look is part of painting while pressed and hot.
      repaint();
    });
  }
  QWidget::mousePressEvent(event);
}

void TQelSideBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint at = event->position().toPoint();
    GuardQtCall("TQelSideBar.MouseUp", [&] { Release(at.x(), at.y()); });
    // Cleared after Release, which still needs the pressed fields for its comparison.
    pressed_ = false;
    pressed_band_ = -1;
    pressed_button_ = -1;
    pressed_arrow_ = -1;
    repaint();
  }
  QWidget::mouseReleaseEvent(event);
}

void TQelSideBar::Release(int32_t x, int32_t y) {
  const TSideBarLayout layout = Layout();
  hot_band_ = layout.BandAt(x, y);
  hot_button_ = layout.ButtonAt(x, y);
  hot_arrow_ = layout.ArrowAt(x, y);
  // The hot fields are refreshed even when no press was recorded; acting needs one.
  if (!pressed_) return;
  if (hot_band_ >= 0) {
    if (hot_band_ == pressed_band_) SetActiveBand(hot_band_);
    return;
  }
  // ButtonAt can also hit a button that is cut off at the bottom and not painted; LastVisible
  // rules it out.
  if (hot_button_ >= 0 && hot_button_ <= layout.LastVisible()) {
    if (hot_button_ != pressed_button_) return;
    TQelSideBarButton* button = bands_.GetItem(active_)->Buttons.GetItem(hot_button_);
    button->Click();
    // The button's own callback comes first, then the bar's. Click checks Enabled itself, so a
    // disabled button raises neither.
    if (button->Enabled && OnButtonClick) OnButtonClick(this, active_, hot_button_);
    return;
  }
  // ArrowAt also answers for a hidden arrow; the ShowsUp check keeps first_ from going below 0.
  if (hot_arrow_ == 0 && pressed_arrow_ == 0 && layout.ShowsUp()) {
    --first_;
  } else if (hot_arrow_ == 1 && pressed_arrow_ == 1 && layout.ShowsDown()) {
    ++first_;
  }
}
