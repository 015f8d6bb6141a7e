// The mail server log's column headers met further down are kept with the
// input (its resume fields), in a short form that reads back into the same
// columns. A restart goes back to the top header's columns, and a kept line
// that is no header of this format leaves them as the top header set them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loader/formats/FTGateFormats.h"
#include "loader/formats/FTGateLoaders.h"
#include "model/hits/Hits.h"
#include "tests/loader/FrameTesting.h"

namespace {

using Senders = std::vector<std::string>;

// "sender>recipient" of each hit the format gives up to the input's end.
Senders FTGateSendersRead(TTextFormat& format) {
  auto hit = MakeRef<THit>();
  Senders senders;
  while (format.More()) {
    int64_t bytes = 0;
    if (format.ReadHitCounted(*hit, bytes)) {
      senders.push_back(std::string(hit->Source()) + ">" + std::string(hit->Destination()));
    }
  }
  return senders;
}

const std::string kFTGateLog =
    "Date,Time,Id,Host,Sender,Recipient,Size\n"
    "2026-01-05,10:00:01,1,mx,ann@example.com,bob@example.org,2048\n"
    "Id,Time,Date,Recipient,Sender,Size\n"
    "2,10:00:02,2026-01-05,carl@example.org,dan@example.com,100\n";

TEST(FTGateMailserver5, ARestartReadsWithTheTopHeaderAndAKeptLineOfAnotherFormatIsNotApplied) {
  frame_testing::RegisterClasses();
  auto loader = MakeRef<TFTGateLoader>();
  auto input = frame_testing::InputOf(kFTGateLog);
  auto format = MakeRef<TFTGateMailserver5>();
  format->SetInput(input.get());
  loader->PrepareFormat(*format);
  input->Open();
  format->Open();
  const Senders once = FTGateSendersRead(*format);
  EXPECT_EQ(once, (Senders{"ann@example.com>bob@example.org", "dan@example.com>carl@example.org"}));
  // Each mapped column by its name, the others "x".
  EXPECT_EQ(input->ResumeFields(), "x,Time,Date,Recipient,Sender,Size");
  format->Reset();
  EXPECT_EQ(FTGateSendersRead(*format), once);
  format->Close();

  // Grown by a line in the top header's layout, resumed by a format that
  // finds another format's fields line kept.
  const int64_t resume_at = input->Index();
  auto grown =
      frame_testing::InputOf(kFTGateLog + "2026-01-05,10:00:03,3,mx,erin@example.org,fay@example.com,300\n");
  grown->SetIndex(resume_at);
  grown->SetResumeHeaders("#Fields: Date Time Recipient Sender", "");
  auto fresh = MakeRef<TFTGateMailserver5>();
  fresh->SetInput(grown.get());
  loader->PrepareFormat(*fresh);
  grown->Open();
  fresh->Open();
  EXPECT_EQ(FTGateSendersRead(*fresh), (Senders{"erin@example.org>fay@example.com"}));
  fresh->Close();
}

}  // namespace
