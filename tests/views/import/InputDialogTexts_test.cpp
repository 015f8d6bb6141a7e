#include "views/import/InputDialogTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(InputDialogTexts, IssuesLineAgreesInNumber) {
  EXPECT_EQ(InputIssuesText(0), "No issues have been found.");
  EXPECT_EQ(InputIssuesText(1), "1 log file issue was found.");
  EXPECT_EQ(InputIssuesText(3), "3 log file issues were found.");
}

TEST(InputDialogTexts, CountsDatesAndCaptions) {
  EXPECT_EQ(ContainsText(0, "file"), "0 files");
  EXPECT_EQ(ContainsText(1, "file"), "1 file");
  EXPECT_EQ(ContainsText(12, "table"), "12 tables");
  EXPECT_EQ(InputDateText(0, "Unknown"), "Unknown");
  EXPECT_EQ(InputDateText(-1, "Never"), "Never");
  EXPECT_EQ(InputDateText(45658.5 + 1.0 / 86400, "Never"), "Wednesday, 1 January 2025, 12:00:01");
  EXPECT_EQ(SqlServerCaption("MySQL Server"), "MySQL Server Properties");
}

TEST(InputDialogTexts, ATimeoutThatIsNoNumberTakesTheFallback) {
  struct TCase {
    const char* text;
    int32_t fallback;
    int32_t expected;
  };
  const TCase cases[] = {{"30", 60, 30}, {"abc", 60, 60}, {"", 45, 45}, {"12s", 60, 60}};
  for (const TCase& c : cases) EXPECT_EQ(TimeoutFromText(c.text, c.fallback), c.expected) << c.text;
}

}  // namespace
