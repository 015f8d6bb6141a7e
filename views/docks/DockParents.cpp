#include "views/docks/DockParents.h"

TdckParent::TdckParent(QWidget* parent) : TfrmParent(parent) {
  // A page of the main window's dock group, never a window of its own.
  setWindowFlags(Qt::Widget);
}
