#pragma once

// The one conversion between the system's colours (Colors.h) and Qt's.
// System colours map to palette roles: clWindow to Base, clWindowText to
// Text, clHighlight to Highlight, clBtnFace to Button, clInfoBk to
// ToolTipBase and so on (QtColors.cpp has the table).

#include <QColor>
#include <QPalette>

#include "foundation/gui/Colors.h"

// The colour of system colour `index` in `palette`; an unknown index gives
// black.
TColor SystemColorIn(const QPalette& palette, uint8_t index);

// `color` resolved against `palette`: clNone (and clDefault) give a
// transparent colour, a system colour the palette's, every other value its
// low three bytes (so a palette colour, 0x02BBGGRR, is the plain one).
QColor ToQColor(TColor color, const QPalette& palette);
// The same against the application's palette (SystemColor's rules).
QColor ToQColor(TColor color);

// An opaque QColor as a plain colour; a fully transparent one as clNone.
TColor FromQColor(const QColor& color);
