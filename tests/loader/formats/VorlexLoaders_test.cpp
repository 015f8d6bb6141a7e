// The Vorlex loader as made and stored, what it hands its formats, and the
// Brightel log's captured content read from the companion file beside the
// log in a folder or a zip archive. What the formats read line by line is
// tested from the golden folders (data/vorlex).

#include "loader/formats/VorlexLoaders.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/streams/AdvStreams.h"
#include "loader/formats/VorlexBrightelFormats.h"
#include "loader/formats/VorlexCoursemeterFormats.h"
#include "model/hits/Hits.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Issues.h"
#include "model/inputs/StreamInputs.h"
#include "model/inputs/ZipContainers.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/ZipTesting.h"
#include "tests/loader/FrameTesting.h"
#include "tests/loader/IndexTesting.h"
#include "tests/loader/formats/GoldenCases.h"
#include "tests/model/inputs/InputTesting.h"

namespace {

using index_testing::Texts;

class VorlexLoaders : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    frame_testing::RegisterClasses();
    Factory().Register(&TVorlexLoader::ClassInfo());
  }
};

TEST_F(VorlexLoaders, MadeWithItsTextsFormatsZoneAndDateOrder) {
  golden::PinEnvironment();
  auto loader = MakeRef<TVorlexLoader>();
  golden::ExpectLoaderTexts(
      *loader,
      {"Vorlex", "Coursemeter, Q-Lyn, Pelgra, Brightel v3.1, Brightel v3.2",
       "Brightel 3.2, Brightel 3.1, Vorlex Q-Lyn, Coursemeter, Vorlex Pelgra", "+00:00", "Y/M/D"});
  EXPECT_FALSE(loader->IsContent());
  EXPECT_EQ(loader->Inputs().Count(), 0);
}

TEST_F(VorlexLoaders, StoresTheContentFlagAndInterfacesAfterTheCustomLoadersKeys) {
  auto loader = MakeRef<TVorlexLoader>();
  loader->SetIsContent(true);
  loader->Inputs().Add("eth1");
  loader->Inputs().Add("ppp0");
  EXPECT_EQ(index_testing::KeysOf(*loader), (Texts{"Timezone", "Hash", "Default", "DateFormat",
                                                   "Indices", "Separator", "IsContent", "Inputs"}));
  auto back = input_testing::RoundTrip(*loader);
  EXPECT_TRUE(back->IsContent());
  EXPECT_EQ(back->Timezone(), "+00:00");
  ASSERT_EQ(back->Inputs().Count(), 2);
  EXPECT_EQ(back->Inputs().GetString(1), "ppp0");
  auto copy = MakeRef<TVorlexLoader>();
  copy->Assign(back.get());
  EXPECT_TRUE(copy->IsContent());
  EXPECT_EQ(copy->Inputs().GetAsText(), back->Inputs().GetAsText());
}

// A format holds the settings as they were when prepared.
TEST_F(VorlexLoaders, PreparedFormatsTakeTheFlagAndACopyOfTheInterfaces) {
  auto loader = MakeRef<TVorlexLoader>();
  loader->SetIsContent(true);
  loader->Inputs().Add("eth1");
  auto brightel = MakeRef<TVorlexBrightel31Format>();
  auto coursemeter = MakeRef<TVorlexCoursemeterFormat>();
  loader->PrepareFormat(*brightel);
  loader->PrepareFormat(*coursemeter);
  loader->SetIsContent(false);
  loader->Inputs().Clear();
  EXPECT_TRUE(brightel->IsContent());
  ASSERT_EQ(coursemeter->Inputs().Count(), 1);
  EXPECT_EQ(coursemeter->Inputs().GetString(0), "eth1");
}

// ---- Captured content

std::string BrightelLittleEndian32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
  return bytes;
}

std::string BrightelBlock(const std::string& content) {
  return BrightelLittleEndian32(static_cast<uint32_t>(content.size())) + content;
}

// A record of the 15 fields whose content lies at `offset`.
std::string BrightelRecord(int64_t offset, const char* resource) {
  return std::to_string(offset) + "\thttp\t2026-06-15 10:00:00\tann\t\t10.0.0.5\t1025\t" +
         "www.example.com\t\t192.0.2.10\t80\t" + resource + "\t100\t5\t0\r\n";
}

// The content file: its own line, then blocks at 22 ("first block"), 37
// ("second") and 47 (a length of 100 with 5 bytes left: cut short).
const std::string kBrightelContentHead = "BRIGHTEL0003CONTENTS\r\n";
std::string BrightelContentFile() {
  return kBrightelContentHead + BrightelBlock("first block") + BrightelBlock("second") +
         BrightelLittleEndian32(100) + "short";
}
std::string BrightelHitsLog(const char* content_name) {
  return std::string("BRIGHTEL0003HITS\r\n") + content_name + "\r\n" + BrightelRecord(22, "a") +
         BrightelRecord(0, "b") + BrightelRecord(37, "c") + BrightelRecord(5000, "d") +
         BrightelRecord(47, "e");
}

struct TBrightelRead {
  std::vector<std::string> contents;  // per hit: its content, "-" for none
  std::vector<std::string> issues;
};

// One import of the log as the program runs it: opened, its format found
// by the loader, read to its end and closed. Each hit's content is read
// before the next line, while the window lent to it lives.
TBrightelRead ReadBrightel(TVorlexLoader& loader, TStreamInput& log) {
  TBrightelRead read;
  log.Open();
  TFormat* format = loader.FormatFor(log);
  EXPECT_NE(format, nullptr);
  if (!format) return read;
  EXPECT_EQ(format->Name(), "Brightel 3.2");
  auto& text = static_cast<TStreamFormat&>(*format);
  text.Open();
  auto hit = MakeRef<THit>();
  while (text.More()) {
    try {
      if (!text.ReadHit(*hit)) continue;
      std::string content = "-";
      if (TAdvStream* stream = hit->Content()) {
        content.assign(static_cast<std::size_t>(stream->Readable()), '\0');
        stream->Read(content.data(), static_cast<int32_t>(content.size()));
      }
      read.contents.push_back(content);
    } catch (const EAdvanced& e) {
      read.issues.push_back(e.what());
    }
  }
  text.Close();
  log.Close();
  return read;
}

std::vector<std::string> BrightelContents(std::initializer_list<const char*> texts) {
  return std::vector<std::string>(texts.begin(), texts.end());
}

TRef<TGenericFolder> SearchedBrightelFolder(const std::string& path) {
  auto folder = MakeRef<TGenericFolder>();
  folder->SetName(path);
  folder->SetSearch(true);
  EXPECT_TRUE(folder->Verify());
  return folder;
}

TEST_F(VorlexLoaders, BrightelHitsCarryTheirBlocksFromTheFileBesideTheLogInAFolder) {
  golden::PinEnvironment();
  support_testing::TTempFolder root;
  root.Write("hits.log", BrightelHitsLog("hits.dat"));
  root.Write("hits.dat", BrightelContentFile());
  auto folder = SearchedBrightelFolder(root.Path());
  auto* log = AdvCast<TStreamInput>(folder->FindInput(root.Path() + "hits.log"));
  auto* content = AdvCast<TStreamInput>(folder->FindInput(root.Path() + "hits.dat"));
  ASSERT_NE(log, nullptr);
  ASSERT_NE(content, nullptr);

  auto loader = MakeRef<TVorlexLoader>();
  loader->SetIsContent(true);
  // Offsets 0 and past the end, and the block cut short, give no content.
  TBrightelRead read = ReadBrightel(*loader, *log);
  EXPECT_EQ(read.contents, BrightelContents({"first block", "-", "second", "-", "-"}));
  EXPECT_TRUE(read.issues.empty());
  // The content file's position stands after the last block read.
  EXPECT_EQ(content->Index(), 47);

  // A later import goes on with the lines and blocks added since.
  root.Write("hits.dat", BrightelContentFile().substr(0, 47) + BrightelBlock("third"));
  root.Write("hits.log", BrightelHitsLog("hits.dat") + BrightelRecord(47, "f"));
  read = ReadBrightel(*loader, *log);
  EXPECT_EQ(read.contents, BrightelContents({"third"}));
  EXPECT_EQ(content->Index(), 56);

  // With content off the file is not lent, though it is there.
  log->Reset();
  content->Reset();
  auto plain = MakeRef<TVorlexLoader>();
  read = ReadBrightel(*plain, *log);
  EXPECT_EQ(read.contents, BrightelContents({"-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(content->Index(), 0);
}

TEST_F(VorlexLoaders, BrightelFindsItsContentFileAmongTheArchivesEntries) {
  golden::PinEnvironment();
  support_testing::TTempFolder root;
  zip_testing::TZipLayout layout;
  layout.entries.push_back({.name = "hits.log", .content = BrightelHitsLog("hits.dat")});
  layout.entries.push_back({.name = "hits.dat", .content = BrightelContentFile()});
  root.Write("logs.zip", zip_testing::BuildZip(layout));
  auto zip = MakeRef<TZipContainer>();
  zip->SetName(root.Path() + "logs.zip");
  ASSERT_TRUE(zip->Verify());
  zip->Open();
  auto* log = AdvCast<TStreamInput>(zip->FindInput("hits.log"));
  ASSERT_NE(log, nullptr);
  auto loader = MakeRef<TVorlexLoader>();
  loader->SetIsContent(true);
  const TBrightelRead read = ReadBrightel(*loader, *log);
  zip->Close();
  EXPECT_EQ(read.contents, BrightelContents({"first block", "-", "second", "-", "-"}));
}

// The name the log gives is looked up among the folder's own inputs only:
// a name that leads out of the folder, or a log read on its own, finds
// nothing and the log is read without content.
TEST_F(VorlexLoaders, BrightelNeverOpensAContentFileOutsideItsContainer) {
  golden::PinEnvironment();
  support_testing::TTempFolder root;
  root.Write("hits.dat", BrightelContentFile());
  std::filesystem::create_directory(root.Path() + "logs");
  root.Write("logs/hits.log", BrightelHitsLog("../hits.dat"));
  auto folder = SearchedBrightelFolder(root.Path() + "logs/");
  auto* log = AdvCast<TStreamInput>(folder->FindInput(root.Path() + "logs/hits.log"));
  ASSERT_NE(log, nullptr);
  auto loader = MakeRef<TVorlexLoader>();
  loader->SetIsContent(true);
  EXPECT_EQ(ReadBrightel(*loader, *log).contents, BrightelContents({"-", "-", "-", "-", "-"}));

  auto alone = frame_testing::InputOf(BrightelHitsLog("hits.dat"), "hits.log");
  EXPECT_EQ(ReadBrightel(*loader, *alone).contents, BrightelContents({"-", "-", "-", "-", "-"}));
}

}  // namespace
