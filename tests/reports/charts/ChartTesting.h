#pragma once

// Shared by the chart tests: a QGuiApplication on Qt's offscreen platform
// (made once, kept to the end), and pixel reads as system colours.

#include <QGuiApplication>
#include <QImage>

#include "foundation/gui/Colors.h"

inline void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  }
  static int argc = 1;
  static char name[] = "reports_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the test program
}

// The pixel at (x, y) as a plain colour (red in the low byte).
inline TColor PixelAt(const QImage& image, int x, int y) {
  QRgb rgb = image.pixel(x, y);
  return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
