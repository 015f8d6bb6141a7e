/*
 * Forwards Qt's clicks and double clicks to assignable handlers, through one guarded call that
 * skips an empty handler.
 */
#include "controls/CheckBoxes.h"

#include "foundation/widgets/QtGuards.h"

// QAbstractButton::clicked comes from the user (or click()), never from
// setChecked: exactly the clicks OnClick stands for.
TQelCheckBox::TQelCheckBox(QWidget* parent) : QCheckBox(parent) {
  connect(this, &QCheckBox::clicked, this,
          [this] { RaiseQelNotify(OnClick, this, "TQelCheckBox.OnClick"); });
}

TQelRadioButton::TQelRadioButton(QWidget* parent) : QRadioButton(parent) {
  connect(this, &QRadioButton::clicked, this,
          [this] { RaiseQelNotify(OnClick, this, "TQelRadioButton.OnClick"); });
}

void TQelRadioButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt's default treats a double click as another press, so it runs first, and the release that
  // follows raises OnClick again.
  QRadioButton::mouseDoubleClickEvent(event);
  RaiseQelNotify(OnDblClick, this, "TQelRadioButton.OnDblClick");
}

void RaiseQelNotify(const TQelNotifyEvent& event, QObject* sender, const char* where) {
  if (event) GuardQtCall(where, [&] { event(sender); });
}
