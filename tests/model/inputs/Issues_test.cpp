#include "model/inputs/Issues.h"

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Redactions.h"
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

TEST(InputIssues, RedactionLeavesPlainTextAlone) {
  EXPECT_EQ(RedactSecrets("ftp://host/logs/ and ftp://u:p@h/ and ftp://u@h/"),
            "ftp://host/logs/ and ftp://u:***@h/ and ftp://u@h/");
  EXPECT_EQ(RedactSecrets("no location"), "no location");
}
