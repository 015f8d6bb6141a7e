#pragma once

// A command of a list frame's popup whose keys (Insert, F2, Del, Ctrl+C ...)
// work wherever the focus is in the frame, not only while the popup is
// open; its handler runs guarded at the Qt boundary. Main thread only.

#include <functional>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

// Adds the command to `menu` and to `frame`'s shortcuts; `name` is the
// action's object name and the guard's label (a literal).
QAction* AddListMenuCommand(QWidget& frame, QMenu& menu, const char* name, const char* caption,
                            const QKeySequence& keys, std::function<void()> run);
