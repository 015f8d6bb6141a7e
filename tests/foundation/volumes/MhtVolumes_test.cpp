/*
 * Checks the MHT volume, which keeps files as the parts of one MIME document, together with the
 * Base64, header and stream search helpers. The fixture pins time, zone and MIME database, so that
 * whole documents can be compared byte for byte with the constants below. What is written to a
 * file becomes a part when that file is closed, and the volume's last Close adds the end marker.
 * The reading tests take the same way back, from the document to entries and decoded content. Mode
 * and parameters are set while the volume is closed. The last two tests use the helpers without a
 * volume.
 */
#include "foundation/volumes/MhtVolumes.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/Clocks.h"
#include "foundation/support/TimeZones.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;
using volumes_testing::ExpectRaises;

// 2007-07-01 07:05:03.600 UTC.
constexpr int64_t kNow = 1183273503600;
// kNow as the volume writes it: 07 05 03 600 for the time, then 2007 07 01 for the date. The value
// itself begins with two dashes and a delimiter line puts two more before it, hence the four
// dashes in the parts below.
const std::string kBoundary = "--=part07050360020070701";
const std::string kHtml = "<html><body><p>Weekly report</p><img src=\"chart.gif\"></body></html>";
// The length is given because the bytes include zeros, where a plain literal would end. 13 bytes
// are four groups of three and one over, so their Base64 text has 20 characters, the last two of
// them padding.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);

// The blank line after X-AFS-PagePath ends the header, and the sentence after it is the
// NoMultipart text. The size of this constant is therefore the offset of the first part.
const std::string kHeader =
    "Subject: MHT Volume\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/related; boundary=\"--=part07050360020070701\"; type=\"text/html\"\r\n"
    "X-AFS-PagePath: file:///mht/\r\n"
    "\r\n"
    "This is a multi-part message in MIME format.\r\n"
    "\r\n";
// kHtml has 67 bytes, which make 92 Base64 characters, broken into lines of 79 and 13. The blank
// line at the end frames the part and does not count as its text.
const std::string kHtmlPart =
    "----=part07050360020070701\r\n"
    "Content-Type: text/html\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Location: file:///mht/index.html\r\n"
    "\r\n"
    "PGh0bWw+PGJvZHk+PHA+V2Vla2x5IHJlcG9ydDwvcD48aW1nIHNyYz0iY2hhcnQuZ2lmIj48L2JvZHk\r\n"
    "+PC9odG1sPg==\r\n"
    "\r\n";
const std::string kGifPart =
    "----=part07050360020070701\r\n"
    "Content-Type: image/gif\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "Content-Location: file:///mht/chart.gif\r\n"
    "\r\n"
    "R0lGODlhAQABAIAAAA==\r\n"
    "\r\n";
// Two more dashes behind the delimiter mark the end, and no line break follows them.
const std::string kEnd = "----=part07050360020070701--";

// A pinned clock and zone, and a MIME database of the test's own.
class MhtVolumes : public ::testing::Test {
 protected:
  // The members below are set before this body runs, so XDG_DATA_DIRS already leads to the folder
  // that gets the database. The flag cs makes *.C match in that case alone, which keeps it apart
  // from *.c.
  MhtVolumes() {
    folder_.Write("share/mime/globs2",
                  "# a small database\n"
                  "50:text/html:*.html\n"
                  "50:image/gif:*.gif\n"
                  "50:text/x-csrc:*.c\n"
                  "50:text/x-c++src:*.C:cs\n");
  }

  // The volume comes back closed, so a test can still set its parameters before Open.
  TRef<TMhtVolume> NewVolume(const std::string& name, uint8_t mode = kAfsModeCreate) {
    auto volume = TMhtVolume::CreateNamed(folder_ / name);
    volume->SetMode(mode);
    return volume;
  }
  // Returns the handle still open. The part reaches the document when the handle is closed, so the
  // caller decides the order of the parts.
  static TAfsHandle WriteFile(TMhtVolume& volume, const std::string& name,
                              const std::string& content) {
    const TAfsHandle handle = volume.OpenFile(name, kAfsModeCreate, kAfsShareRead);
    volume.Write(handle, content.data(), static_cast<int32_t>(content.size()));
    return handle;
  }
  // GetFileSize gives the decoded length, so the buffer fits the content exactly. The length of
  // the stored Base64 text is the entry's Size instead.
  static std::string ReadFile(TMhtVolume& volume, const std::string& name) {
    const TAfsHandle handle = volume.OpenFile(name, kAfsModeRead, kAfsShareRead);
    std::string content(static_cast<std::size_t>(volume.GetFileSize(handle)), '\0');
    volume.Read(handle, content.data(), static_cast<int32_t>(content.size()));
    volume.CloseFile(handle);
    return content;
  }
  // The golden document: the page, then the image.
  void WriteGolden(const std::string& name) {
    auto volume = NewVolume(name);
    volume->Open();
    volume->CloseFile(WriteFile(*volume, "index.html", kHtml));
    volume->CloseFile(WriteFile(*volume, "chart.gif", kGif));
    volume->Close();
  }

  // The order of these members matters: environment_ builds its paths from folder_, and each scope
  // takes the object declared just before it. They are destroyed in reverse, so a scope ends
  // before the clock or zone it was given.
  TTempFolder folder_;
  TEnvironmentScope environment_{{"XDG_DATA_HOME", folder_ / "home"},
                                 {"XDG_DATA_DIRS", folder_ / "share"}};
  TFixedClock clock_{kNow};
  TClockScope clock_scope_{clock_};
  TFixedTimeZone zone_{0, "UTC"};
  TTimeZoneScope zone_scope_{zone_};
};

TEST_F(MhtVolumes, WritesTheDocumentByteForByte) {
  // The boundary is fixed before Open, and a volume without files still gets its header and its
  // end marker.
  auto fresh = NewVolume("empty.mht");
  EXPECT_EQ(fresh->Boundary(), kBoundary);
  fresh->Open();
  fresh->Close();
  EXPECT_EQ(ReadWholeFile(folder_ / "empty.mht"), kHeader + kEnd);

  WriteGolden("report.mht");
  EXPECT_EQ(ReadWholeFile(folder_ / "report.mht"), kHeader + kHtmlPart + kGifPart + kEnd);
}

// Parts go in the order their files are closed; an open file is written out
// by the volume's last Close.
TEST_F(MhtVolumes, WritesPartsInTheOrderTheyAreClosed) {
  auto volume = NewVolume("report.mht");
  volume->Open();
  // The volume counts its opens, so the first Close below leaves it open and writes no end marker.
  volume->Open();
  // The page is written first but stays open, so the image, closed before it, becomes the first
  // part.
  const TAfsHandle page = WriteFile(*volume, "index.html", kHtml);
  volume->CloseFile(WriteFile(*volume, "chart.gif", kGif));
  volume->Close();  // nested: nothing yet
  EXPECT_EQ(ReadWholeFile(folder_ / "report.mht"), kHeader + kGifPart);
  volume->Close();
  EXPECT_EQ(ReadWholeFile(folder_ / "report.mht"), kHeader + kGifPart + kHtmlPart + kEnd);
  volume->CloseFile(page);  // closed already: nothing is written twice
  EXPECT_EQ(ReadWholeFile(folder_ / "report.mht"), kHeader + kGifPart + kHtmlPart + kEnd);
}

// Breaks fall behind characters 79, 159, 239 and so on, but a break that would leave a single
// character on the last line is not made.
TEST_F(MhtVolumes, BreaksBase64LinesAfterCharacter79AndEvery80) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> lines;
  };
  // With 80 characters a break at 79 would leave one, so the line stays whole; with 81 it leaves
  // two and is made. In the same way 160 ends in a line of 81, while 161 is broken again at 159.
  // 239 ends exactly at a break position and gets no empty line after it.
  const std::vector<Case> cases = {
      {0, {0}},        {2, {2}},           {80, {80}},          {81, {79, 2}},
      {160, {79, 81}}, {161, {79, 80, 2}}, {200, {79, 80, 41}}, {239, {79, 80, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'A');
    const std::string broken = Base64BreakLines(text);
    std::vector<std::size_t> lines;
    // The length is stored before the loop can end, so a text without breaks counts as one line,
    // even when it is empty.
    for (std::size_t start = 0;;) {
      const std::size_t end = broken.find("\r\n", start);
      lines.push_back((end == std::string::npos ? broken.size() : end) - start);
      if (end == std::string::npos) break;
      start = end + 2;
    }
    EXPECT_EQ(lines, c.lines);
  }
  // In a part: 150 bytes are 200 characters.
  auto volume = NewVolume("long.mht");
  volume->Open();
  // Bytes of 0xff encode to slashes alone, and 150 is a multiple of 3, so no padding ends the
  // text. The 200 slashes are broken into 79, 80 and 41.
  volume->CloseFile(WriteFile(*volume, "data.bin", std::string(150, '\xff')));
  volume->Close();
  const std::string text = ReadWholeFile(folder_ / "long.mht");
  EXPECT_NE(text.find("\r\n\r\n" + std::string(79, '/') + "\r\n" + std::string(80, '/') + "\r\n" +
                      std::string(41, '/') + "\r\n\r\n"),
            std::string::npos);
}

TEST_F(MhtVolumes, DecodesBase64OfWholeGroupsOnly) {
  EXPECT_EQ(Base64Decode("R0lGODlhAQABAIAAAA=="), kGif);
  EXPECT_EQ(Base64Encode(kGif), "R0lGODlhAQABAIAAAA==");
  try {
    // Five characters are one group of four and one left over. That is an error, not a shorter
    // result.
    Base64Decode("R0lGO");
    FAIL() << "decoded";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), "Base64: Incorrect string format");
  }
}

TEST_F(MhtVolumes, ParametersChangeOnlyWhileClosed) {
  auto volume = NewVolume("report.mht");
  // The line break inside the subject is dropped, so the rest cannot become a header line of its
  // own. The 34 characters compared below are 9 for the field name with colon and space, 24 of
  // text and the carriage return that ends the line.
  volume->SetSubject("Weekly\r\nBcc: x@example.org");
  volume->SetNoMultipart("Open me in a browser.");
  volume->Open();
  ExpectRaises<EAfs>([&] { volume->SetSubject("Other"); },
                     "Cannot change Subject parameter while volume is open");
  ExpectRaises<EAfs>([&] { volume->SetNoMultipart("Other"); },
                     "Cannot change NoMultipart parameter while volume is open");
  volume->Close();
  const std::string text = ReadWholeFile(folder_ / "report.mht");
  EXPECT_EQ(text.substr(0, 34), "Subject: WeeklyBcc: x@example.org\r");
  EXPECT_NE(text.find("\r\n\r\nOpen me in a browser.\r\n\r\n"), std::string::npos);
}

TEST_F(MhtVolumes, RefusesASecondOpenAndUnknownNames) {
  auto volume = NewVolume("report.mht");
  volume->Open();
  const TAfsHandle handle = WriteFile(*volume, "index.html", kHtml);
  // Names are compared without regard to case, so this is the file still open above, and asking
  // for read access does not help. The messages repeat the name as the caller spelled it.
  ExpectRaises<EAfs>([&] { volume->OpenFile("INDEX.html", kAfsModeRead, kAfsShareRead); },
                     "This stream is locked and cannot be opened (INDEX.html)");
  ExpectRaises<EAfs>([&] { volume->OpenFile("gone.html", kAfsModeRead, kAfsShareRead); },
                     "The requested file does not exist (gone.html)");
  ExpectRaises<EAfs>([&] { volume->Rename("index.html", "x.html"); }, "Not implemented");
  ExpectRaises<EAfs>([&] { volume->Delete("index.html"); }, "Not implemented");
  volume->CloseFile(handle);
  // A handle is of no use once its file is closed, even though the volume is still open and has
  // the part.
  ExpectRaises<EAfs>([&] { volume->GetFileSize(handle); }, "File is not open.");
  volume->Close();
}

TEST_F(MhtVolumes, TakesContentTypesFromTheMimeDatabase) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"chart.gif", "image/gif"},    {"CHART.GIF", "image/gif"}, {"main.c", "text/x-csrc"},
      {"main.C", "text/x-c++src"},   {"photo.png", "image/png"}, {"data.xyz", "text/plain"},
      {"noextension", "text/plain"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(TMhtVolume::ContentTypeOf(name), type) << name;
}

TEST_F(MhtVolumes, ReadsItsDocumentsBack) {
  WriteGolden("report.mht");
  auto volume = NewVolume("report.mht", kAfsModeRead);
  // The boundary read from the document replaces one that was set before Open.
  volume->SetBoundary("other");
  volume->Open();
  EXPECT_EQ(volume->Subject(), "MHT Volume");
  EXPECT_EQ(volume->Boundary(), kBoundary);
  EXPECT_EQ(volume->PagePath(), "file:///mht/");
  EXPECT_EQ(volume->NoMultipart(), "This is a multi-part message in MIME format.");
  // FirstPart and End are byte offsets: the first delimiter follows the header directly, and End
  // is where the closing one begins.
  EXPECT_EQ(volume->FirstPart(), static_cast<int64_t>(kHeader.size()));
  EXPECT_EQ(volume->End(), static_cast<int64_t>((kHeader + kHtmlPart + kGifPart).size()));
  TMhtFileEntry* page = volume->Files()->FindEntry("INDEX.HTML");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ContentType(), "text/html");
  EXPECT_EQ(page->Encoding(), "base64");
  EXPECT_EQ(page->Path(), "file:///mht/");
  EXPECT_EQ(page->Size(), 94) << "the stored text with its line break";

  // The iterator gives the entries in document order, under the names as stored.
  std::vector<std::string> names;
  TAfsIterator* iterator = volume->OpenIterator();
  for (iterator->First(); iterator->More(); iterator->Next()) {
    names.push_back(iterator->Current()->Name());
  }
  volume->CloseIterator(iterator);
  EXPECT_EQ(names, (std::vector<std::string>{"index.html", "chart.gif"}));
  EXPECT_TRUE(volume->Exists("Chart.GIF"));
  EXPECT_EQ(ReadFile(*volume, "index.html"), kHtml);
  EXPECT_EQ(ReadFile(*volume, "chart.gif"), kGif);
  volume->Close();
  EXPECT_EQ(ReadWholeFile(folder_ / "report.mht"), kHeader + kHtmlPart + kGifPart + kEnd)
      << "reading changes nothing";
}

// A document of another writer: parts without the page path, an encoding
// other than Base64, an empty part.
TEST_F(MhtVolumes, ReadsPartsOfOtherWriters) {
  // The boundary parameter is in capitals here and a tab stands before another parameter; the
  // reader has to cope with both. A body ends before the two line breaks in front of the next
  // delimiter, which is why the second part reads as empty.
  folder_.Write("other.mht",
                "Subject: Saved page\r\n"
                "Content-Type: multipart/related;\ttype=\"text/html\"; BOUNDARY=\"=_b\"\r\n"
                "\r\n"
                "preamble\r\n\r\n"
                "--=_b\r\n"
                "Content-Location: http://example.org/a/page.htm\r\n"
                "Content-Transfer-Encoding: 8bit\r\n"
                "\r\n"
                "plain text\r\n\r\n"
                "--=_b\r\n"
                "Content-Location: loose\r\n"
                "\r\n"
                "\r\n\r\n"
                "--=_b--\r\n");
  auto volume = NewVolume("other.mht", kAfsModeRead);
  volume->Open();
  ASSERT_EQ(volume->Files()->Count(), 2);
  TMhtFileEntry* page = volume->Files()->GetEntry(0);
  // A location is split behind its last slash, and one without a slash is all name. An index past
  // the last entry gives null, not an exception.
  EXPECT_EQ(page->Path(), "http://example.org/a/");
  EXPECT_EQ(page->Name(), "page.htm");
  EXPECT_EQ(volume->Files()->GetEntry(1)->Name(), "loose");
  EXPECT_EQ(volume->Files()->GetEntry(2), nullptr);
  EXPECT_EQ(ReadFile(*volume, "page.htm"), "plain text");
  EXPECT_EQ(ReadFile(*volume, "loose"), "");
  volume->Close();
}

TEST_F(MhtVolumes, AddsPartsToAnExistingDocument) {
  WriteGolden("report.mht");
  auto volume = NewVolume("report.mht", kAfsModeReadWrite);
  volume->Open();
  // Creating a file under a name already in use adds another part and leaves the first alone, so
  // the document ends up with two images. The new part goes where the end marker stood, and the
  // marker follows it again.
  volume->CloseFile(WriteFile(*volume, "chart.gif", kGif));
  // An existing part rewritten with text of the same length stays in place;
  // one of another length is refused and the document kept.
  TAfsHandle page = volume->OpenFile("index.html", kAfsModeReadWrite, kAfsShareRead);
  // Six bytes are two whole Base64 groups, so just the first 8 of the 92 stored characters change.
  volume->Write(page, "<HTML>", 6);
  volume->CloseFile(page);
  page = volume->OpenFile("index.html", kAfsModeReadWrite, kAfsShareRead);
  // 67 bytes and 13 more make 80, whose Base64 text no longer fits the old place. The refusal
  // comes when the file is closed, not at Write.
  volume->SetPosition(page, volume->GetFileSize(page));
  volume->Write(page, "<!-- more -->", 13);
  ExpectRaises<EAfs>([&] { volume->CloseFile(page); },
                     "Unable to rewrite a part of another length in place (index.html)");
  volume->Close();
  // The expected part is its own header, the 8 new characters, and the old text from the same
  // offset on.
  const std::string part = kHtmlPart.substr(0, kHtmlPart.find("PGh0")) + "PEhUTUw+";
  EXPECT_EQ(ReadWholeFile(folder_ / "report.mht"),
            kHeader + part + kHtmlPart.substr(part.size()) + kGifPart + kGifPart + kEnd);

  volume->SetMode(kAfsModeRead);
  volume->Open();
  EXPECT_EQ(volume->Files()->Count(), 3);
  EXPECT_EQ(ReadFile(*volume, "index.html"), "<HTML>" + kHtml.substr(6));
  volume->Close();
}

TEST_F(MhtVolumes, OpensMissingAndDamagedDocumentsSafely) {
  // Mode 1 makes a missing document; mode 0 needs one.
  auto made = NewVolume("new.mht", kAfsModeReadWrite);
  made->Open();
  made->Close();
  EXPECT_EQ(ReadWholeFile(folder_ / "new.mht"), kHeader + kEnd);
  EXPECT_THROW(NewVolume("missing.mht", kAfsModeRead)->Open(), EAdvFile);

  folder_.Write("broken.mht", "Subject: no end of the header\r\n");
  // No blank line ends this header. The failed Open is not counted, so no Close is owed for it.
  auto broken = NewVolume("broken.mht", kAfsModeRead);
  ExpectRaises<EAfs>([&] { broken->Open(); }, "Unable to read the document header");
  EXPECT_EQ(broken->OpenCount(), 0);

  // A part cut short, and Base64 that is not whole groups.
  folder_.Write("cut.mht", kHeader + kHtmlPart.substr(0, kHtmlPart.size() - 11));
  auto cut = NewVolume("cut.mht", kAfsModeRead);
  cut->Open();
  EXPECT_EQ(cut->End(), 0);
  ExpectRaises<EAdvanced>([&] { ReadFile(*cut, "index.html"); }, "Base64: Incorrect string format");
  cut->Close();
}

// A search starts at the position of the file and leaves it behind the match, so repeated calls
// walk forward. The results are offsets from the start of the file, or -1.
TEST(StreamSearchers, FindPatternsThatOverlapTheirOwnStart) {
  TTempFolder folder;
  const std::string path =
      folder.Write("data", "xaaab--ab--abc---abc" + std::string(300, 'z') + "END");
  auto file = TAdvFile::CreateOpen(path, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  // The file has 323 bytes: 65536 holds it whole, 256 does not, and 4 is shorter than the five
  // characters of the longest pattern. The results must not depend on where the cache ends.
  for (const int32_t cache : {256, 4, 65536}) {
    SCOPED_TRACE(cache);
    auto searcher = TStreamSearcher::CreateOn(file.get(), cache);
    file->SetPosition(0);
    // At offset 1 two letters match and the third fails. The search has to go on at 2, inside the
    // text it has already compared.
    EXPECT_EQ(searcher->Find("aab"), 2);
    EXPECT_EQ(file->GetPosition(), 5);
    // The attempt at 5 fails on the dash at 9, and that same dash begins the real match. The next
    // one lies at 15, as the first of the three dashes from 14 on does not belong to it.
    EXPECT_EQ(searcher->Find("--abc"), 9);
    EXPECT_EQ(searcher->Find("--abc"), 15);
    EXPECT_EQ(searcher->Find("END"), 320);
    EXPECT_EQ(searcher->Find("END"), -1);
    file->SetPosition(0);
    EXPECT_EQ(searcher->Find("zzzzZ"), -1);
  }
}

TEST(MimeHeaders, FindTheLastLineOfAName) {
  auto headers = MakeRef<TMimeHeaders>();
  // Two lines carry the same name in different case, and the later one, at index 1, wins. Its
  // value loses the blanks and the tab around it as well as the quotes. A name that is not there
  // gives index -1 and an empty value.
  headers->SetHeaderText("Content-Type: a\r\ncontent-type:  \"b/c\" \t\r\nX-Other: d");
  EXPECT_EQ(headers->Count(), 3);
  EXPECT_EQ(headers->FindHeader("CONTENT-TYPE"), 1);
  EXPECT_EQ(headers->GetHeader("Content-Type"), "b/c");
  EXPECT_EQ(headers->FindHeader("Subject"), -1);
  EXPECT_EQ(headers->GetHeader("Subject"), "");
}

}  // namespace
