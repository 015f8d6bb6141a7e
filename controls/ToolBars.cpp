#include "controls/ToolBars.h"

#include <QMenu>

namespace {

bool IsDropDown(const QToolButton* button) {
  return button->menu() && button->popupMode() != QToolButton::DelayedPopup;
}

}  // namespace

void TQelToolButton::mousePressEvent(QMouseEvent* event) {
  const bool drop_down = IsDropDown(this);
  QToolButton::mousePressEvent(event);  // runs the menu of a drop-down button
  if (drop_down && isDown()) setDown(false);
}

void TAdvToolButton::mousePressEvent(QMouseEvent* event) {
  const bool runs_menu = menu() != nullptr && popupMode() == QToolButton::InstantPopup;
  QToolButton::mousePressEvent(event);
  if ((runs_menu || IsDropDown(this)) && isDown()) setDown(false);
}

TQelToolButton* TQelToolBar::AddButton(QAction* action) {
  auto* button = new TQelToolButton(this);
  button->setDefaultAction(action);
  addWidget(button);
  return button;
}
