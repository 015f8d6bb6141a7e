#pragma once

// A tool bar button that a keyboard and a screen reader reach: the action
// and its button named, the button in the Tab order, and its handler run
// guarded at the Qt boundary. Main thread only.

#include <functional>

class QAction;
class QToolBar;

// Adds the action with the caption; `name` is the action's and button's
// object name and the guard's label (a literal, kept by the connection).
QAction* AddToolBarAction(QToolBar& bar, const char* name, const char* caption,
                          std::function<void()> handler);
