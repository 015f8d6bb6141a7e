/*
 * Holds the one handler for exceptions caught at Qt boundaries; while it is empty, their text goes
 * to qWarning.
 */
#include "foundation/widgets/QtGuards.h"

#include <string>

#include <QtGlobal>

#include "foundation/objects/AdvExceptions.h"

namespace {

// A function-local static is built on first use, so installing a handler works even during the
// start-up of other static objects.
TQtExceptionHandler& InstalledHandler() {
  static TQtExceptionHandler handler;
  return handler;
}

void DefaultHandler(const char* where, const std::exception* error) {
  const std::string text = error ? ExceptionText(*error) : std::string("unknown exception");
  qWarning("%s: %s", where, text.c_str());
}

}  // namespace

TQtExceptionHandler SetQtExceptionHandler(TQtExceptionHandler handler) {
  return std::exchange(InstalledHandler(), std::move(handler));
}

void ReportQtException(const char* where) noexcept {
  try {
    const std::exception* error = ExceptionCurrent();
    if (InstalledHandler()) {
      InstalledHandler()(where, error);
    } else {
      DefaultHandler(where, error);
    }
  } catch (...) {
    // The handler failed in turn; nothing is left that could report it.
  }
}
