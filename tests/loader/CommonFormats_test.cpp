#include "loader/CommonFormats.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/streams/AdvFiles.h"
#include "loader/DateParsers.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

// Blank-separated, "-" for empty values, year-first dates; the header names
// are the attribute names.
class TPlainW3CFormat : public TCommonFormat {
  ADV_CLASS(TPlainW3CFormat, TCommonFormat)
  TPlainW3CFormat() {
    SetSeparator(" ");
    SetEmptyValue("-");
    DateParser().SetIndices("Y-M-D");
  }
};

// A product's own header names, and its own software only.
class TProductFormat : public TPlainW3CFormat {
  ADV_CLASS(TProductFormat, TPlainW3CFormat)
  void GetHeaderNames(THeaderNames& names) override {
    names = {};
    names[static_cast<int>(TIndexAttribute::Date)] = "date";
    names[static_cast<int>(TIndexAttribute::Time)] = "time";
    names[static_cast<int>(TIndexAttribute::User)] = "cs-username";
    names[static_cast<int>(TIndexAttribute::Site)] = "cs-host";
  }
  bool CheckSoftware(std::string_view line) override { return line.find("Product") != line.npos; }
};

class CommonFormats : public dates_testing::TPinnedDates {
 protected:
  static void SetUpTestSuite() { frame_testing::RegisterClasses(); }

  Texts Read(TCommonFormat& format, const std::string& log) {
    input_ = frame_testing::InputOf(log);
    return index_testing::Import(format, *input_);
  }

  TRef<input_testing::TTestStreamInput> input_;
};

constexpr const char* kTwoMappings =
    "#Software: Product 1.0\r\n"
    "#Version: 1.0\r\n"
    "#Date: 2008-01-14 09:00:00\r\n"
    "#Fields: Date time USER Site Resource\r\n"
    "2008-01-14 10:00:01 fred a.com /one\r\n"
    "#Remark: restarted\r\n"
    "#Fields: Time Site User Resource\r\n"
    "11:00:00 b.com jim /two\r\n";

TEST_F(CommonFormats, FieldsLinesMapTheColumnsFromThereOn) {
  auto format = MakeRef<TPlainW3CFormat>();
  EXPECT_EQ(Read(*format, kTwoMappings),
            (Texts{"2008-01-14 10:00:01.000 fred a.com /one - <Unspecified> 0 0 0 10",
                   // No date column: the date of the "#Date:" line.
                   "2008-01-14 11:00:00.000 jim b.com /two - <Unspecified> 0 0 0 10"}));
  EXPECT_EQ(index_testing::IssuesOf(*input_), Texts{"Unknown header field"});
  EXPECT_EQ(format->FileDate(), " 2008-01-14 09:00:00");
  EXPECT_EQ(format->GetIndex(TIndexAttribute::Date), -1);
  EXPECT_EQ(format->GetIndex(TIndexAttribute::User), 2);
  EXPECT_EQ(format->HighestIndex(), 3);
}

TEST_F(CommonFormats, TheFileDateGivesTheTimeWithoutATimeColumn) {
  auto format = MakeRef<TPlainW3CFormat>();
  format->SetTimeOffset(1.0 / 24);
  EXPECT_EQ(Read(*format, "#Date: 2008-01-14 09:30:00\n#Fields: User Site\nfred a.com\n"),
            Texts{"2008-01-14 10:30:00.000 fred a.com - - <Unspecified> 0 0 0 10"});
}

TEST_F(CommonFormats, AProductsNamesAndChecksApply) {
  auto format = MakeRef<TProductFormat>();
  // Of two fields of one name the later is mapped.
  EXPECT_EQ(Read(*format,
                 "#Software: Other 2.0\n"
                 "#Fields: date time cs-username cs-username cs-host\n"
                 "2008-01-14 10:00:01 x fred a.com\n"),
            Texts{"2008-01-14 10:00:01.000 fred a.com - - <Unspecified> 0 0 0 10"});
  EXPECT_EQ(index_testing::IssuesOf(*input_),
            (Texts{"Software is not correct", "Unknown header field"}));
  EXPECT_EQ(format->GetIndex(TIndexAttribute::Resource), -1);

  EXPECT_TRUE(TCommonFormat::Recognise("#Software"));
  EXPECT_FALSE(TCommonFormat::Recognise("2008-01-14 #"));
  EXPECT_FALSE(TCommonFormat::Recognise(""));
}

TEST_F(CommonFormats, StoreTheFileDateAndCommentMarkerAfterTheTable) {
  auto format = MakeRef<TPlainW3CFormat>();
  format->SetFileDate(" 2008-01-14");
  format->SetCommentMarker(";");
  format->SetIndex(TIndexAttribute::Site, 4);
  const index_testing::Texts keys = index_testing::KeysOf(*format);
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(Texts(keys.end() - 3, keys.end()), (Texts{"HTTPMethod", "Date", "Comment"}));
  auto back = input_testing::RoundTrip(*format);
  EXPECT_EQ(back->FileDate(), " 2008-01-14");
  EXPECT_EQ(back->CommentMarker(), ";");
  EXPECT_EQ(back->GetIndex(TIndexAttribute::Site), 4);
  auto copy = MakeRef<TPlainW3CFormat>();
  copy->Assign(format.get());
  EXPECT_EQ(copy->FileDate(), " 2008-01-14");
  EXPECT_EQ(copy->CommentMarker(), ";");
}

// A log restarted mid-file, imported in two runs on a file that grows.
class CommonFormatsResumed : public CommonFormats {
 protected:
  void Write(const std::string& text, bool append) {
    std::ofstream(path_, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << text;
  }
  Texts Run(TCommonFormat& format, int limit = 1 << 30) {
    auto file = TAdvFile::CreateOpen(path_, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
    input_->SetSource(file.get());
    return index_testing::Import(format, *input_, limit);
  }

  support_testing::TTempFolder folder_;
  std::string path_ = folder_ / "w3c.log";
};

// In UTF-8, and in UTF-16 with a mark, whose resumed reading keeps the
// encoding found at the start.
TEST_F(CommonFormatsResumed, GoesOnWithTheLastMappingBeforeTheResumePoint) {
  for (const bool utf16 : {false, true}) {
    SCOPED_TRACE(utf16 ? "UTF-16" : "UTF-8");
    const auto encoded = [utf16](std::string_view text) {
      return utf16 ? frame_testing::Utf16(text) : std::string(text);
    };
    Write((utf16 ? "\xFF\xFE" : "") + encoded("#Fields: Date Time User Site\n"
                                              "2008-01-14 10:00:00 fred a.com\n"
                                              "#Date: 2008-02-01 00:00:00\n"
                                              "#Fields: Time Site User\n"
                                              "10:00:01 b.com jim\n"),
          false);
    input_ = MakeRef<input_testing::TTestStreamInput>();
    input_->SetName(path_);
    EXPECT_EQ(Run(*MakeRef<TPlainW3CFormat>()),
              (Texts{"2008-01-14 10:00:00.000 fred a.com - - <Unspecified> 0 0 0 10",
                     "2008-02-01 10:00:01.000 jim b.com - - <Unspecified> 0 0 0 10"}));

    // The next import, by a format as stored after the first (its mapping is
    // re-read from the header at the top), reads only the appended lines.
    Write(encoded("10:00:02 c.com ann\n#Fields: Date Time Site User\n"
                  "2008-03-01 08:00:00 d.com bob\n"),
          true);
    auto format = MakeRef<TPlainW3CFormat>();
    EXPECT_EQ(Run(*format, 1),
              Texts{"2008-02-01 10:00:02.000 ann c.com - - <Unspecified> 0 0 0 10"});
    EXPECT_EQ(Run(*format), Texts{"2008-03-01 08:00:00.000 bob d.com - - <Unspecified> 0 0 0 10"});
    EXPECT_EQ(index_testing::IssuesOf(*input_), Texts{});

    // A restart reads the whole log again, from the header's mapping on.
    auto file = TAdvFile::CreateOpen(path_, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
    input_->SetSource(file.get());
    input_->Open();
    format->SetInput(input_.get());
    format->Open();
    format->Reset();
    auto hit = MakeRef<THit>();
    Texts all;
    while (format->More()) {
      if (format->ReadHit(*hit)) all.push_back(index_testing::Describe(*hit));
    }
    format->Close();
    EXPECT_EQ(all, (Texts{"2008-01-14 10:00:00.000 fred a.com - - <Unspecified> 0 0 0 10",
                          "2008-02-01 10:00:01.000 jim b.com - - <Unspecified> 0 0 0 10",
                          "2008-02-01 10:00:02.000 ann c.com - - <Unspecified> 0 0 0 10",
                          "2008-03-01 08:00:00.000 bob d.com - - <Unspecified> 0 0 0 10"}));
  }
}

}  // namespace
