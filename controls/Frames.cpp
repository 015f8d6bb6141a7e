/*
 * Base frame that starts at 320 x 240 with the design font, takes the settings font on
 * initialising and passes its enabled state to direct children.
 */
#include "controls/Frames.h"

#include "controls/FontRules.h"

TfmeParent::TfmeParent(QWidget* parent) : QFrame(parent) {
  resize(320, 240);
  SetDesignFont(this);
}


void TfmeParent::SetBusy(bool flag) { busy_.Set(flag); }
void TfmeParent::SetEnabled(bool enabled) {
  setEnabled(enabled);
  for (QObject* child : children()) {
    if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()) {
      widget->setEnabled(enabled);
    }
  }
}

void TfmeParent::Initialise() { ApplyFont(this); }
