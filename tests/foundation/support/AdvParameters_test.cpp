#include "foundation/support/AdvParameters.h"

#include <string>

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
