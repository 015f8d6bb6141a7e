#pragma once

// Enabling of the edits and drop-downs the options' check boxes and radio
// buttons switch: a disabled one is painted in the button face colour and
// an enabled one in the window colour, so that the switch reads at a
// glance. Main thread only.

class QWidget;

void SetEditEnabled(QWidget* edit, bool enabled);
