#include "controls/ToolBars.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

// Whether a press runs the button's menu before it is released: anywhere on
// an instant-popup button. A split button runs it from its arrow without
// going down, and from the rest of its face on the click, as any button.
bool PressRunsMenu(const QToolButton* button) {
  return button->menu() && button->popupMode() == QToolButton::InstantPopup;
}

}  // namespace

void TQelToolButton::mousePressEvent(QMouseEvent* event) {
  const bool runs_menu = PressRunsMenu(this);
  QToolButton::mousePressEvent(event);  // runs the menu of an instant-popup button
  if (runs_menu && isDown()) setDown(false);
}

void TQelToolButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter || event->modifiers() != Qt::NoModifier) {
    QToolButton::keyPressEvent(event);
    return;
  }
  // Enter on the focused button acts as Space does, not as the dialog's
  // default button.
  event->accept();
  if (!event->isAutoRepeat()) click();
}

void TAdvToolButton::mousePressEvent(QMouseEvent* event) {
  const bool runs_menu = PressRunsMenu(this);
  QToolButton::mousePressEvent(event);
  if (runs_menu && isDown()) setDown(false);
}

TQelToolButton* TQelToolBar::AddButton(QAction* action) {
  auto* button = new TQelToolButton(this);
  button->setDefaultAction(action);
  addWidget(button);
  return button;
}
