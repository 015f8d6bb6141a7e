/*
 * Checks how a stream format and its input share one reading position, how a caught failure
 * becomes an issue of the input, and what a format does when it has no input.
 */
#include "loader/StreamFormats.h"

#include <gtest/gtest.h>

#include "tests/loader/FrameTesting.h"

namespace {

using namespace frame_testing;

TEST(StreamFormats, DriveTheirInputsPositions) {
  auto input = InputOf("0123456789");
  input->Open();
  auto format = MakeRef<TAlphaFormat>();
  format->SetInput(input.get());
  EXPECT_TRUE(format->More());

  // Commit hands the position to the input: all ten bytes are taken, so nothing more remains.
  format->Commit();
  EXPECT_EQ(input->Index(), 10);
  EXPECT_FALSE(format->More());

  // Resume goes the other way and moves the stream to the input's index.
  input->SetIndex(4);
  format->Resume();
  EXPECT_EQ(input->GetStream()->GetPosition(), 4);

  input->SetUsed(7);
  format->Reset();
  EXPECT_EQ(input->Index(), 0);
  EXPECT_EQ(input->GetUsed(), 0);
}

TEST(StreamFormats, RecordAFailureAsAnIssueWithoutRange) {
  auto input = InputOf("x");
  auto format = MakeRef<TAlphaFormat>();
  format->SetInput(input.get());
  try {
    format->Fail("Bad record");
  } catch (const EFormat& e) {
    format->RecordException(e);
  }
  ASSERT_EQ(input->Issues()->Count(), 1);
  const TInputIssue* issue = input->Issues()->GetInputIssue(0);
  EXPECT_NE(issue->Message().find("Bad record"), std::string::npos);
  EXPECT_EQ(issue->First(), -1);
}

TEST(StreamFormats, WithoutInputHaveNothingMore) {
  auto format = MakeRef<TAlphaFormat>();
  EXPECT_FALSE(format->More());
  EXPECT_THROW(format->Reset(), EFormat);
}

}  // namespace
