#pragma once

// Pictures of widgets that a test keeps for a person to look at: saved in
// the build folder's "images" folder (ADV_TEST_IMAGE_FOLDER, set by the
// build), never in the working folder of whoever runs the tests.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "foundation/widgets/QtStrings.h"

namespace widgets_testing {

// Saves `picture` as `name` (a PNG file name) in the test image folder;
// false when it cannot.
inline bool SaveTestImage(const QImage& picture, const char* name) {
  const QString folder = ToQString(ADV_TEST_IMAGE_FOLDER);
  if (!QDir().mkpath(folder)) return false;
  return picture.save(folder + QLatin1Char('/') + ToQString(name));
}

inline bool SaveTestImage(const QPixmap& picture, const char* name) {
  return SaveTestImage(picture.toImage(), name);
}

}  // namespace widgets_testing
