#pragma once

// The base of the control library's own windowed controls. TQelControl is a
// plain widget, TQelScrollControl a scroll area (the base of the list view);
// both share Error and InvalidateArea through TQelControlOf. EQelControl is
// the exception of these controls. Main thread only.

#include <string>
#include <type_traits>

#include <QAbstractScrollArea>
#include <QWidget>

#include "foundation/gui/QtRects.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvRectangles.h"

// Raised by a control: "(<control class>.<method>): <message>", or without a
// control "(<method>): <message>". Keeps the control, not owned: valid only
// while the control lives.
class EQelControl : public EAdvanced {
 public:
  EQelControl(const QWidget* control, const std::string& method, std::string message);
  const QWidget* Control() const { return control_; }
  const char* ClassName() const override { return "EQelControl"; }

 private:
  const QWidget* control_;
};

// The class name a control reports in its errors (its Qt class name).
std::string QelControlClassName(const QWidget* control);

template <class Widget>
class TQelControlOf : public Widget {
  static_assert(std::is_base_of_v<QWidget, Widget>);

 public:
  using Widget::Widget;

  // Raises EQelControl for this control; an empty message is replaced by
  // the text of the last system error.
  [[noreturn]] virtual void Error(const std::string& method, const std::string& message) const;

  // Marks the rectangle (in the coordinates of the widget that paints) for
  // repainting; the background is not erased first.
  void InvalidateArea(const TRect& rect);

 protected:
  // The widget that paints: the viewport of a scroll area, else the control.
  QWidget* PaintTarget() {
    if constexpr (std::is_base_of_v<QAbstractScrollArea, Widget>) {
      return this->viewport();
    } else {
      return this;
    }
  }
};

class TQelControl : public TQelControlOf<QWidget> {
  Q_OBJECT
 public:
  explicit TQelControl(QWidget* parent = nullptr);
};

class TQelScrollControl : public TQelControlOf<QAbstractScrollArea> {
  Q_OBJECT
 public:
  explicit TQelScrollControl(QWidget* parent = nullptr);
};

// Error's message: `message`, or the last system error's text when empty.
std::string QelErrorMessage(const std::string& message);

template <class Widget>
void TQelControlOf<Widget>::Error(const std::string& method, const std::string& message) const {
  throw EQelControl(this, method, QelErrorMessage(message));
}

template <class Widget>
void TQelControlOf<Widget>::InvalidateArea(const TRect& rect) {
  PaintTarget()->update(ToQRect(rect));
}
