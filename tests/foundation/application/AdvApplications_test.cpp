/*
 * Follows an application object through Execute(): Initialise, Run and Finalise, and what happens
 * when one of them throws. A derived class records each step before it fails on request, so the
 * list of steps shows how far execution came. Message boxes go to a recording service in place of
 * the screen. The remaining tests cover the global application pointer, facts about the running
 * program and the factory that supplies the platform object.
 */
#include "foundation/application/AdvApplications.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/support/UiTesting.h"

namespace {

using support_testing::TRecordingUiServices;

// An application that records its steps and fails where it is told to.
class TStepApplication : public TAdvApplication {
  ADV_CLASS(TStepApplication, TAdvApplication)

  enum class Fail { kNothing, kInitialise, kRun, kRunWithInteger, kFinalise };

  Fail fail = Fail::kNothing;
  std::vector<std::string> steps;
  // Noted inside Run, because the test can look at the global pointer only before and after
  // Execute().
  TAdvApplication* global_while_running = nullptr;

  void Initialise() override {
    // The inherited part runs first and the step is noted before the failure, so a failed
    // Initialise still appears in the list.
    inherited::Initialise();
    steps.push_back("Initialise");
    if (fail == Fail::kInitialise) Error("Initialise", "No settings folder.");
  }
  void Run() override {
    steps.push_back("Run");
    global_while_running = AdvApplication();
    if (fail == Fail::kRun) throw std::runtime_error("out of memory");
    // An int is not a std::exception, so it takes another way out of Execute() than the error
    // above.
    if (fail == Fail::kRunWithInteger) throw 42;
    inherited::Run();
  }
  void Finalise() override {
    steps.push_back("Finalise");
    if (fail == Fail::kFinalise) Error("Finalise", "Unable to save.");
  }
  void HandleException(TAdvObject* sender, const std::exception& error) override {
    // Notes whether the application passed itself as sender; the inherited handler then shows the
    // message.
    steps.push_back(std::string("HandleException ") + (sender == this ? "self" : "other"));
    inherited::HandleException(sender, error);
  }
  std::string GetTitle() override { return "Tallador Ambertin"; }
};

TEST(AdvApplications, ExecuteRunsTheStepsAndShowsWhatEscapes) {
  struct Case {
    TStepApplication::Fail fail;
    std::vector<std::string> steps;
    std::string shown;  // empty: nothing shown
  };
  // A failed Initialise skips both Run and Finalise. A failed Run still gets its Finalise, and
  // only after that is the exception handled. A failing Finalise is handled the same way and is
  // not called again.
  const std::vector<Case> cases = {
      {TStepApplication::Fail::kNothing, {"Initialise", "Run", "Finalise"}, ""},
      {TStepApplication::Fail::kInitialise,
       {"Initialise", "HandleException self"},
       "No settings folder."},
      {TStepApplication::Fail::kRun,
       {"Initialise", "Run", "Finalise", "HandleException self"},
       "out of memory"},
      {TStepApplication::Fail::kFinalise,
       {"Initialise", "Run", "Finalise", "HandleException self"},
       "Unable to save."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fail));
    // A new recorder for each case, so the boxes of one case cannot be counted in the next.
    TRecordingUiServices ui;
    auto application = MakeRef<TStepApplication>();
    application->fail = c.fail;
    application->Execute();
    EXPECT_EQ(application->steps, c.steps);
    if (c.shown.empty()) {
      EXPECT_TRUE(ui.boxes.empty());
    } else {
      // ASSERT, since boxes[0] below must not be read from an empty list.
      ASSERT_EQ(ui.boxes.size(), 1u);
      EXPECT_EQ(ui.boxes[0].message, c.shown);
      EXPECT_EQ(ui.boxes[0].kind, TMsgDlgType::Information);
    }
  }
}

TEST(AdvApplications, OtherThrownObjectsGoOnAfterFinalise) {
  TRecordingUiServices ui;
  auto application = MakeRef<TStepApplication>();
  application->fail = TStepApplication::Fail::kRunWithInteger;
  // The integer leaves Execute() and reaches the caller. Finalise has run by then, but
  // HandleException was not called and nothing was shown.
  EXPECT_THROW(application->Execute(), int);
  EXPECT_EQ(application->steps, (std::vector<std::string>{"Initialise", "Run", "Finalise"}));
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(AdvApplications, IsTheProgramsApplicationFromInitialiseOn) {
  EXPECT_EQ(AdvApplication(), nullptr);
  {
    auto application = MakeRef<TStepApplication>();
    // Creating an application does not make it the global one; Execute() does that.
    EXPECT_EQ(AdvApplication(), nullptr);
    application->Execute();
    EXPECT_EQ(application->global_while_running, application.get());
    // The pointer stays set after Execute() returns and is cleared when the last reference goes at
    // the end of the block.
    EXPECT_EQ(AdvApplication(), application.get());
  }
  EXPECT_EQ(AdvApplication(), nullptr);
}

TEST(AdvApplications, TellsAboutTheRunningProgram) {
  auto application = MakeRef<TStepApplication>();
  application->Execute();
  // The platform application took the derived class's title.
  EXPECT_EQ(application->Platform().Title(), "Tallador Ambertin");
  EXPECT_EQ(application->GetExeName(), "foundation_tests");
  EXPECT_EQ(application->GetVersion(), "9.8.7.6");  // the test program's version exports
  EXPECT_EQ(application->GetHandle(), 0u);
  EXPECT_FALSE(application->Terminated());
  application->Terminate();
  EXPECT_TRUE(application->Terminated());
  bool call_help = true;
  EXPECT_TRUE(application->HandleHelp(kHelpContext, 5, call_help));

  auto plain = MakeRef<TAdvApplication>();
  // Without an override the title falls back to the program's name.
  EXPECT_EQ(plain->GetTitle(), "foundation_tests");
}

TEST(AdvApplications, TakesItsPlatformFromTheInstalledFactory) {
  int made = 0;
  // The lambda counts by reference into a local variable, so it must not stay installed after this
  // test; the earlier factory is kept in order to be put back.
  auto previous = SetPlatformApplicationFactory([&made]() -> std::unique_ptr<TPlatformApplication> {
    ++made;
    return std::make_unique<THeadlessPlatformApplication>();
  });
  auto application = MakeRef<TAdvApplication>();
  // The platform object is made along with the application, before any Execute().
  EXPECT_EQ(made, 1);
  SetPlatformApplicationFactory(previous);
  auto other = MakeRef<TAdvApplication>();
  // The second application used the restored factory, so the count has not moved.
  EXPECT_EQ(made, 1);
}

}  // namespace
