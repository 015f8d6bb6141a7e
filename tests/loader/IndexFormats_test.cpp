/*
 * Tests a format driven by a table that maps each attribute of a hit to a field index, with -1 for
 * an unmapped one. Most tests set up such a table, import a short log through it and compare each
 * hit, written as one line of text, and the issues raised on the input. The highest mapped index
 * decides how many fields a line must have, so lines that are too short are refused with an issue.
 * The others check the stored names of the table and its handling without an import.
 */
#include "loader/IndexFormats.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "foundation/support/AdvConversions.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

// Tab-separated, "-" for empty values; the columns are set per test.
class TTableFormat : public TIndexFormat {
  ADV_CLASS(TTableFormat, TIndexFormat)
  TTableFormat() {
    SetSeparator("\t");
    SetEmptyValue("-");
    SetKeepEmpty(true);
  }
};

// The fixture keeps the last input alive after an import, because the issues are read from the
// input and not from the format.
class IndexFormats : public dates_testing::TPinnedDates {
 protected:
  static void SetUpTestSuite() { frame_testing::RegisterClasses(); }

  // Date, Time, User, User IP, Site, Site Port, Resource, Protocol,
  // StatusCode, HTTPMethod, SourceSize in fields 0 to 10.
  TRef<TTableFormat> WebTable() {
    auto format = MakeRef<TTableFormat>();
    const TIndexAttribute columns[] = {
        TIndexAttribute::Date,       TIndexAttribute::Time,      TIndexAttribute::User,
        TIndexAttribute::UserIP,     TIndexAttribute::Site,      TIndexAttribute::SitePort,
        TIndexAttribute::Resource,   TIndexAttribute::Protocol,  TIndexAttribute::StatusCode,
        TIndexAttribute::HTTPMethod, TIndexAttribute::SourceSize};
    // An attribute's place in the array is its field index, so Date is 0 and SourceSize is 10. The
    // order must follow the columns of the test lines.
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(columns)); ++i) {
      format->SetIndex(columns[i], i);
    }
    return format;
  }

  // Each call replaces the input, so IssuesOf(*input_) reports the latest log only.
  Texts Read(TIndexFormat& format, const std::string& log) {
    input_ = frame_testing::InputOf(log);
    return index_testing::Import(format, *input_);
  }

  TRef<input_testing::TTestStreamInput> input_;
};

TEST_F(IndexFormats, AttributesAreStoredUnderTheirNamesInTableOrder) {
  const char* names[] = {
      "Date",     "Time",      "User",       "User IP",   "User Port",  "Site",
      "Site IP",  "Site Port", "Resource",   "Query",     "SourceSize", "DestinationSize",
      "Duration", "Status",    "Cached",     "Protocol",  "Action",     "Profile",
      "Agent",    "Referer",   "StatusCode", "HTTPMethod"};
  // Must hold before the loop below, which indexes the names by attribute number.
  ASSERT_EQ(std::size(names), static_cast<size_t>(kIndexAttributeCount));
  auto format = MakeRef<TTableFormat>();
  for (int32_t i = 0; i < kIndexAttributeCount; ++i) {
    EXPECT_EQ(IndexAttributeName(i), names[i]);
    // Uses 30 and up so that an index is never equal to the attribute's own number, and leaves
    // attribute 14, Cached, unmapped so that -1 goes through storing and copying too.
    format->SetIndex(static_cast<TIndexAttribute>(i), i == 14 ? -1 : 30 + i);
  }
  EXPECT_EQ(IndexAttributeName(22), "");

  const Texts keys = index_testing::KeysOf(*format);
  const auto date_format = std::find(keys.begin(), keys.end(), "Date Format");
  ASSERT_NE(date_format, keys.end());
  // The keys after "Date Format" are the attribute names in table order, with the unmapped one
  // included. Renaming or reordering attributes changes what is stored.
  EXPECT_EQ(Texts(date_format + 1, keys.end()), Texts(std::begin(names), std::end(names)));
  auto back = input_testing::RoundTrip(*format);
  EXPECT_EQ(back->Indices(), format->Indices());
  auto copy = MakeRef<TTableFormat>();
  copy->Assign(format.get());
  EXPECT_EQ(copy->Indices(), format->Indices());
}

TEST_F(IndexFormats, ReadsEachLineThroughTheTable) {
  // Each expected text gives date, user, site, resource, query, method, code, bytes in, bytes out
  // and protocol, with "~" for an empty part. In the first row the tail "226 99 0 3" is code 226,
  // 99 bytes in, none out and protocol 3 for ftp. In the last row neither scheme nor port gives a
  // protocol, which leaves 10, and "abc" and "12x" both read as 0.
  const struct {
    const char* line;
    const char* hit;
  } cases[] = {
      {"1/14/2008\t12:30:05\tfred\t10.0.0.1\tsite.com\t-\t/a\tftp\t226\tRETR\t99",
       "2008-01-14 12:30:05.000 fred site.com /a ~ RETR 226 99 0 3"},
      // Anonymous names in any case read as absent: the address stands in.
      {"1/14/2008\t12:30:05\tANONYMOUS\t10.0.0.1\tsite.com\t-\t/a\tftp\t226\t-\t0",
       "2008-01-14 12:30:05.000 10.0.0.1 site.com /a ~ <Unspecified> 226 0 0 3"},
      {"1/14/2008\t12:30:05\tAnonimo\t-\tsite.com\t-\t/a\tftp\t226\t\t0",
       "2008-01-14 12:30:05.000 <Unspecified> site.com /a ~ <Unspecified> 226 0 0 3"},
      {"1/14/2008\t12:30:05\tanonymously\t-\tsite.com\t-\t/a\tftp\t226\tGET\t0",
       "2008-01-14 12:30:05.000 anonymously site.com /a ~ GET 226 0 0 3"},
      // No protocol: the resource's scheme, then the site port.
      {"1/14/2008\t00:00:01\tfred\t-\t-\t-\thttp://www.x.com/p?q=1\t-\t404\tGET\t5",
       "2008-01-14 00:00:01.000 fred www.x.com /p q=1 GET 404 5 0 0"},
      {"1/14/2008\t00:00:01\tfred\t-\tmail.x.com\t25\t-\t-\t250\t-\t5",
       "2008-01-14 00:00:01.000 fred mail.x.com ~ ~ <Unspecified> 250 5 0 1"},
      {"1/14/2008\t00:00:01\tfred\t-\tx.com\t-\t/r\t-\tabc\t-\t12x",
       "2008-01-14 00:00:01.000 fred x.com /r ~ <Unspecified> 0 0 0 10"},
  };
  auto format = WebTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The rows have no line end, so this also shows that a last line without one is read.
    EXPECT_EQ(Read(*format, c.line), Texts{c.hit});
    EXPECT_EQ(index_testing::IssuesOf(*input_), Texts{});
  }
}

TEST_F(IndexFormats, RefusesLinesTheTableDoesNotFit) {
  auto unmapped = MakeRef<TTableFormat>();
  // Each of the two lines raises its own issue; the message is not limited to once per import.
  EXPECT_EQ(Read(*unmapped, "a\tb\nc\n"), Texts{});
  EXPECT_EQ(index_testing::IssuesOf(*input_),
            (Texts{"This is an invalid format as none of the indices are prepared.",
                   "This is an invalid format as none of the indices are prepared."}));

  auto format = WebTable();
  // The highest index in this table is 10, so a line needs at least 11 fields and one with 3 is
  // refused before a hit is made.
  EXPECT_EQ(Read(*format, "1/14/2008\t12:30:05\tfred\n"), Texts{});
  EXPECT_EQ(index_testing::IssuesOf(*input_),
            Texts{"Found only 3 fields, was expecting more than 10"});
  EXPECT_EQ(input_->Issues()->GetInputIssue(0)->Style(), TInputIssueStyle::Format);
}

// A product whose numbers never begin with a letter.
class TStrictTableFormat : public TTableFormat {
  // Overrides the number conversion that the status code goes through, so that a test can make it
  // throw for a text starting with "x".
  ADV_CLASS(TStrictTableFormat, TTableFormat)
  int32_t ParseIntDef(std::string_view text, int32_t default_value) override {
    if (text.starts_with('x')) throw EConvertError("not a number");
    return TTableFormat::ParseIntDef(text, default_value);
  }
};

TEST_F(IndexFormats, AStatusCodeThatFailsToConvertWarnsAndReadsZero) {
  auto format = MakeRef<TStrictTableFormat>();
  format->SetIndex(TIndexAttribute::Date, 0);
  format->SetIndex(TIndexAttribute::Time, 1);
  format->SetIndex(TIndexAttribute::StatusCode, 2);
  // The import loop would turn an escaping exception into an issue without a hit. Here the hit
  // still comes out, with code 0, so the format has to catch the failed conversion itself.
  EXPECT_EQ(
      Read(*format, "1/14/2008\t10:00:00\tx1\n"),
      Texts{"2008-01-14 10:00:00.000 <Unspecified> <Unspecified> ~ ~ <Unspecified> 0 0 0 10"});
  EXPECT_EQ(index_testing::IssuesOf(*input_), Texts{"Invalid status code (x1)"});
}

TEST_F(IndexFormats, FindsTheLastFieldOfATextAndRaisesTheHighestIndex) {
  auto format = MakeRef<TTableFormat>();
  format->SetIndex(TIndexAttribute::User, 1);
  format->ComputeHighestIndex();
  EXPECT_EQ(format->HighestIndex(), 1);
  // Split is called directly, without an input, since only the fields are needed. They are
  // "agent", "x", "AGENT" and "y" at 0 to 3.
  format->Split("agent\tx\tAGENT\ty");
  // Compares without regard to case and answers the last match, 2 rather than 0. Finding it raises
  // the highest index from 1 to 2, while finding "x" at 1 afterwards does not lower it.
  EXPECT_EQ(format->IndexOfFieldText("Agent"), 2);
  EXPECT_EQ(format->HighestIndex(), 2);
  EXPECT_EQ(format->IndexOfFieldText("x"), 1);
  EXPECT_EQ(format->HighestIndex(), 2);
  EXPECT_EQ(format->IndexOfFieldText("z"), -1);
  // Unmapped attributes read the empty-value marker; a field the line did
  // not write reads empty.
  EXPECT_EQ(format->GetField(TIndexAttribute::Site), "-");
  // Index 7 lies beyond the four fields that were split, so the attribute is mapped but has no
  // text until SetField writes one.
  format->SetIndex(TIndexAttribute::Site, 7);
  EXPECT_EQ(format->GetField(TIndexAttribute::Site), "");
  format->SetField(TIndexAttribute::Site, "written");
  EXPECT_EQ(format->Field(7), "written");
  format->ClearIndices();
  format->ComputeHighestIndex();
  // With nothing mapped the highest index is -1, the same value that marks a single unmapped
  // attribute.
  EXPECT_EQ(format->HighestIndex(), -1);
  EXPECT_EQ(format->Indices(), UnmappedIndices());
}

}  // namespace
