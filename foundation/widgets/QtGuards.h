#pragma once

// Exceptions must never cross Qt's event dispatch (Qt leaves that undefined).
// Every slot, event handler and Qt-called callback that runs code which may
// throw wraps that code in GuardQtCall; a caught exception goes to the one
// handler installed for the program. Main thread only.

#include <exception>
#include <functional>
#include <utility>

// Receives an exception caught at a Qt boundary: `where` names the handler
// (e.g. "TAdvWizard.NextClick"); `error` is the exception, or none when what
// was thrown is not a std::exception. It must not throw; if it does, the
// second exception is dropped.
using TQtExceptionHandler = std::function<void(const char* where, const std::exception* error)>;

// Installs the handler and answers the previous one. An empty handler
// restores the default, which writes the exception's text as a Qt warning.
TQtExceptionHandler SetQtExceptionHandler(TQtExceptionHandler handler);

// Hands the exception being handled to the installed handler. Call it only
// inside a catch block.
void ReportQtException(const char* where) noexcept;

// Runs `body`; answers false when it threw, after reporting the exception.
template <class F>
bool GuardQtCall(const char* where, F&& body) noexcept {
  try {
    std::forward<F>(body)();
    return true;
  } catch (...) {
    ReportQtException(where);
    return false;
  }
}
