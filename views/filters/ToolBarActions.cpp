/*
 * Adds a captioned action to a tool bar, makes its button reachable by keyboard and screen reader,
 * and runs the handler through the guard.
 */
#include "views/filters/ToolBarActions.h"

#include <QAction>
#include <QToolBar>

#include "foundation/widgets/QtGuards.h"

QAction* AddToolBarAction(QToolBar& bar, const char* name, const char* caption,
                          std::function<void()> handler) {
  QAction* action = bar.addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  if (QWidget* button = bar.widgetForAction(action)) {
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QString::fromLatin1(caption));
    button->setFocusPolicy(Qt::TabFocus);
  }
  // The bar is the connection's context, so the connection ends with it; the lambda owns the
  // handler.
  QObject::connect(action, &QAction::triggered, &bar,
                   [name, handler = std::move(handler)] { GuardQtCall(name, handler); });
  return action;
}
