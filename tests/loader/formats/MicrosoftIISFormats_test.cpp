// The IIS native log's column map as stored with a loader: a map stored
// while the columns were read one off is mended where it still holds the
// old columns, and a column the user moved stays where the user put it.

#include <gtest/gtest.h>

#include "loader/formats/MicrosoftIISFormats.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using A = TIndexAttribute;

TEST(IisNativeColumns, AMapStoredOneColumnOffIsReadByTheLogsOwnList) {
  golden::PinEnvironment();
  auto stored = MakeRef<TMicrosoftIISNativeFormat>();
  // The old map: bytes out from the status, the port from the Windows
  // status, the agent from the parameters, no query; the user had moved the
  // duration.
  stored->SetIndex(A::DestinationSize, 10);
  stored->SetIndex(A::SitePort, 11);
  stored->SetIndex(A::Agent, 14);
  stored->SetIndex(A::Query, -1);
  stored->SetIndex(A::Duration, 3);

  auto back = input_testing::RoundTrip(*stored);
  EXPECT_EQ(back->GetIndex(A::DestinationSize), 8);
  EXPECT_EQ(back->GetIndex(A::SourceSize), 9);
  EXPECT_EQ(back->GetIndex(A::Status), 10);
  EXPECT_EQ(back->GetIndex(A::SitePort), -1);
  EXPECT_EQ(back->GetIndex(A::Agent), -1);
  EXPECT_EQ(back->GetIndex(A::Query), 14);
  EXPECT_EQ(back->GetIndex(A::Duration), 3);

  // A map stored with the list's columns stays as it is.
  auto again = input_testing::RoundTrip(*back);
  EXPECT_EQ(again->Indices(), back->Indices());
}

}  // namespace
