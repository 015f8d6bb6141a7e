#include "foundation/net/FTPVolumes.h"

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "foundation/support/AdvDates.h"
#include "tests/foundation/net/FtpTesting.h"

namespace {

using ftp_testing::FailureOf;
using ftp_testing::TFtpServer;

TRef<TFTPVolume> OpenVolume(const std::string& location) {
  auto volume = MakeRef<TFTPVolume>();
  volume->SetName(location);
  volume->Open();
  return volume;
}

// "name size" of every entry, folders with their trailing '/'.
std::map<std::string, int64_t> Walk(TAfsVolume& volume, std::map<std::string, std::string>* subs) {
  std::map<std::string, int64_t> entries;
  TAfsIterator* iterator = volume.OpenIterator();
  for (iterator->First(); iterator->More(); iterator->Next()) {
    TAfsEntity* entity = iterator->Current();
    entries[entity->Name()] = iterator->Details()->Size();
    if (subs && IsA<TAfsFolder>(entity)) (*subs)[entity->Name()] = entity->Volume()->Name();
  }
  volume.CloseIterator(iterator);
  return entries;
}

TEST(FTPVolumes, OpensAtTheLocationAndWalksNestedFolders) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  const auto& root = server.Root();
  root.Write("logs/2024 jan.log", "january");
  root.Write("logs/web #1/ex1.log", "one");
  root.Write("logs/web #1/deeper/ex2.log", "two!");

  for (const std::string path : {"logs", "logs/"}) {
    SCOPED_TRACE(path);
    auto volume = OpenVolume(server.Location(path));
    EXPECT_EQ(volume->Ftp()->Folder(), "/logs");
    EXPECT_EQ(volume->GetDelimiter(), "/");
    std::map<std::string, std::string> subs;
    const auto entries = Walk(*volume, &subs);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries.at("2024 jan.log"), 7);
    ASSERT_EQ(subs.count("web #1/"), 1u);
    EXPECT_EQ(subs["web #1/"], server.Location("logs/web #1/"));

    // The folder's volume is a closed copy; opened, it lists the folder.
    auto nested = OpenVolume(subs["web #1/"]);
    std::map<std::string, std::string> deeper;
    const auto nested_entries = Walk(*nested, &deeper);
    EXPECT_EQ(nested_entries.size(), 2u);
    EXPECT_EQ(nested_entries.at("ex1.log"), 3);
    ASSERT_EQ(deeper.count("deeper/"), 1u);
    EXPECT_EQ(Walk(*OpenVolume(deeper["deeper/"]), nullptr),
              (std::map<std::string, int64_t>{{"ex2.log", 4}}));
  }

  // No path: the server's root.
  auto top = OpenVolume(server.Location());
  EXPECT_EQ(top->Ftp()->Folder(), "/");
  EXPECT_EQ(Walk(*top, nullptr).count("logs/"), 1u);
}

TEST(FTPVolumes, FailsToOpenWithoutShowingThePassword) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  for (const std::string& location :
       {server.Location("", "wrong%20secret"), server.Location("no such folder")}) {
    SCOPED_TRACE(location);
    auto volume = MakeRef<TFTPVolume>();
    volume->SetName(location);
    const std::string text = FailureOf([&] { volume->Open(); });
    EXPECT_NE(text.find("(TFTPVolume.Open): "), std::string::npos) << text;
    EXPECT_EQ(text.find("wrong secret"), std::string::npos) << text;
    EXPECT_EQ(text.find(ftp_testing::kPassword), std::string::npos) << text;
    EXPECT_FALSE(volume->Opened());
    EXPECT_EQ(volume->Ftp(), nullptr);
  }
}

TEST(FTPVolumes, ReadsOneFileAtATimeThroughEntities) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  const std::string content = ftp_testing::Pattern(100'000);
  ftp_testing::SetModifiedUtc(server.Root().Write("a b.log", content), 1700000000);
  server.Root().Write("other.log", "other");
  auto volume = OpenVolume(server.Location());

  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "a b.log");
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  TAfsStream& stream = *file->Stream();
  EXPECT_EQ(stream.GetSize(), 100'000);
  // 2023-11-14 22:13:20 UTC is 23:13:20 in Berlin.
  EXPECT_NEAR(file->GetModified(), DateEncode(2023, 11, 14) + (23 * 3600 + 13 * 60 + 20) / 86400.0,
              1e-6);
  std::string bytes(60'000, '\0');
  stream.Read(bytes.data(), 60'000);
  EXPECT_EQ(bytes, content.substr(0, 60'000));
  stream.SetPosition(10);
  stream.Read(bytes.data(), 60'000);
  EXPECT_EQ(bytes, content.substr(10, 60'000));
  EXPECT_EQ(stream.Readable(), 100'000 - 60'010);

  auto other = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "other.log");
  EXPECT_NE(FailureOf([&] {
              other->OpenWithMode(kAfsModeRead, kAfsShareRead);
            }).find("Already have an existing file open on this FTP session."),
            std::string::npos);
  const TAfsHandle stale = stream.Handle();
  file->Close();
  EXPECT_NE(FailureOf([&] {
              volume->Read(stale, bytes.data(), 1);
            }).find("Invalid file handle specified."),
            std::string::npos);
  other->OpenWithMode(kAfsModeRead, kAfsShareRead);
  other->Stream()->Read(bytes.data(), 5);
  EXPECT_EQ(bytes.substr(0, 5), "other");
  EXPECT_NE(FailureOf([&] { other->SetModified(1); }).find("Not available with FTP."),
            std::string::npos);
  other->Close();

  const std::string missing = FailureOf([&] { volume->OpenFile("missing.log", 0, 1); });
  EXPECT_NE(missing.find("Failed to open file \"missing.log\", with error"), std::string::npos)
      << missing;
  EXPECT_NE(FailureOf([&] { volume->Format(); }).find("Not valid for this Volume"),
            std::string::npos);
}

TEST(FTPVolumes, WritesRenamesAndDeletesFiles) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  const auto& root = server.Root();
  root.Write("out/old.log", "old");
  auto volume = OpenVolume(server.Location("out"));

  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "new report.txt");
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareExclusive);
  file->Stream()->Write("written", 7);
  EXPECT_EQ(file->Stream()->GetPosition(), 7);
  file->Close();
  EXPECT_EQ(support_testing::ReadWholeFile(root / "out/new report.txt"), "written");
  EXPECT_TRUE(volume->Exists("new report.txt"));

  volume->Rename("old.log", "renamed.log");
  EXPECT_FALSE(volume->Exists("old.log"));
  EXPECT_EQ(support_testing::ReadWholeFile(root / "out/renamed.log"), "old");
  volume->Delete("renamed.log");
  EXPECT_FALSE(std::filesystem::exists(root / "out/renamed.log"));
  EXPECT_NE(FailureOf([&] { volume->Delete("../out/new report.txt"); }).find("Invalid name"),
            std::string::npos);

  volume->Close();
  EXPECT_FALSE(volume->Opened());
  EXPECT_NE(FailureOf([&] { volume->Exists("new report.txt"); }).find("not open"),
            std::string::npos);
}

}  // namespace
