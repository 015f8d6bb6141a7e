/*
 * Starts the desktop's opener and turns its failures into sentences for the user. A refused start
 * is told directly by the calling function; a failure reported later comes through a callback on
 * whatever thread the opener uses, is posted to the application object's event queue, and reaches
 * the user only if the window still exists. The watch uses the same posting step for the sink it
 * installs.
 */
#include "views/docks/DesktopOpeners.h"

#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include "app/modules/BrowseModules.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"

namespace {

using TDesktopWindowGuard = std::shared_ptr<QPointer<QWidget>>;

void ShowDesktopOpenFailure(const std::string& text) { ShowInformation(text, 0); }

// Runs `tell` with the failure's text on the main thread, unless the window
// is gone by then. Any thread.
void TellDesktopOpenFailureLater(const TDesktopWindowGuard& guard,
                                 const TDesktopOpenerWatch::TTell& tell, const std::string& target,
                                 int32_t code) {
  // Without an application object there is no event queue to post to, so the failure is dropped.
  QCoreApplication* application = QCoreApplication::instance();
  if (!application) return;
  QMetaObject::invokeMethod(
      application,
      [guard, tell, target, code] {
        // Checked here rather than before posting, because the window can be destroyed while the
        // call waits in the queue; a null window counts as gone.
        if (!guard->isNull()) tell(DesktopOpenFailureText(target, code));
      },
      Qt::QueuedConnection);
}

}  // namespace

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
    TellDesktopOpenFailureLater(guard, ShowDesktopOpenFailure, target, code);
  };
}

bool OpenOnDesktop(QWidget* window, const std::string& target) {
  if (ShellOpen(target, TellDesktopOpenFailure(window, target))) return true;
  // A file or folder that is not there is refused before any opener starts.
  const bool missing =
      !target.empty() && target[0] == '/' && !FileExists(target) && !FolderExists(target);
  // With ShellOpen refused, "/tmp/a.txt" that is neither a file nor a folder gets code 2, not
  // found; a link or a relative path gets -1, could not be started.
  ShowDesktopOpenFailure(DesktopOpenFailureText(target, missing ? 2 : -1));
  return false;
}

bool BrowseOnDesktop(QWidget* window, TBrowseModule& browse, const std::string& address) {
  const std::string target = TBrowseModule::BrowserAddress(address);
  if (browse.OpenUrl(address, TellDesktopOpenFailure(window, target))) return true;
  ShowDesktopOpenFailure(DesktopOpenFailureText(target, -1));
  return false;
}

TDesktopOpenerWatch::TDesktopOpenerWatch(QWidget* window, TTell tell) {
  auto guard = std::make_shared<QPointer<QWidget>>(window);
  if (!tell) tell = ShowDesktopOpenFailure;
  // The sink found here is kept and put back by the destructor, so nested watches must end in the
  // reverse order of their making.
  previous_ = SetShellOpenFailedSink(
      [guard, tell = std::move(tell)](const std::string& target, int32_t code) {
        TellDesktopOpenFailureLater(guard, tell, target, code);
      });
}

TDesktopOpenerWatch::~TDesktopOpenerWatch() { SetShellOpenFailedSink(std::move(previous_)); }
