/*
 * Exercises the FTP session, its listings and its remote files against real servers started for
 * each test. A session is given a location and connected, then moves to a folder, and names passed
 * to it are relative to that folder. Server kinds vary the listing form, the support for restarts
 * and the replies, so that the client's ways around them are covered. Uploads and renames are
 * checked on the server's disk rather than through the client, and failures by parts of their
 * text. Each test first asserts that its server is ready, as nothing after that means much without
 * one.
 */
#include "foundation/net/AdvFTPs.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/net/InternetHandles.h"
#include "foundation/support/AdvDates.h"
#include "tests/foundation/net/FtpTesting.h"

namespace {

using ftp_testing::FailureOf;
using ftp_testing::TFtpServer;

// The URL and the transfer mode are set before Connect, and the session returned is already logged
// in.
TRef<TAdvFTP> Connected(const TFtpServer& server, bool passive = false) {
  auto ftp = MakeRef<TAdvFTP>();
  ftp->SetURL(server.Location());
  ftp->SetPassive(passive);
  ftp->Connect();
  return ftp;
}

// Asks for the whole count in a single Read, which therefore has to fill the buffer however the
// data arrives. A count of zero makes no call, and count must fit in 32 bits.
std::string ReadAll(TAdvRemoteFile& file, int64_t count) {
  std::string bytes(static_cast<std::size_t>(count), '\0');
  if (count > 0) file.Read(bytes.data(), static_cast<int32_t>(count));
  return bytes;
}

TEST(AdvFTPs, LogsInOnlyWithTheRightPassword) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready()) << "the FTP server did not start (python3-pyftpdlib missing?)";
  auto ftp = Connected(server);
  EXPECT_TRUE(ftp->Connected());
  EXPECT_EQ(ftp->Folder(), "/");

  auto wrong = MakeRef<TAdvFTP>();
  wrong->SetURL(server.Location("", "not-the-password"));
  const std::string text = FailureOf([&] { wrong->Connect(); });
  // The text has to name the step and carry the server's 530 reply, but must not show the password
  // that was tried.
  EXPECT_NE(text.find("Connect-InternetConnect"), std::string::npos) << text;
  EXPECT_NE(text.find("Unable to connect [530"), std::string::npos) << text;
  EXPECT_EQ(text.find("not-the-password"), std::string::npos) << text;
  EXPECT_FALSE(wrong->Connected());
}

TEST(AdvFTPs, ListsSizesTimesAndFoldersInBothListingForms) {
  for (const auto kind : {TFtpServer::TKind::kMachineListing, TFtpServer::TKind::kPlainListing}) {
    const bool machine = kind == TFtpServer::TKind::kMachineListing;
    SCOPED_TRACE(machine ? "MLSD" : "LIST");
    TFtpServer server(kind);
    ASSERT_TRUE(server.Ready());
    const auto& root = server.Root();
    ftp_testing::SetModifiedUtc(root.Write("logs/ex 2023 #1.log", "0123456789"), 1677906367);
    ftp_testing::SetModifiedUtc(root.Write("logs/other.txt", "abc"), 1677906367);
    root.Write("logs/sub dir/deep.log", "deep");
    // Passive mode goes with the LIST server and active mode with the MLSD one, so the loop covers
    // both kinds of data connection as well.
    auto ftp = Connected(server, !machine);
    ftp->SetFolder("logs");
    EXPECT_EQ(ftp->Folder(), "/logs");

    auto details = MakeRef<TAdvFileDetails>();
    ftp->ListFiles(*details, "*");
    // Two files and one folder: the list does not descend, so deep.log is not counted.
    ASSERT_EQ(details->Count(), 3);
    EXPECT_EQ(details->FolderCount(), 1);
    // TotalSize includes the size reported for the folder, which is taken off here to leave 10 + 3
    // bytes of files.
    EXPECT_EQ(
        details->TotalSize() - details->GetFileDetail(details->IndexByName("sub dir"))->Size(), 13);
    // The mask matches without regard to case, as does the name given to GetDetail below; the name
    // that comes back has the server's spelling.
    ftp->ListFiles(*details, "*.LOG");
    ASSERT_EQ(details->Count(), 1);
    const TAdvFileDetail& log = *details->GetFileDetail(0);
    EXPECT_EQ(log.Name(), "ex 2023 #1.log");
    EXPECT_EQ(log.Size(), 10);
    EXPECT_FALSE(log.IsFolder());
    // 2023-03-04 05:06:07 UTC is 06:06:07 in Berlin; LIST gives only the day
    // of a file older than half a year, on the server's (UTC) clock.
    TDateTime expected = DateEncode(2023, 3, 4);
    // Dates count in days, so 06:06:07 is 21967 / 86400, about 0.254. The tolerance of 1e-6 days
    // is under a tenth of a second.
    if (machine) expected += (6 * 3600 + 6 * 60 + 7) / 86400.0;
    EXPECT_NEAR(log.Modified(), expected, 1e-6);

    auto detail = MakeRef<TAdvFileDetail>();
    ftp->GetDetail(*detail, "sub dir/DEEP.log");
    EXPECT_EQ(detail->Name(), "deep.log");
    EXPECT_EQ(detail->Size(), 4);
    EXPECT_TRUE(ftp->FileExists("sub dir/deep.log"));
    EXPECT_FALSE(ftp->FileExists("missing.log"));
  }
}

TEST(AdvFTPs, ReadsWithBackwardAndForwardMoves) {
  TFtpServer server;
  TFtpServer no_restart(TFtpServer::TKind::kNoRestart);
  ASSERT_TRUE(server.Ready());
  ASSERT_TRUE(no_restart.Ready());
  // Bigger than what a download buffers ahead, so that it pauses; without
  // line ends, so that text mode moves the same bytes.
  std::string content(3'000'000, '\0');
  // The pattern runs from space (32) to '|' (124) and repeats every 93 bytes, so it has no CR or
  // LF, and a read that starts a few bytes off gives different text.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(' ' + i % 93);
  server.Root().Write("big file.bin", content);
  no_restart.Root().Write("big file.bin", content);
  struct Case {
    const char* label;
    const TFtpServer& server;
    bool ascii;
  };
  // The expectations are the same for all three cases: a server that cannot restart a transfer at
  // an offset must still yield the right bytes after a move.
  for (const Case& c : {Case{"binary", server, false}, Case{"ascii", server, true},
                        Case{"binary without REST", no_restart, false}}) {
    SCOPED_TRACE(c.label);
    const bool ascii = c.ascii;
    auto ftp = Connected(c.server);
    ftp->SetAscii(ascii);
    TRef<TAdvFTPRemoteFile> file = ftp->OpenFile("big file.bin", TAdvRemoteFile::kAccessRead);
    EXPECT_EQ(file->GetSize(), 3'000'000);
    EXPECT_EQ(ReadAll(*file, 5000), content.substr(0, 5000));
    // Moves back behind the 5000 bytes already read; the later move to 2'000'000 skips forward
    // from 1100.
    file->SetPosition(100);
    EXPECT_EQ(file->GetPosition(), 100);
    EXPECT_EQ(ReadAll(*file, 1000), content.substr(100, 1000));
    file->SetPosition(2'000'000);
    EXPECT_EQ(file->Readable(), 1'000'000);
    EXPECT_EQ(ReadAll(*file, 1'000'000), content.substr(2'000'000));
    // The position is now exactly at the end, where even one more byte is an error and not a short
    // read.
    const std::string past = FailureOf([&] { ReadAll(*file, 1); });
    EXPECT_NE(past.find("Attempted to read past end of file."), std::string::npos) << past;
  }
}

TEST(AdvFTPs, KeepsAPausedDownloadAliveBeyondTheTimeout) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  const std::string content = ftp_testing::Pattern(4'000'000);
  server.Root().Write("slow reader.bin", content);
  auto ftp = MakeRef<TAdvFTP>();
  ftp->SetURL(server.Location());
  // The timeout must not count the time in which the reader itself takes nothing: the pause below
  // lasts 2500 ms against a setting of 1000.
  ftp->SetTimeout(1000);
  ftp->Connect();
  TRef<TAdvFTPRemoteFile> file = ftp->OpenFile("slow reader.bin", TAdvRemoteFile::kAccessRead);
  EXPECT_EQ(ReadAll(*file, 10), content.substr(0, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  // With the 10 bytes read before the pause this makes up all 4'000'000, so neither loss nor
  // repetition at the pause goes unnoticed.
  EXPECT_EQ(ReadAll(*file, 3'999'990), content.substr(10));
}

TEST(AdvFTPs, RenamesDeletesAndWritesFiles) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  const auto& root = server.Root();
  root.Write("in/old name.log", "old");
  auto ftp = Connected(server);
  ftp->SetFolder("/in");
  // A space, '#' and '%' have a meaning of their own in URLs; the file on disk must have them as
  // they were typed.
  ftp->RenameFile("old name.log", "new #1 100%.log");
  EXPECT_FALSE(std::filesystem::exists(root / "in/old name.log"));
  EXPECT_EQ(support_testing::ReadWholeFile(root / "in/new #1 100%.log"), "old");

  // Writing replaces an existing file and makes a missing one.
  for (const char* name : {"new #1 100%.log", "made.log"}) {
    SCOPED_TRACE(name);
    TRef<TAdvFTPRemoteFile> file = ftp->OpenFile(name, TAdvRemoteFile::kAccessWrite);
    const std::string bytes = ftp_testing::Pattern(200'000);
    file->Write(bytes.data(), 150'000);
    // The second write continues where the first ended, and both position and size count the
    // 200'000 bytes written so far.
    file->Write(bytes.data() + 150'000, 50'000);
    EXPECT_EQ(file->GetPosition(), 200'000);
    EXPECT_EQ(file->GetSize(), 200'000);
    // Closing ends the upload; only after that is the file on the server compared.
    file->Close();
    EXPECT_EQ(support_testing::ReadWholeFile(root / ("in/" + std::string(name))), bytes);
  }

  ftp->DeleteFile("made.log");
  EXPECT_FALSE(std::filesystem::exists(root / "in/made.log"));
  const std::string missing = FailureOf([&] { ftp->DeleteFile("made.log"); });
  EXPECT_NE(missing.find("DeleteFile): 550"), std::string::npos) << missing;
  // Asking for reading and writing at once fails with a text of its own, not with the "File not
  // found" that a missing file gives when opened with access 0.
  const std::string both =
      FailureOf([&] { ftp->OpenFile("made.log", TAdvRemoteFile::kAccessReadWrite); });
  EXPECT_NE(both.find("Unable to open made.log"), std::string::npos) << both;
}

TEST(AdvFTPs, ReportsMissingFilesFoldersAndFailedListings) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  server.Root().MakeFolder("gone");
  auto ftp = Connected(server);

  const std::string file = FailureOf([&] { ftp->OpenFile("missing.log", 0); });
  EXPECT_NE(file.find("File not found: \"missing.log\""), std::string::npos) << file;
  const std::string folder = FailureOf([&] { ftp->SetFolder("/no such folder"); });
  EXPECT_NE(folder.find("SetFolder): 550"), std::string::npos) << folder;
  // A refused change of folder leaves the session in the folder it had.
  EXPECT_EQ(ftp->Folder(), "/");

  ftp->SetFolder("gone");
  // Removes the folder while the session is in it, so that the listing itself fails. That must
  // raise an error and not look like an empty folder.
  std::filesystem::remove(server.Root() / "gone");
  auto details = MakeRef<TAdvFileDetails>();
  const std::string listing = FailureOf([&] { ftp->ListFiles(*details, "*"); });
  EXPECT_NE(listing.find("(TAdvFTP.List): "), std::string::npos) << listing;
}

TEST(AdvFTPs, RefusesNamesThatLeaveTheFolder) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  server.Root().Write("secret.txt", "x");
  server.Root().Write("box/a.log", "a");
  auto ftp = Connected(server);
  ftp->SetFolder("box");
  // Besides climbing out with "..", the list has an absolute path, an empty name, a "." part, an
  // empty part between slashes, and a line break that would add a second FTP command. "./a.log"
  // points to a file that exists, so its failure can only come from the check of the name.
  for (const char* name : {"../secret.txt", "a/../../secret.txt", "/secret.txt", "", "./a.log",
                           "a.log\r\nDELE /secret.txt", "x//a.log"}) {
    SCOPED_TRACE(name);
    const std::string text = FailureOf([&] { ftp->DeleteFile(name); });
    EXPECT_NE(text.find("Invalid name"), std::string::npos) << text;
    EXPECT_NE(FailureOf([&] { ftp->OpenFile(name, 0); }).find("Invalid name"), std::string::npos);
  }
  EXPECT_NE(FailureOf([&] { ftp->SetFolder("../.."); }).find("Invalid folder"), std::string::npos);
  // The refusals must come before anything is deleted, so the file outside the folder is still
  // there.
  EXPECT_TRUE(std::filesystem::exists(server.Root() / "secret.txt"));
}

// A server that repeats the password in a refusal: neither the session's
// failures nor those of an open file show it.
TEST(AdvFTPs, KeepsThePasswordOutOfTransferFailures) {
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  server.Root().Write("echo.log", "0123456789");
  auto ftp = Connected(server);
  TRef<TAdvFTPRemoteFile> file = ftp->OpenFile("echo.log", TAdvRemoteFile::kAccessRead);
  EXPECT_EQ(ReadAll(*file, 5), "01234");
  // The stars stand where the server's reply had the password; the rest of the reply is kept.
  const std::string refused = "[550 Refused for tally with ***.]";
  // Goes back from position 5, which the server refuses although the first download worked;
  // opening the file again below is refused in the same way.
  const std::string moved = FailureOf([&] { file->SetPosition(1); });
  EXPECT_NE(moved.find("(TAdvFTPRemoteFile.SetPosition): Unable to set position to 1. " + refused),
            std::string::npos)
      << moved;
  const std::string opened =
      FailureOf([&] { ftp->OpenFile("echo.log", TAdvRemoteFile::kAccessRead); });
  EXPECT_NE(opened.find("Unable to open echo.log " + refused), std::string::npos) << opened;
  for (const std::string& text : {moved, opened}) {
    EXPECT_EQ(text.find(ftp_testing::kPassword), std::string::npos) << text;
  }
}

TEST(AdvFTPs, GivesUpOnSilentServersAndStalledTransfers) {
  {
    TFtpServer silent(TFtpServer::TKind::kSilent);
    ASSERT_TRUE(silent.Ready());
    auto ftp = MakeRef<TAdvFTP>();
    ftp->SetURL(silent.Location());
    ftp->SetTimeout(1000);
    const auto start = std::chrono::steady_clock::now();
    const std::string text = FailureOf([&] { ftp->Connect(); });
    EXPECT_NE(text.find("Unable to connect ["), std::string::npos) << text;
    // The limit is far above the timeout of 1000 ms, so a slow machine passes while a client that
    // waits without end does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  }
  TFtpServer server;
  ASSERT_TRUE(server.Ready());
  // One byte, so that the transfer's speed drops below a byte a second soon.
  server.Root().Write("stall.log", "h");
  auto ftp = MakeRef<TAdvFTP>();
  ftp->SetURL(server.Location());
  ftp->SetTimeout(1000);
  ftp->Connect();
  TRef<TAdvFTPRemoteFile> file = ftp->OpenFile("stall.log", 0);
  const auto start = std::chrono::steady_clock::now();
  // The server sends the bytes but never ends the transfer.
  EXPECT_EQ(ReadAll(*file, 1), "h");
  // The only byte has been taken, so this read finds no more data and has to fail within the limit
  // instead of waiting for an end that does not come.
  const std::string text = FailureOf([&] { ReadAll(*file, 1); });
  EXPECT_NE(text.find("(TAdvFTPRemoteFile.Read)"), std::string::npos) << text;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
