#include "foundation/support/AdvParameters.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(AdvParameters, ListsTheArgumentsAfterTheProgram) {
  auto parameters = MakeRef<TAdvParameters>();
  parameters->SetArguments({"-storage", "/data/my logs.Storage", ""});
  EXPECT_EQ(parameters->GetCount(), 3);
  EXPECT_EQ(parameters->GetParameter(0), "-storage");
  EXPECT_EQ(parameters->GetParameter(1), "/data/my logs.Storage");
  EXPECT_EQ(parameters->GetParameter(2), "");
  // Out of range, on either side, is the empty text, never the program.
  EXPECT_EQ(parameters->GetParameter(3), "");
  EXPECT_EQ(parameters->GetParameter(-1), "");
}

TEST(AdvParameters, FindsSwitchesAnywhereWithDashOrSlash) {
  struct Case {
    std::vector<std::string> arguments;
    const char* name;
    bool found;
  };
  const Case cases[] = {
      {{"-firstrun"}, "firstrun", true},
      {{"/FirstRun"}, "firstrun", true},
      {{"-Task", "{42}", "/update"}, "UPDATE", true},
      {{"firstrun"}, "firstrun", false},
      {{"--firstrun"}, "firstrun", false},
      {{"-firstrunx"}, "firstrun", false},
      {{"-first"}, "firstrun", false},
      {{"+firstrun"}, "firstrun", false},
      {{}, "firstrun", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.arguments.size()) + " arguments");
    auto parameters = MakeRef<TAdvParameters>();
    parameters->SetArguments(c.arguments);
    EXPECT_EQ(parameters->FindSwitch(c.name), c.found);
  }
}

TEST(AdvParameters, ReadsTheRunningProgramsCommandLine) {
  // GoogleTest runs this binary with at least the test filter when CTest
  // starts it, and with no arguments when run by hand: either way the program
  // itself is not among the parameters.
  auto parameters = MakeRef<TAdvParameters>();
  for (int32_t i = 0; i < parameters->GetCount(); ++i) {
    EXPECT_EQ(parameters->GetParameter(i).find("foundation_tests"), std::string::npos);
  }
}

}  // namespace
