/*
 * Pushes or pops one override cursor per real change of the flag.
 */
#include "controls/BusyCursors.h"

#include <QApplication>

void TBusyCursor::Set(bool flag) {
  if (flag == busy_) return;
  busy_ = flag;
  if (flag) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}
