// The Checkpoint loader as made and stored ("LoadIPAsText" after the custom
// base loader's keys), what a copy and the preparation of a format carry,
// the export format's stored columns, and an export resumed by an input
// that does not know its column line. What the formats read is tested from
// the golden folders (data/checkpoint).

#include "loader/formats/CheckpointLoaders.h"

#include <string>

#include <gtest/gtest.h>

#include "loader/DateParsers.h"
#include "loader/formats/CheckpointFormats.h"
#include "model/inputs/StreamInputs.h"
#include "tests/TestData.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

class CheckpointLoaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Every case as any of them alone: the pinned zone, locale and clock,
    // and the library's classes, which a stored format names.
    golden::PinEnvironment();
    frame_testing::RegisterClasses();
    // The loader stores its date parser.
    RegisterDateParserClasses(Factory());
    Factory().Register(&TCheckpointLoader::ClassInfo());
    Factory().Register(&TCheckpointFormat::ClassInfo());
  }
};

TEST_F(CheckpointLoaders, MadeWithItsTextsFormatsAndDateOrder) {
  golden::PinEnvironment();
  auto loader = MakeRef<TCheckpointLoader>();
  golden::ExpectLoaderTexts(
      *loader, {"Checkpoint", "Checkpoint Firewall-1, Checkpoint Firewall NG",
                "Checkpoint Custom, Checkpoint with syslog, Checkpoint Standard", "", "D/M/Y"});
  EXPECT_TRUE(loader->LoadIPAsText());
}

TEST_F(CheckpointLoaders, StoresLoadIPAsTextAfterTheCustomLoadersKeys) {
  auto loader = MakeRef<TCheckpointLoader>();
  loader->SetTimezone("+01:00");
  loader->SetIndex(TIndexAttribute::Date, 0);
  loader->SetIndex(TIndexAttribute::Time, 1);
  loader->SetIndex(TIndexAttribute::User, 2);
  loader->SetIndex(TIndexAttribute::HTTPMethod, 0x01020304);
  loader->SetSeparator("\t");
  loader->SetLoadIPAsText(false);
  EXPECT_EQ(index_testing::KeysOf(*loader), (Texts{"Timezone", "Hash", "Default", "DateFormat",
                                                   "Indices", "Separator", "LoadIPAsText"}));
  auto saved = input_testing::Saved(*loader);
  const std::string bytes(reinterpret_cast<const char*>(saved->GetData()),
                          static_cast<std::size_t>(saved->GetSize()));
  // The custom loader's stored form under this class's name, then the flag
  // (type byte 1, value 0).
  EXPECT_EQ(bytes, GoldenBytes("loader/data/CheckpointLoader.tagged", bytes));

  auto back = input_testing::RoundTrip(*loader);
  EXPECT_FALSE(back->LoadIPAsText());
  EXPECT_EQ(back->Separator(), "\t");
  EXPECT_EQ(back->GetIndex(TIndexAttribute::User), 2);
  back->SetLoadIPAsText(true);
  EXPECT_TRUE(input_testing::RoundTrip(*back)->LoadIPAsText());
}

TEST_F(CheckpointLoaders, ACopyAndAPreparedExportTakeTheFlag) {
  auto loader = MakeRef<TCheckpointLoader>();
  loader->SetLoadIPAsText(false);
  auto copy = MakeRef<TCheckpointLoader>();
  copy->Assign(loader.get());
  EXPECT_FALSE(copy->LoadIPAsText());

  auto format = MakeRef<TCheckpointFormat>();
  ASSERT_TRUE(format->LoadIPAsText());
  copy->PrepareFormat(*format);
  EXPECT_FALSE(format->LoadIPAsText());
  // The export keeps its own separator: the loader's is the custom format's.
  EXPECT_EQ(format->Separator(), ";");
  auto format_copy = MakeRef<TCheckpointFormat>();
  format_copy->Assign(format.get());
  EXPECT_FALSE(format_copy->LoadIPAsText());
}

TEST_F(CheckpointLoaders, TheExportStoresItsColumnsAfterTheCommonFormatsKeys) {
  auto loader = MakeRef<TCheckpointLoader>();
  auto format = MakeRef<TCheckpointFormat>();
  auto input = frame_testing::InputOf(
      "num;date;time;agent;i/f_dir;orig_from;orig_to;action\n"
      "1;15Jun2026;10:00:00;mail dequeuer;inbound;a@x;b@y;accept\n");
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1);
  const Texts keys = index_testing::KeysOf(*format);
  ASSERT_GE(keys.size(), 6u);
  EXPECT_EQ(Texts(keys.end() - 6, keys.end()),
            (Texts{"Date", "Comment", "Agent", "Direction", "Sender", "Recipient"}));
  auto back = input_testing::RoundTrip(*format);
  EXPECT_EQ(back->AgentIndex(), 3);
  EXPECT_EQ(back->DirectionIndex(), 4);
  EXPECT_EQ(back->SenderIndex(), 5);
  EXPECT_EQ(back->RecipientIndex(), 6);
  auto copy = MakeRef<TCheckpointFormat>();
  copy->Assign(format.get());
  EXPECT_EQ(copy->RecipientIndex(), 6);
}

// An input that never kept the export's column line (stored before it was
// kept) reads the log once up to the resume point for the last "num" line,
// and keeps it from then on.
TEST_F(CheckpointLoaders, AResumedExportFindsItsLastColumnLine) {
  golden::PinEnvironment();
  const std::string head =
      "num;date;time;action;src;dst;service;bytes;user;agent;orig_from;orig_to\n"
      "1;15Jun2026;10:00:00;accept;10.0.0.1;192.0.2.1;http;1;-;-;-;-\n"
      "num;date;time;action;src;dst;service;bytes\n"
      "2;15Jun2026;10:00:01;accept;10.0.0.2;192.0.2.2;http;2\n";
  const std::string tail = "3;15Jun2026;10:00:02;accept;10.0.0.3;192.0.2.3;http;3\n";
  auto loader = MakeRef<TCheckpointLoader>();
  auto input = frame_testing::InputOf(head + tail);
  input->Open();
  input->SetIndex(static_cast<int64_t>(head.size()));
  input->ForgetResumeHeaders();
  input->Close();
  auto format = MakeRef<TCheckpointFormat>();
  // Read by the first column line, the last line (8 fields) would be too
  // short for its 12 columns.
  EXPECT_EQ(frame_testing::ReadAllHits(*loader, *format, *input), 1);
  EXPECT_TRUE(input->ResumeHeadersKnown());
  EXPECT_EQ(input->ResumeFields(), "num;date;time;action;src;dst;service;bytes");
}

}  // namespace
