#include "model/inputs/Issues.h"

#include <gtest/gtest.h>

#include "foundation/compression/AdvGZips.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Redactions.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/model/inputs/InputTesting.h"

using namespace input_testing;

TEST(InputIssues, StyleAndTextFollowTheExceptionKind) {
  struct Case {
    std::exception_ptr error;
    TInputIssueStyle style;
    std::string text;
  };
  const Case cases[] = {
      {std::make_exception_ptr(EInput("Open", "gone")), TInputIssueStyle::File, "gone"},
      {std::make_exception_ptr(EAdvFile(nullptr, "/x", "no", "Open")), TInputIssueStyle::File,
       "no: '/x'"},
      {std::make_exception_ptr(EDateTime("Parse", "bad day")), TInputIssueStyle::Date,
       "(Parse): bad day"},
      {std::make_exception_ptr(ELoader("Read", "no format")), TInputIssueStyle::Format,
       "no format"},
      {std::make_exception_ptr(EConvertError("'x' is not a number")), TInputIssueStyle::Format,
       "'x' is not a number"},
      {std::make_exception_ptr(EAdvStream("Read", "cut")), TInputIssueStyle::Unknown, "cut"},
      {std::make_exception_ptr(std::runtime_error("plain")), TInputIssueStyle::Unknown, "plain"},
      {std::make_exception_ptr(EInput("Open", "ftp://ann:secret@host/x/ failed")),
       TInputIssueStyle::File, "ftp://ann:***@host/x/ failed"},
  };
  for (const Case& c : cases) {
    TInputIssues issues;
    try {
      std::rethrow_exception(c.error);
    } catch (const std::exception& e) {
      SCOPED_TRACE(e.what());
      issues.AddExceptionRange(e, 3, 9);
    }
    ASSERT_EQ(issues.Count(), 1);
    EXPECT_EQ(issues.GetInputIssue(0)->Style(), c.style);
    EXPECT_EQ(issues.GetInputIssue(0)->Message(), c.text);
  }
  EXPECT_EQ(InputIssueStyleCaption(TInputIssueStyle::Date), "Date");
}

TEST(InputIssues, RangeTotalCountsOnlyRangedIssues) {
  TInputIssues issues;
  issues.Add("a", TInputIssueStyle::Format, 10, 19);
  issues.Add("b", TInputIssueStyle::Format, -1, -1);
  issues.Add("c", TInputIssueStyle::Format, 5000000000LL, 5000000004LL);
  EXPECT_EQ(issues.GetRangeTotal(), 15);
}

TEST(InputIssues, TextIsReadThroughTheInputAndBounded) {
  const std::string log = "good\nbad line\n" + std::string(70000, 'x') + "\n";
  auto memory = MemoryOf(log);
  TTestStreamInput input;
  input.SetSource(memory.get());
  TInputIssue issue;
  std::string text = "old";
  issue.GetText(input, text);
  EXPECT_EQ(text, "");
  issue.SetRange(5, 14);
  issue.GetText(input, text);
  EXPECT_EQ(text, "bad line\n");
  issue.SetRange(14, 14 + 70001);
  issue.GetText(input, text);
  EXPECT_EQ(text.size(), static_cast<std::size_t>(kIssueLineLimit));
  issue.SetRange(static_cast<int64_t>(log.size()) - 2, 1LL << 40);
  issue.GetText(input, text);
  EXPECT_EQ(text, "x\n");
}

// A gzip stream that counts how often it starts inflating again from the
// top (every step back does).
class TCountingGZip : public TAdvGZip {
  ADV_CLASS(TCountingGZip, TAdvGZip)
  void Open() override {
    ++opened;
    inherited::Open();
  }
  int opened = 0;
};

// The lines of many issues of a gzip input, listed out of offset order,
// are read in one forward pass: the stream never starts again, while one
// issue at a time would. Each text lands at its issue's place.
TEST(InputIssues, ManyLinesOfACompressedInputAreReadInOnePass) {
  std::string log;
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (int i = 0; i < 300; ++i) {
    const std::string line = "bad line " + std::to_string(i) + "\n";
    ranges.emplace_back(static_cast<int64_t>(log.size()),
                        static_cast<int64_t>(log.size() + line.size()));
    log += line;
  }
  auto compressed = MemoryOf(samples::GzipMember(log));
  auto gzip = MakeRef<TCountingGZip>();
  gzip->SetStream(compressed.get());
  gzip->Open();
  TTestStreamInput input;
  input.SetSource(gzip.get());
  // Listed from the last line back, with one issue without a range.
  TInputIssues issues;
  for (int i = 299; i >= 0; --i) {
    issues.Add("bad", TInputIssueStyle::Format, ranges[i].first, ranges[i].second);
  }
  issues.Add("no line", TInputIssueStyle::File, -1, -1);
  std::vector<const TInputIssue*> listed;
  for (int32_t j = 0; j < issues.Count(); ++j) listed.push_back(issues.GetInputIssue(j));
  std::vector<std::string> texts;
  gzip->opened = 0;
  TInputIssue::GetTexts(input, listed, texts);
  EXPECT_EQ(gzip->opened, 0);
  ASSERT_EQ(texts.size(), 301u);
  EXPECT_EQ(texts[0], "bad line 299\n");
  EXPECT_EQ(texts[299], "bad line 0\n");
  EXPECT_EQ(texts[300], "");
  // One at a time, in list order, starts again for nearly every issue.
  std::string one;
  for (int j = 0; j < 10; ++j) issues.GetInputIssue(j)->GetText(input, one);
  EXPECT_GE(gzip->opened, 9);
}

TEST(InputIssues, RedactionLeavesPlainTextAlone) {
  EXPECT_EQ(RedactSecrets("ftp://host/logs/ and ftp://u:p@h/ and ftp://u@h/"),
            "ftp://host/logs/ and ftp://u:***@h/ and ftp://u@h/");
  EXPECT_EQ(RedactSecrets("no location"), "no location");
}
