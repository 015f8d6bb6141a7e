#pragma once

// Shared by the chart tests: a QGuiApplication on Qt's offscreen platform
// (made once, deleted at exit so that its font database is released before
// the leak check), and pixel reads as system colours.

#include <cstdlib>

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
  new QGuiApplication(argc, argv);
  std::atexit([] { delete QGuiApplication::instance(); });
}

// The pixel at (x, y) as a plain colour (red in the low byte).
inline TColor PixelAt(const QImage& image, int x, int y) {
  QRgb rgb = image.pixel(x, y);
  return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
