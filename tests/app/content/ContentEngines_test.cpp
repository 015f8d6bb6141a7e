// The content engine over storages written through the model: a web
// object's page, a message's page, a terminal page, raw saves, and the
// failures a run reports.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/content/ContentActions.h"
#include "app/content/ContentFiles.h"
#include "app/content/ContentSources.h"
#include "app/content/MIMEs.h"
#include "app/content/Mails.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Metrics.h"
#include "tests/app/content/MailTesting.h"
#include "tests/reports/engines/EngineTesting.h"

namespace {

using mail_testing::FolderEntries;
using mail_testing::ReadWhole;
using mail_testing::ReplaceAll;

constexpr int32_t kContentDay = 45000;

// A 1x1 GIF image.
const std::string kDotGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
    "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    42);

const std::string kPolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src file: "
    "data:; media-src file:; style-src 'unsafe-inline' file:; font-src file:\">";

class ContentEngineTest : public engine_testing::EngineFixture {
 protected:
  // A storage whose one day holds the contents, one item each; opened into
  // the list of open storages.
  void WriteContents(const std::vector<std::string>& contents) {
    TRef<TStorage> storage = WriteStorageWith("content.Storage", [&](TStorage& s, THitStore& store,
                                                                    THit& hit) {
      TRef<TDataStore> data = MakeRef<TDataStore>();
      data->SetStorage(&s);
      data->SetVolume(s.Volume());
      data->ForWriting();
      data->SelectDay(kContentDay);
      for (const std::string& content : contents) {
        TRef<TAdvMemory> bytes = TAdvMemory::CreateCapacity(static_cast<int32_t>(content.size()) + 1);
        if (!content.empty()) bytes->Write(content.data(), static_cast<int32_t>(content.size()));
        bytes->SetPosition(0);
        offsets_.push_back(data->WriteContent(*bytes));
      }
      data->Close();
      storage_testing::FillHit(hit, 1);
      hit.SetDateTime(kContentDay + 0.5);
      store.SelectDay(kContentDay);
      store.WriteHit(hit);
    });
    storage_path_ = storage->Path();
    storages_->Open(storage_path_);
  }

  // A hit of the storage with the content item `item`.
  TRef<TTalladorHit> HitOf(int item, uint8_t protocol, const std::string& resource = "") {
    TRef<TTalladorHit> hit = MakeRef<TTalladorHit>();
    hit->SetProtocol(protocol);
    hit->SetDateTime(kContentDay + 0.5);
    hit->SetContentOffset(offsets_[static_cast<std::size_t>(item)]);
    hit->SetResource(resource);
    hit->SetStoragePath(storage_path_);
    return hit;
  }

  // One run as the report module makes it; the failure's reason, if any.
  std::string Run(TTalladorHit& hit, const std::string& file, bool preview) {
    engine_->SetActionCount(1);
    engine_->SetRequest(&metrics_, storages_.get(), &hit, file, preview);
    try {
      engine_->Run();
    } catch (const EAdvanced& e) {
      return e.Reason();
    }
    return {};
  }

  std::string Preview() const { return preview_ / "preview.htm"; }

  volumes_testing::TTempFolder preview_;
  TRef<TStorages> storages_ = MakeRef<TStorages>();
  TRef<TContentEngine> engine_ = MakeRef<TContentEngine>();
  TMetrics metrics_;
  std::vector<int64_t> offsets_;
  std::string storage_path_;
};

std::string WebPage(const std::string& href, const std::string& name, const std::string& type,
                    const std::string& size, bool image) {
  return "<html>\r\n<head>\r\n" + kPolicy +
         "\r\n<style>\r\nbody { border: none; margin: 4px; font-size: 10pt; }\r\n"
         "div { font-family: verdana; font-size: 10pt; padding: 8px; background: #e0e0e0 }\r\n"
         "a { color: navy; text-decoration: none }\r\n"
         "a:hover { text-decoration: underline }\r\n</style>\r\n</head>\r\n<body>\r\n"
         "<div><b>File: </b><a href=\"" +
         href + "\" target=\"_blank\">" + name + "</a><br>\r\n<b>Type: </b>" + type +
         "<br>\r\n<b>Size: </b>" + size + "</div>" +
         (image ? "\r\n<br><img src=\"" + href + "\">" : "") + "</body>\r\n</html>";
}

TEST_F(ContentEngineTest, AGifShowsItsFileItsTypeAndTheImage) {
  WriteContents({kDotGif});
  TRef<TTalladorHit> hit = HitOf(0, kProtocolHTTP, "/images/a%20dot.gif");
  EXPECT_EQ(Run(*hit, Preview(), true), "");
  EXPECT_FALSE(engine_->Failed());
  const std::string object = preview_ / "a dot.gif";
  EXPECT_EQ(ReadWhole(object), kDotGif);
  EXPECT_EQ(ReadWhole(Preview()),
            WebPage(preview_ / "a%20dot.gif", "a dot.gif", "image/gif",
                    FormatSizeWithUnit(metrics_.SizeUnit, 42), true));
}

TEST_F(ContentEngineTest, AWebObjectsNameStaysInsideTheFolderAndOffThePage) {
  WriteContents({"plain words\n"});
  struct TCase {
    const char* resource;
    const char* name;  // empty: a number
  };
  const TCase cases[] = {
      {"/dir/", "unknown"},        {"/dir/%2E%2E", "unknown"},  {"/dir/.", "unknown"},
      {"/dir/a%2Fb", "a-b"},       {"/dir/a%00b", "a-b"},       {"c:\\x\\a%3Cb%3E", "a-b-"},
      {"/dir/preview.htm", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.resource);
    TRef<TTalladorHit> hit = HitOf(0, kProtocolHTTP, c.resource);
    ASSERT_EQ(Run(*hit, Preview(), true), "");
    const std::string name = engine_->ContentAction()->ObjectName();
    if (*c.name != '\0') {
      EXPECT_EQ(name, c.name);
    } else {
      EXPECT_EQ(name.find_first_not_of("0123456789"), std::string::npos) << name;
    }
    EXPECT_EQ(ReadWhole(preview_ / name), "plain words\n");
    EXPECT_NE(ReadWhole(Preview()).find("text/plain"), std::string::npos);
  }
}

TEST_F(ContentEngineTest, AMessageThatFailsToParseStillGetsItsPageAndTheRunFails) {
  WriteContents({"From: Ann <ann@example.org>\r\nSubject: broken\r\n"
                 "Content-Type: text/plain; charset\r\n\r\nbody\r\n.\r\n"});
  TRef<TTalladorHit> hit = HitOf(0, kProtocolSMTP);
  EXPECT_EQ(Run(*hit, Preview(), true), "");
  EXPECT_TRUE(engine_->Failed());
  const std::string page = ReadWhole(Preview());
  EXPECT_NE(page.find("<b>Subject: </b>broken<br>"), std::string::npos) << page;
  EXPECT_NE(page.find("mailto:ann@example.org\">Ann</a>"), std::string::npos) << page;
  EXPECT_NE(page.find("</HTML>\r\n"), std::string::npos) << page;
}

TEST_F(ContentEngineTest, AMessagesPartsAreDeletedWithTheActionButNoOtherFile) {
  WriteContents({"Subject: parts\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\n"
                 "Content-Type: text/plain\r\n\r\nfirst\r\n--b\r\n"
                 "Content-Type: application/pdf; name=\"keep.txt\"\r\n\r\nsecond\r\n--b--\r\n.\r\n"});
  // A file that was there before: a part of that name must neither
  // overwrite nor delete it.
  { std::ofstream(preview_ / "keep.txt") << "mine"; }
  TRef<TTalladorHit> hit = HitOf(0, kProtocolNNTP);
  EXPECT_EQ(Run(*hit, Preview(), true), "");
  EXPECT_FALSE(engine_->Failed());
  TMailParts& parts = engine_->ContentAction()->Message().Parts();
  ASSERT_EQ(parts.Count(), 2);
  const std::string text_part = parts.GetPart(0)->Name();
  const std::string pdf_part = parts.GetPart(1)->Name();
  EXPECT_EQ(pdf_part.rfind("part_", 0), 0u) << pdf_part;
  EXPECT_EQ(parts.GetPart(1)->Caption(), "keep.txt");
  EXPECT_EQ(ReadWhole(preview_ / pdf_part), "second\r\n");
  std::vector<std::string> expected{"keep.txt", pdf_part, text_part, "preview.htm"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(preview_ / ""), expected);
  engine_->SetActionCount(1);  // the next run's actions replace this one
  EXPECT_EQ(FolderEntries(preview_ / ""), (std::vector<std::string>{"keep.txt", "preview.htm"}));
  EXPECT_EQ(ReadWhole(preview_ / "keep.txt"), "mine");
}

TEST_F(ContentEngineTest, AnEmptyFolderOfPartsGoesWithTheAction) {
  WriteContents({"Content-Type: text/plain\r\n\r\nonly\r\n.\r\n"});
  const std::string folder = preview_ / "made/";
  const std::string page = folder + "page.htm";
  TRef<TTalladorHit> hit = HitOf(0, kProtocolSMTP);
  EXPECT_EQ(Run(*hit, page, true), "");
  EXPECT_EQ(FolderEntries(folder).size(), 2u);
  std::filesystem::remove(page);  // the viewer is done with the page
  engine_ = MakeRef<TContentEngine>();
  EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(ContentEngineTest, TerminalTrafficIsShownEscaped) {
  WriteContents({"login: <root>\r\nok & in\n"});
  TRef<TTalladorHit> hit = HitOf(0, kProtocolTelnet);
  EXPECT_EQ(Run(*hit, Preview(), true), "");
  EXPECT_EQ(ReadWhole(Preview()),
            "<html>\r\n<head>\r\n" + kPolicy +
                "\r\n<style>\r\nbody { border: none; margin: 4px; font-family: \"courier new\"; "
                "font-size: 10pt; background: black; color: white }\r\n</style>\r\n</head>\r\n"
                "<body>\r\nlogin: &lt;root&gt;\r\n<br>ok &amp; in\r\n<br></body>\r\n</html>");
}

TEST_F(ContentEngineTest, EmptyContentGivesAnEmptyFileAndASaveCopiesTheBytes) {
  const std::string raw_mail = "Subject: as captured\r\n\r\n<b>\r\n\x01\xff.\r\n";
  WriteContents({"", raw_mail});
  TRef<TTalladorHit> empty = HitOf(0, kProtocolHTTP, "/x.gif");
  EXPECT_EQ(Run(*empty, Preview(), true), "");
  EXPECT_TRUE(std::filesystem::exists(Preview()));
  EXPECT_EQ(ReadWhole(Preview()), "");

  TRef<TTalladorHit> mail = HitOf(1, kProtocolSMTP);
  const std::string saved = preview_ / "saved.eml";
  { std::ofstream(saved) << "an older copy, longer than the message itself"; }
  EXPECT_EQ(Run(*mail, saved, false), "");
  EXPECT_FALSE(engine_->Failed());
  EXPECT_EQ(ReadWhole(saved), raw_mail);
}

TEST_F(ContentEngineTest, NothingIsWrittenForAStorageThatIsNotOpen) {
  WriteContents({"x"});
  TRef<TTalladorHit> hit = HitOf(0, kProtocolHTTP, "/x");
  hit->SetStoragePath(preview_ / "other.Storage");
  EXPECT_EQ(Run(*hit, Preview(), true), "");
  EXPECT_TRUE(engine_->Failed());
  EXPECT_TRUE(FolderEntries(preview_ / "").empty());
}

TEST_F(ContentEngineTest, AFolderThatCannotBeMadeIsReportedWithTheSystemsReason) {
  WriteContents({"x"});
  { std::ofstream(preview_ / "file") << "a file, not a folder"; }
  TRef<TTalladorHit> hit = HitOf(0, kProtocolHTTP, "/x");
  const std::string reason = Run(*hit, preview_ / "file/sub/page.htm", true);
  EXPECT_EQ(reason.rfind("Unable to access temporary content folder '" + (preview_ / "file/sub/") +
                             "'. [",
                         0),
            0u)
      << reason;
  EXPECT_GT(reason.size(), reason.find("[") + 2);
}

TEST_F(ContentEngineTest, APageIsNeverWrittenThroughALink) {
  WriteContents({"x"});
  const std::string target = preview_ / "target";
  { std::ofstream(target) << "untouched"; }
  std::filesystem::create_symlink(target, Preview());
  TRef<TTalladorHit> hit = HitOf(0, kProtocolFTP);
  EXPECT_NE(Run(*hit, Preview(), true), "");
  EXPECT_EQ(ReadWhole(target), "untouched");
}

TEST(ContentEngineSources, AStoppedActionReadsNoMoreContent) {
  TRef<TAdvMemory> window = TAdvMemory::CreateCapacity(8);
  window->Write("abcdefgh", 8);
  window->SetPosition(0);
  TRef<TAction> action = MakeRef<TAction>();
  TRef<TContentSource> source = MakeRef<TContentSource>();
  source->SetWindow(window.get(), action.get());
  char bytes[4];
  source->Read(bytes, 4);
  EXPECT_EQ(source->Position(), 4);
  action->Stop();
  EXPECT_THROW(source->Read(bytes, 4), EAdvStream);
  EXPECT_EQ(source->Position(), 4);
}

}  // namespace
