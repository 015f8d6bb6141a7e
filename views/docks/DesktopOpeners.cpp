#include "views/docks/DesktopOpeners.h"

#include <memory>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvConversions.h"

std::string DesktopOpenFailureText(const std::string& target, int32_t code) {
  std::string reason;
  switch (code) {
    case -1:
      reason = "the desktop's opener (xdg-open) could not be started for it";
      break;
    case 2:
      reason = "it could not be found";
      break;
    case 3:
      reason = "no program is set to open it (xdg-open found none)";
      break;
    default:
      reason = "the program that opens it failed (xdg-open ended with " +
               IntegerToString(code) + ")";
      break;
  }
  return "\"" + target + "\" could not be opened: " + reason + ".";
}

TShellOpenFailed TellDesktopOpenFailure(QWidget* window, const std::string& target) {
  // Made here, on the main thread; the opener's thread only passes it on.
  auto guard = std::make_shared<QPointer<QWidget>>(window);
  return [guard, target](int32_t code) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, target, code] {
          if (!guard->isNull()) ShowInformation(DesktopOpenFailureText(target, code), 0);
        },
        Qt::QueuedConnection);
  };
}

bool OpenOnDesktop(QWidget* window, const std::string& target) {
  if (ShellOpen(target, TellDesktopOpenFailure(window, target))) return true;
  ShowInformation(DesktopOpenFailureText(target, -1), 0);
  return false;
}
