/*
 * Gives both scroll bars of an area an accessible name built from the list's name and the bar's
 * direction.
 */
#include "views/filters/ScrollBarNames.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include "foundation/widgets/QtStrings.h"

void NameScrollBars(QAbstractScrollArea& area, std::string_view list_name) {
  const QString name = ToQString(list_name);
  area.verticalScrollBar()->setAccessibleName(name + QStringLiteral(", vertical"));
  area.horizontalScrollBar()->setAccessibleName(name + QStringLiteral(", horizontal"));
}
