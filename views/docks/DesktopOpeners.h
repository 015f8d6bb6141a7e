#pragma once

// Opening documents, folders and links from a window through the desktop's
// opener (ShellOpen), telling the user when it cannot: at once when the
// target is refused or the opener cannot start, and later, when the opener
// ends with a failure (no browser or no program for the file), as soon as
// the main thread is free and while the window still exists.

#include <cstdint>
#include <string>

#include "foundation/application/AdvShells.h"

class QWidget;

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
