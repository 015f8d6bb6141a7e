/*
 * Sounds the desktop's single beep, whichever kind the caller names.
 */
#include "controls/Beeps.h"

#include <QApplication>

void PlayBeep(int32_t /*kind*/) { QApplication::beep(); }
