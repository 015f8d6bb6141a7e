#include "loader/CommonFormats.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/AdvTextAdapters.h"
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
            (Texts{"2008-01-14 10:00:01.000 fred a.com /one ~ <Unspecified> 0 0 0 10",
                   // No date column: the date of the "#Date:" line.
                   "2008-01-14 11:00:00.000 jim b.com /two ~ <Unspecified> 0 0 0 10"}));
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
            Texts{"2008-01-14 10:30:00.000 fred a.com ~ ~ <Unspecified> 0 0 0 10"});
}

TEST_F(CommonFormats, AProductsNamesAndChecksApply) {
  auto format = MakeRef<TProductFormat>();
  // Of two fields of one name the later is mapped.
  EXPECT_EQ(Read(*format,
                 "#Software: Other 2.0\n"
                 "#Fields: date time cs-username cs-username cs-host\n"
                 "2008-01-14 10:00:01 x fred a.com\n"),
            Texts{"2008-01-14 10:00:01.000 fred a.com ~ ~ <Unspecified> 0 0 0 10"});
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

// Counts the bytes read through it from the stream beneath.
class TReadCountingStream : public TAdvAccessStreamAdapter {
  ADV_CLASS(TReadCountingStream, TAdvAccessStreamAdapter)
  void Read(void* buffer, int32_t count) override {
    inherited::Read(buffer, count);
    bytes_read += count;
  }
  int64_t bytes_read = 0;
};

// A log restarted mid-file, imported in two runs on a file that grows.
class CommonFormatsResumed : public CommonFormats {
 protected:
  void Write(const std::string& text, bool append) {
    std::ofstream(path_, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << text;
  }
  // The import's hits; `bytes_read` := the bytes it read from the file.
  Texts Run(TCommonFormat& format, int limit = 1 << 30, int64_t* bytes_read = nullptr) {
    auto file = TAdvFile::CreateOpen(path_, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
    auto counting = MakeRef<TReadCountingStream>();
    counting->SetStream(file.get());
    input_->SetSource(counting.get());
    Texts hits = index_testing::Import(format, *input_, limit);
    if (bytes_read) *bytes_read = counting->bytes_read;
    return hits;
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
              (Texts{"2008-01-14 10:00:00.000 fred a.com ~ ~ <Unspecified> 0 0 0 10",
                     "2008-02-01 10:00:01.000 jim b.com ~ ~ <Unspecified> 0 0 0 10"}));

    // The next import, by a format as stored after the first (its mapping is
    // re-read from the header at the top), reads only the appended lines.
    Write(encoded("10:00:02 c.com ann\n#Fields: Date Time Site User\n"
                  "2008-03-01 08:00:00 d.com bob\n"),
          true);
    auto format = MakeRef<TPlainW3CFormat>();
    EXPECT_EQ(Run(*format, 1),
              Texts{"2008-02-01 10:00:02.000 ann c.com ~ ~ <Unspecified> 0 0 0 10"});
    EXPECT_EQ(Run(*format), Texts{"2008-03-01 08:00:00.000 bob d.com ~ ~ <Unspecified> 0 0 0 10"});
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
    EXPECT_EQ(all, (Texts{"2008-01-14 10:00:00.000 fred a.com ~ ~ <Unspecified> 0 0 0 10",
                          "2008-02-01 10:00:01.000 jim b.com ~ ~ <Unspecified> 0 0 0 10",
                          "2008-02-01 10:00:02.000 ann c.com ~ ~ <Unspecified> 0 0 0 10",
                          "2008-03-01 08:00:00.000 bob d.com ~ ~ <Unspecified> 0 0 0 10"}));
  }
}

// A long log resumed by an input as stored after its first import reads
// the new lines and the first block it takes the encoding from, not the log
// again from its header; an input stored before it kept the headers reads
// the log again. Both give the hits a fresh import of the whole log gives.
TEST_F(CommonFormatsResumed, ReadsOnlyTheNewBytesWithTheHeadersTheInputKept) {
  std::string log = "#Software: Product 1.0\n#Fields: Date Time User Site\n";
  for (int i = 0; i < 12000; ++i) log += "2008-01-14 10:00:00 fred a" + std::to_string(i) + ".com\n";
  log += "#Date: 2008-02-01 00:00:00\n#Fields: Time Site User\n";
  for (int i = 0; i < 12000; ++i) log += "10:00:01 b" + std::to_string(i) + ".com jim\n";
  const std::string appended =
      "10:00:02 c.com ann\n#Date: 2008-02-02 00:00:00\n10:00:03 d.com ann\n"
      "#Fields: Date Time Site User\n2008-03-01 08:00:00 e.com bob\n";
  constexpr int64_t kBlock = TAdvTextAdapter::kBlockSize;
  ASSERT_GT(log.size(), 10u * kBlock);

  Write(log + appended, false);
  input_ = MakeRef<input_testing::TTestStreamInput>();
  input_->SetName(path_);
  const Texts whole = Run(*MakeRef<TPlainW3CFormat>());
  ASSERT_EQ(whole.size(), 24003u);

  Write(log, false);
  input_ = MakeRef<input_testing::TTestStreamInput>();
  input_->SetName(path_);
  const Texts first = Run(*MakeRef<TPlainW3CFormat>());
  EXPECT_TRUE(input_->ResumeHeadersKnown());
  EXPECT_EQ(input_->ResumeFields(), "#Fields: Time Site User");
  EXPECT_EQ(input_->ResumeDate(), "#Date: 2008-02-01 00:00:00");
  Write(appended, true);
  const auto stored = input_testing::RoundTrip(*input_);

  for (const bool kept : {true, false}) {
    SCOPED_TRACE(kept ? "headers kept" : "stored before headers were kept");
    input_ = input_testing::RoundTrip(*stored);
    ASSERT_TRUE(input_->ResumeHeadersKnown());
    if (!kept) input_->ForgetResumeHeaders();
    int64_t bytes_read = 0;
    Texts resumed = first;
    const Texts rest = Run(*MakeRef<TPlainW3CFormat>(), 1 << 30, &bytes_read);
    resumed.insert(resumed.end(), rest.begin(), rest.end());
    EXPECT_EQ(resumed, whole);
    EXPECT_EQ(index_testing::IssuesOf(*input_), Texts{});
    if (kept) {
      // The first block twice (the header, the encoding), then the new bytes.
      EXPECT_LE(bytes_read, static_cast<int64_t>(appended.size()) + 2 * kBlock);
    } else {
      EXPECT_GE(bytes_read, static_cast<int64_t>(log.size()));
    }
    EXPECT_TRUE(input_->ResumeHeadersKnown());
    EXPECT_EQ(input_->ResumeFields(), "#Fields: Date Time Site User");
    EXPECT_EQ(input_->ResumeDate(), "#Date: 2008-02-02 00:00:00");
  }
}

// Only the inputs that know their resume headers store them: every other
// input keeps the form it had. A log moved to its end unread, or read again
// from its start, does not know them.
TEST(StreamInputResumeHeaders, AreStoredOnlyWhileKnownAndForgottenWhenIndexJumps) {
  frame_testing::RegisterClasses();
  const auto saved = [](TStreamInput& input) {
    auto memory = input_testing::Saved(input);
    return std::string(reinterpret_cast<const char*>(memory->GetData()),
                       static_cast<std::size_t>(memory->GetSize()));
  };
  auto input = frame_testing::InputOf("#Fields: Date\n");
  const std::string plain = saved(*input);
  input->SetResumeHeaders("#Fields: Time", "");
  auto back = input_testing::RoundTrip(*input);
  EXPECT_TRUE(back->ResumeHeadersKnown());
  EXPECT_EQ(back->ResumeFields(), "#Fields: Time");
  EXPECT_EQ(back->ResumeDate(), "");
  input->ForgetResumeHeaders();
  EXPECT_EQ(saved(*input), plain);
  EXPECT_FALSE(input_testing::RoundTrip(*input)->ResumeHeadersKnown());

  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "Commit" : "Reset");
    input->SetResumeHeaders("#Fields: Time", "#Date: 2008-01-01");
    if (commit) input->Commit();
    else input->Reset();
    EXPECT_FALSE(input->ResumeHeadersKnown());
    EXPECT_EQ(input->ResumeFields(), "");
  }
}

}  // namespace
