/*
 * Gathers a picture's PNG files into one QIcon, from which Qt picks the size that fits each use.
 */
#include "views/main/ProgramIcons.h"

#include <QPixmap>

#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/QtStrings.h"

QIcon ShippedProgramIcon(const std::string& folder, const char* base) {
  // The sizes scripts/make-icons.py draws (the tray's among them).
  static constexpr int kShippedIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
  QIcon icon;
  const std::string prefix = PathIncludeTrailingDelimiter(folder) + base + "-";
  for (const int size : kShippedIconSizes) {
    // Folder "Icons", base "Tallador" and size 16 give "Icons/Tallador-16.png".
    const QPixmap picture(ToQString(prefix + std::to_string(size) + ".png"));
    if (!picture.isNull()) icon.addPixmap(picture);
  }
  return icon;
}
