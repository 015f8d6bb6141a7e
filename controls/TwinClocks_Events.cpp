// The twin clock's mouse and keyboard handling.

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "controls/TwinClocks.h"
#include "foundation/widgets/QtGuards.h"

// Starts a selection: the left button marks time to add, the right one time to remove. Times are
// fractions of a day, and drag_start_ and drag_current_ hold the two ends until Commit runs. Other
// buttons leave the selection as it is.
void TTwinClock::mousePressEvent(QMouseEvent* event) {
  GuardQtCall("TTwinClock.MouseDown", [&] {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton || button == Qt::RightButton) {
      const QPoint at = event->position().toPoint();
      drag_start_ = TimeAtPoint(at.x(), at.y());
      // The end starts one snap step past the start, so a click without movement already covers a
      // step: with Snap on and SnapTo 1/48, a click at 0.5 selects half an hour. Without snapping
      // the gap is just kClockEpsilon.
      drag_current_ = drag_start_ + (Snap && SnapTo != 0 ? SnapTo : kClockEpsilon);
      adding_ = button == Qt::LeftButton;
      removing_ = button == Qt::RightButton;
    }
    update();
  });
  QWidget::mousePressEvent(event);
}

void TTwinClock::mouseMoveEvent(QMouseEvent* event) {
  GuardQtCall("TTwinClock.MouseMove", [&] {
    // Moves can arrive with no selection under way, and then the ends must stay as they are.
    if (!adding_ && !removing_) return;
    const QPoint at = event->position().toPoint();
    drag_current_ = TimeAtPoint(at.x(), at.y());
    update();
  });
  QWidget::mouseMoveEvent(event);
}

void TTwinClock::mouseReleaseEvent(QMouseEvent* event) {
  GuardQtCall("TTwinClock.MouseUp", [&] { Commit(); });
  QWidget::mouseReleaseEvent(event);
}

void TTwinClock::keyPressEvent(QKeyEvent* event) {
  const bool handled = [&] {
    bool known = true;
    GuardQtCall("TTwinClock.KeyDown", [&] {
      // Without a snap step the marker moves by one minute, 1/1440 of a day.
      const double step = SnapTo != 0 ? SnapTo : 1.0 / 1440.0;
      const Qt::KeyboardModifiers modifiers = event->modifiers();
      const bool shift = modifiers & Qt::ShiftModifier;
      // Shift going down anchors the selection at the marker.
      if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
        // Auto-repeats are excluded above because a held Shift would otherwise pull the anchor
        // along to the marker and collapse the range the arrow keys have grown.
        drag_start_ = marker_;
        if (!adding_ && !removing_) drag_current_ = marker_;
      }
      switch (event->key()) {
        case Qt::Key_Escape:
          adding_ = false;
          break;
        case Qt::Key_Left:
        case Qt::Key_Down:
          marker_ = WrapMarker(marker_, -step);
          break;
        case Qt::Key_Up:
        case Qt::Key_Right:
          marker_ = WrapMarker(marker_, step);
          break;
        case Qt::Key_Shift:
        case Qt::Key_Control:
          break;
        default:
          known = false;
      }
      // Runs after the switch, so the selection's end takes the marker's new place. From 0.5 with
      // SnapTo 1/48, Shift and then Right select 0.5 to about 0.521.
      if (shift && (modifiers & Qt::ControlModifier)) {
        removing_ = true;
        adding_ = false;
        drag_current_ = marker_;
      } else if (shift) {
        adding_ = true;
        removing_ = false;
        drag_current_ = marker_;
      } else {
        // A key pressed without Shift drops the pending selection without committing it.
        adding_ = false;
        removing_ = false;
      }
      update();
    });
    return known;
  }();
  if (!handled) QWidget::keyPressEvent(event);
}

void TTwinClock::keyReleaseEvent(QKeyEvent* event) {
  GuardQtCall("TTwinClock.KeyUp", [&] {
    if (event->isAutoRepeat()) return;
    if (event->key() == Qt::Key_Shift && (adding_ || removing_)) {
      // Letting go of Shift ends a keyboard selection, as releasing a button ends a mouse one.
      Commit();
    } else if (event->key() == Qt::Key_Control && (event->modifiers() & Qt::ShiftModifier)) {
      // Control released while Shift is still down turns a removal back into an addition over the
      // same two ends.
      adding_ = true;
      removing_ = false;
      update();
    }
  });
  QWidget::keyReleaseEvent(event);
}

void TTwinClock::focusInEvent(QFocusEvent* event) {
  // The marker is painted only while the clock has focus, so gaining or losing focus needs a
  // repaint.
  update();
  QWidget::focusInEvent(event);
}

void TTwinClock::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}
