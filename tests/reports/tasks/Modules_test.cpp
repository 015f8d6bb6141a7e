/*
 * Drives a module through its synopsis lines, exception texts, stop and reset states and
 * background work. Each test makes its own module, acts on it and reads the outcome back through
 * its accessors or an output string. The RunWork test brings in a second thread: the idle callback
 * watches the work while it runs and is also what ends it, by a stop or by a shared flag.
 */
#include "reports/tasks/Modules.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <string>

#include <gtest/gtest.h>

#include "model/selection/Synopses.h"

namespace {

// Needs at least one line, since a count of 0 would ask for child -1.
std::string LastLine(const TModule& module) {
  const TSynopsis& synopsis = module.Synopsis();
  return synopsis.GetChild(synopsis.Count() - 1)->Name();
}

// Zero takes the singular form, and the plural starts at 2.
TEST(Modules, WasWereByCount) {
  auto module = MakeRef<TModule>();
  std::string text;
  for (int64_t count : {0, 1}) {
    module->WasWere(count, text);
    EXPECT_EQ(text, "was") << count;
  }
  for (int64_t count : {2, 100}) {
    module->WasWere(count, text);
    EXPECT_EQ(text, "were") << count;
  }
}

TEST(Modules, ReportAppendsTheHandledExceptionEscapedInItalics) {
  struct Case {
    const char* what;
    void (*raise)();
    const char* line;
  };
  // An expected line is the given text, a space, and the message in italics with a space before
  // the closing tag. Only the message is escaped; the caller's own bold tags stay markup.
  const Case cases[] = {
      {"advanced: the bare reason",
       [] { throw EAdvanced("Open", "No file <a&b>"); },
       "Opening <b>x</b> <i>No file &lt;a&amp;b&gt; </i>"},
      {"standard: what()", [] { throw std::runtime_error("bad"); }, "Opening <b>x</b> <i>bad </i>"},
      {"foreign: the type name", [] { throw 13; }, "Opening <b>x</b> <i>int </i>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto module = MakeRef<TModule>();
    try {
      c.raise();
    } catch (...) {
      // Called inside the handler because Report takes no exception: it can only find the one
      // being handled, which is gone once this block ends.
      module->Report("Opening <b>x</b>", 7);
    }
    EXPECT_EQ(LastLine(*module), c.line);
    EXPECT_EQ(module->Synopsis().GetChild(0)->Style(), 7);
  }
}

TEST(Modules, ReportOutsideAHandlerAddsTheTextUnchanged) {
  auto module = MakeRef<TModule>();
  try {
    throw std::runtime_error("handled and gone");
  } catch (...) {
  }
  module->Report("Done <b>3</b>", 1);
  EXPECT_EQ(LastLine(*module), "Done <b>3</b>");
  EXPECT_EQ(module->AddSynopsis("second", 17), 1);
}

TEST(Modules, ExceptionMessageOfNoneIsEmpty) {
  auto module = MakeRef<TModule>();
  // A stale value shows that the string is overwritten even when there is no exception.
  std::string text = "stale";
  module->ExceptionMessage(nullptr, text);
  EXPECT_EQ(text, "");
  module->ExceptionMessage(std::make_exception_ptr(EAdvanced(module.get(), "Run", "gone")), text);
  EXPECT_EQ(text, "gone");
}

TEST(Modules, StopThenResetAndTheDefaults) {
  auto module = MakeRef<TModule>();
  EXPECT_FALSE(module->Stopping());
  EXPECT_TRUE(module->CanRun());
  EXPECT_EQ(module->Progress(), 0.0);
  module->AddSynopsis("line", 1);
  module->Stop();
  EXPECT_TRUE(module->Stopping());
  EXPECT_EQ(module->Status(), "Stopping ...");
  // One call takes back the stop, the status text and the synopsis lines, which makes the module
  // ready for another run.
  module->Reset();
  EXPECT_FALSE(module->Stopping());
  EXPECT_EQ(module->Status(), "");
  EXPECT_EQ(module->Synopsis().Count(), 0);
}

// RunWork: the work on a worker with the module's idle callback polling;
// Progress and Stop follow the work while it runs, and the module's stop
// leaves work that cannot stop (and its own state) alone.
TEST(Modules, RunWorkPollsTheWorkAndStopsOnlyWhatCanStop) {
  for (const bool stoppable : {true, false}) {
    SCOPED_TRACE(stoppable);
    auto module = MakeRef<TModule>();
    std::atomic<bool> finish{false};
    double progress = 0.0;
    // Starts as the opposite of the expected answer, so the check below passes only if the
    // callback got past its guard.
    bool can_stop = !stoppable;
    module->SetOnIdle([&] {
      // Skips polls that come before the worker has reported: SetProgress(1, 2) gives 1 / 2 = 0.5,
      // the first value let through.
      if (!module->CurrentWork() || module->Progress() < 0.5) return;
      progress = module->Progress();
      can_stop = module->CanStop();
      // Stoppable work leaves its loop through Stopped(). For the other kind this call changes
      // nothing, so the finish flag has to end the loop.
      module->Stop();
      if (!stoppable) {
        EXPECT_FALSE(module->Stopping());
        finish = true;
      }
    });
    const bool completed = module->RunWork(
        [&finish](TWorkAction& action) {
          action.SetProgress(1, 2);
          while (!action.Stopped() && !finish) std::this_thread::yield();
        },
        stoppable);
    // Stopped work answers false; work that ran to its own end answers true.
    EXPECT_EQ(completed, !stoppable);
    EXPECT_DOUBLE_EQ(progress, 0.5);
    EXPECT_EQ(can_stop, stoppable);
    EXPECT_EQ(module->Stopping(), stoppable);
    EXPECT_EQ(module->CurrentWork(), nullptr);
    EXPECT_EQ(module->Progress(), 0.0);
    EXPECT_TRUE(module->CanStop());
  }
  auto failing = MakeRef<TModule>();
  // The exception is thrown on the worker and comes out of RunWork in the caller, and the work is
  // let go on that way out too.
  EXPECT_THROW(failing->RunWork([](TWorkAction&) { throw std::runtime_error("gone"); }, true),
               std::runtime_error);
  EXPECT_EQ(failing->CurrentWork(), nullptr);
}

}  // namespace
