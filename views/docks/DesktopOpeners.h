#pragma once

// Opening documents, folders and links from a window through the desktop's
// opener (ShellOpen), telling the user when it cannot: at once when the
// target is refused or the opener cannot start, and later, when the opener
// ends with a failure (no browser or no program for the file), as soon as
// the main thread is free and while the window still exists. Every road
// from a window to the desktop goes through here: these calls, and the watch
// below for the openers the layers beneath start (a published report shown
// in its viewer, a help page).

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/application/AdvShells.h"

class QWidget;
class TBrowseModule;

// What the user is told when the desktop could not open `target`: `code` is
// the opener's failure code, or -1 when it never started. Any thread.
std::string DesktopOpenFailureText(const std::string& target, int32_t code);

// A failure callback for ShellOpen and TBrowseModule::OpenUrl: it may run on
// any thread and shows DesktopOpenFailureText in an information box on the
// main thread, unless `window` is gone by then. Made on the main thread.
TShellOpenFailed TellDesktopOpenFailure(QWidget* window, const std::string& target);

// ShellOpen of `target`, its failures told as above; true when the opener
// started. Main thread.
bool OpenOnDesktop(QWidget* window, const std::string& target);

// The browse module's OpenUrl of `address`, its failures told as above by
// the address the browser is given. Main thread.
bool BrowseOnDesktop(QWidget* window, TBrowseModule& browse, const std::string& address);

// For its life, the failures of the openers that no caller watches (the sink
// of AdvShells.h) are told as TellDesktopOpenFailure tells them, through
// `tell` (an information box when unset) while `window` exists. Made and
// ended on the main thread; a watch made later takes over until it ends.
class TDesktopOpenerWatch {
 public:
  using TTell = std::function<void(const std::string& text)>;
  explicit TDesktopOpenerWatch(QWidget* window, TTell tell = {});
  ~TDesktopOpenerWatch();
  TDesktopOpenerWatch(const TDesktopOpenerWatch&) = delete;
  TDesktopOpenerWatch& operator=(const TDesktopOpenerWatch&) = delete;

 private:
  TShellOpenFailedSink previous_;
};
