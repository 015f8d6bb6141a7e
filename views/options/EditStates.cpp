/*
 * Switches an edit on or off and recolours its background to match, taking the colour from the
 * application's palette for that widget, not from what the edit shows now.
 */
#include "views/options/EditStates.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

void SetEditEnabled(QWidget* edit, bool enabled) {
  edit->setEnabled(enabled);
  const QPalette standard = QApplication::palette(edit);
  QPalette palette = edit->palette();
  const QColor colour = enabled ? standard.color(QPalette::Active, QPalette::Base)
                                : standard.color(QPalette::Active, QPalette::Button);
  // A disabled widget paints from the Disabled group, so setting Active alone would not show.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, colour);
  }
  edit->setPalette(palette);
}
