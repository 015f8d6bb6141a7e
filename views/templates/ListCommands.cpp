/*
 * One action serves both the popup and the frame, so a click and a key press end in the same
 * guarded handler.
 */
#include "views/templates/ListCommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "foundation/widgets/QtGuards.h"

QAction* AddListMenuCommand(QWidget& frame, QMenu& menu, const char* name, const char* caption,
                            const QKeySequence& keys, std::function<void()> run) {
  QAction* action = menu.addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The shortcut context looks for focus around the widgets that hold the action, so the frame
  // must hold it as well as the menu.
  frame.addAction(action);
  // The lambda keeps the pointer in name, not the text, so the string has to outlive the action.
  QObject::connect(action, &QAction::triggered, &frame,
                   [name, run = std::move(run)] { GuardQtCall(name, run); });
  return action;
}
