#pragma once

// Tool buttons that never stay pushed in after their menu closes: the press
// of an instant-popup button runs its menu, and the button is raised again
// at once. A split button (MenuButtonPopup) runs its menu from its arrow
// and clicks from the rest of its face. TQelToolButton also clicks on
// Enter while focused, as on Space. Main thread only.

#include <QToolBar>
#include <QToolButton>

class TQelToolButton : public QToolButton {
  Q_OBJECT
 public:
  using QToolButton::QToolButton;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class TAdvToolButton : public QToolButton {
  Q_OBJECT
 public:
  using QToolButton::QToolButton;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

class TQelToolBar : public QToolBar {
  Q_OBJECT
 public:
  using QToolBar::QToolBar;

  // A TQelToolButton for the action, added at the end (owned by the bar).
  TQelToolButton* AddButton(QAction* action);
};
