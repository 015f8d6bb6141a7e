#pragma once

// The one conversion between the system's rectangles (AdvRectangles.h: right
// and bottom outside) and Qt's (left, top, width, height).

#include <QRect>

#include "foundation/support/AdvRectangles.h"

inline QRect ToQRect(const TRect& rect) {
  return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

inline TRect FromQRect(const QRect& rect) {
  return MakeRect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
}
