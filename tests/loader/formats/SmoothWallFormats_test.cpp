// SmoothWall's day lines over an import resumed half way: the day of the
// last "Date:" line before the resume point dates the lines after it,
// whether the input kept that line or (stored before it kept one) the
// format reads the log up to there again; a day line that failed is not
// the last one either way. Whole imports are tested from the
// golden folder (data/smoothwall).

#include "loader/formats/SmoothWallFormats.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/formats/SmoothWallLoaders.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

TEST(SmoothWallResumed, GoesOnWithTheLastDayLineBeforeTheResumePoint) {
  golden::PinEnvironment();  // the clock: 2026-06-15
  frame_testing::RegisterClasses();
  const std::string log =
      "SmoothWall proxy log\n"
      "Date: 5 March\n"
      "10:00:01 10.0.0.5 http://a.example.com/\n"
      "Date: 20 June\n"
      "Date: xx July\n"
      "10:00:02 10.0.0.6 http://b.example.com/\n"
      "10:00:03 10.0.0.7 http://c.example.com/\n";
  auto loader = MakeRef<TSmoothWallProxyLoader>();
  const auto import = [&](TStreamInput& input, int limit) {
    return index_testing::ImportPrepared<TSmoothWallProxyFormat>(*loader, input, limit);
  };
  auto input = frame_testing::InputOf(log);
  // Stopped after the third day line, whose day is no number: it fails and
  // leaves the second one's day.
  EXPECT_EQ(import(*input, 5),
            Texts{"2026-03-05 10:00:01.000 10.0.0.5 a.example.com / ~ <Unspecified> 0 0 0 0"});
  EXPECT_EQ(input->ResumeDate(), "Date: 20 June");
  EXPECT_EQ(index_testing::IssuesOf(*input).size(), 1u);

  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "day line kept" : "stored before day lines were kept");
    auto resumed = input_testing::RoundTrip(*input);
    const Texts issues_before = index_testing::IssuesOf(*resumed);
    resumed->SetSource(input_testing::MemoryOf(log).get());
    if (!kept) resumed->ForgetResumeHeaders();
    // 20 June lies more than a day after the clock's date: the year before.
    EXPECT_EQ(import(*resumed, 1 << 30),
              (Texts{"2025-06-20 10:00:02.000 10.0.0.6 b.example.com / ~ <Unspecified> 0 0 0 0",
                     "2025-06-20 10:00:03.000 10.0.0.7 c.example.com / ~ <Unspecified> 0 0 0 0"}));
    EXPECT_EQ(resumed->ResumeDate(), "Date: 20 June");
    EXPECT_EQ(index_testing::IssuesOf(*resumed), issues_before);
  }
}

}  // namespace
