#pragma once

// Tool buttons that never stay pushed in after their menu closes: the press
// of a drop-down button runs its menu, and the button is raised again at
// once (TQelToolButton for drop-down buttons, TAdvToolButton for any button
// whose press ran a menu). Main thread only.

#include <QToolBar>
#include <QToolButton>

class TQelToolButton : public QToolButton {
  Q_OBJECT
 public:
  using QToolButton::QToolButton;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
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
