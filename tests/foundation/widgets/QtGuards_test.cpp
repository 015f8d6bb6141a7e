/*
 * Checks that a guarded call returns true when its body finishes, and that whatever the body
 * throws goes to the installed handler and turns into false. The handler is global, so each test
 * puts the previous one back.
 */
#include "foundation/widgets/QtGuards.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"

namespace {

// Installs a handler that records what reaches it; restores the old one.
class RecordingHandler {
 public:
  // The handler captures this object's address, so the object must stay in place until its
  // destructor has removed the handler.
  RecordingHandler() {
    previous_ = SetQtExceptionHandler([this](const char* where, const std::exception* error) {
      log += std::string(where) + ": " + (error ? ExceptionText(*error) : "?") + "\n";
    });
  }
  ~RecordingHandler() { SetQtExceptionHandler(previous_); }
  std::string log;

 private:
  TQtExceptionHandler previous_;
};

TEST(QtGuards, HandsCaughtExceptionsToTheHandler) {
  RecordingHandler handler;
  EXPECT_TRUE(GuardQtCall("A.Ok", [] {}));
  EXPECT_FALSE(GuardQtCall("A.Adv", [] { throw EAdvanced("Open", "no file"); }));
  EXPECT_FALSE(GuardQtCall("A.Std", [] { throw std::runtime_error("bad"); }));
  // Something other than a std::exception arrives as a null pointer, logged as "?".
  EXPECT_FALSE(GuardQtCall("A.Int", [] { throw 42; }));
  EXPECT_EQ(handler.log, "A.Adv: (Open): no file\nA.Std: bad\nA.Int: ?\n");
}

TEST(QtGuards, AThrowingHandlerDoesNotEscape) {
  TQtExceptionHandler previous =
      SetQtExceptionHandler([](const char*, const std::exception*) { throw 1; });
  EXPECT_FALSE(GuardQtCall("A.B", [] { throw std::runtime_error("x"); }));
  SetQtExceptionHandler(previous);
}

}  // namespace
