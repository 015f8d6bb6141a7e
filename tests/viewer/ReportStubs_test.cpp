/*
 * Runs the report stub's functions inside the test, with openers that take the browser's place.
 * RunReportStub writes a page, hands its path to the opener and, for a report it can show, serves
 * the container until the idle limit passes. FetchingReportOpener follows that page to the server,
 * while RecordingReportOpener keeps the paths it is given, which suits the runs that fail or
 * extract.
 */
#include "viewer/ReportStubs.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/VXRVolumes.h"
#include "platform/Files.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/viewer/ReportFetching.h"

namespace {

using support_testing::ReadWholeFile;
using support_testing::TTempFolder;

TEST(ReportStubs, TargetsFromTheArguments) {
  // An address is split at '|' and its escapes are decoded, so a%23b.vxr names the file a#b.vxr.
  // The scheme matches in either case while the path keeps its own, and vorlexish.vxr, lacking the
  // colon, is a plain path. Without arguments the program's own path is the report.
  const struct {
    std::vector<std::string> arguments;
    const char* container;
    const char* document;
  } cases[] = {
      {{}, "/opt/self.exe", ""},
      {{"/r/week.vxr"}, "/r/week.vxr", ""},
      {{"vorlex:/r/a%23b.vxr|sub/p.html"}, "/r/a#b.vxr", "sub/p.html"},
      {{"VORLEX:/R/Week.vxr"}, "/R/Week.vxr", ""},
      {{"vorlexish.vxr"}, "vorlexish.vxr", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.container);
    const TReportStubTarget target = ReportStubTargetOf(c.arguments, "/opt/self.exe");
    EXPECT_EQ(target.container, c.container);
    EXPECT_EQ(target.document, c.document);
  }
  // The blank, '&', '"' and '%' become %20, %26, %22 and %25; the slash stays, as it separates
  // folders.
  EXPECT_EQ(ReportDocumentAddress("http://127.0.0.1:1/t/", "sub/a b&c\"%.html"),
            "http://127.0.0.1:1/t/sub/a%20b%26c%22%25.html");
}

TEST(ReportStubs, TheRedirectPageIsPrivateAndEscaped) {
  TTempFolder temp;
  const std::string page = WriteReportRedirectPage(temp.Path(), "http://127.0.0.1:9/t/a\"<b>&.html");
  uint32_t mode = 0;
  ASSERT_TRUE(platform::FileModeOf(page, &mode));
  EXPECT_EQ(mode, 0600u);
  const std::string text = ReadWholeFile(page);
  // An unescaped quote would end the content attribute early and cut the address short.
  EXPECT_NE(text.find("content=\"0;url=http://127.0.0.1:9/t/a&quot;&lt;b&gt;&amp;.html\""),
            std::string::npos)
      << text;
  EXPECT_NE(WriteReportRedirectPage(temp.Path(), "x"), page);  // a new name each time
}

// Reads the redirect page it is handed and fetches the page's address from
// the server, as the browser would.
class FetchingReportOpener : public TReportStubOpener {
 public:
  bool Open(const std::string& page) override {
    page_path = page;
    // Address and mode are read during the call, since the page is gone once RunReportStub
    // returns.
    address = viewer_testing::RedirectPageAddress(page);
    uint32_t mode = 0;
    platform::FileModeOf(page, &mode);
    page_mode = mode;
    // The fetch gets its own thread so that Open returns at once and RunReportStub can go on. The
    // thread writes `answer` through `this`, so it has to be joined before `answer` is read or the
    // opener destroyed.
    fetcher = std::thread([this] { answer = viewer_testing::FetchReportAddress(address); });
    return true;
  }
  std::string page_path;
  std::string address;
  uint32_t page_mode = 0;
  std::thread fetcher;
  std::string answer;
};

TEST(ReportStubs, ShowsTheReportThroughTheRedirectPageAndEndsWhenIdle) {
  TTempFolder temp;
  const std::string path = temp / "week.vxr";
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  volume->SaveIndex("frame.html");
  volumes_testing::WriteWholeEntity(volume.get(), "frame.html", "<frameset/>");
  volumes_testing::WriteWholeEntity(volume.get(), "sub/p 1.html", "page one");
  volume->Close();
  const std::string runtime = temp.MakeFolder("runtime");

  // The plain path shows the index document; the address names one in a folder, its %20 standing
  // for the blank in "p 1.html".
  for (const auto& [argument, expected] :
       {std::pair<std::string, std::string>{path, "<frameset/>"},
        {"vorlex:" + path + "|sub/p%201.html", "page one"}}) {
    SCOPED_TRACE(argument);
    FetchingReportOpener opener;
    std::ostringstream errors;
    TReportServerOptions options;
    options.idle_milliseconds = 1500;  // room for a slow start of the fetching thread
    // Nothing here stops the server: the call returns once 1500 ms pass without a request.
    EXPECT_EQ(RunReportStub({argument}, opener, errors, options, runtime), 0);
    opener.fetcher.join();
    EXPECT_EQ(opener.answer, expected);
    EXPECT_EQ(opener.page_mode, 0600u);
    EXPECT_EQ(opener.address.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(opener.page_path));  // removed at the end
    EXPECT_EQ(errors.str(), "");
  }
}

// Keeps the pages it is handed.
class RecordingReportOpener : public TReportStubOpener {
 public:
  bool Open(const std::string& page) override {
    pages.push_back(page);
    return true;
  }
  std::vector<std::string> pages;
};

// A failure goes to the error stream and to a private page in the browser,
// its text escaped.
TEST(ReportStubs, AMissingReportIsAnErrorShownInTheBrowser) {
  TTempFolder temp;
  RecordingReportOpener opener;
  std::ostringstream errors;
  const std::string gone = temp / "<gone>.vxr";
  // The failure still gives 0: it is told through the error stream and the page. That page
  // outlives the call, as it is read below.
  EXPECT_EQ(RunReportStub({gone}, opener, errors, {}, temp.Path()), 0);
  EXPECT_EQ(errors.str(), "VXR Error: The report " + gone + " does not exist.\n");
  ASSERT_EQ(opener.pages.size(), 1u);
  uint32_t mode = 0;
  ASSERT_TRUE(platform::FileModeOf(opener.pages[0], &mode));
  EXPECT_EQ(mode, 0600u);
  const std::string page = ReadWholeFile(opener.pages[0]);
  EXPECT_NE(page.find("<title>VXR Error</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("The report " + (temp / "&lt;gone&gt;.vxr") + " does not exist."),
            std::string::npos)
      << page;
}

// The extracted folder is the report's path less its extension, also when
// the report lies in another folder than the current one.
TEST(ReportStubs, ExtractsIntoThePathLessItsExtension) {
  // The dot in /r.d belongs to a folder, so that path has no extension to drop, and /r/.vxr would
  // leave no name; both give an empty string.
  EXPECT_EQ(ReportExtractFolder("/r/week.vxr"), "/r/week");
  EXPECT_EQ(ReportExtractFolder("/r.d/week"), "");
  EXPECT_EQ(ReportExtractFolder("/r/.vxr"), "");

  TTempFolder temp;
  const std::string path = temp / "in/week.vxr";
  std::filesystem::create_directories(temp / "in");
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  volume->SaveIndex("frame.html");
  volumes_testing::WriteWholeEntity(volume.get(), "frame.html", "<frameset/>");
  volumes_testing::WriteWholeEntity(volume.get(), "img/a.gif", "GIF");
  volume->Close();

  RecordingReportOpener opener;
  std::ostringstream errors;
  EXPECT_EQ(RunReportStub({"--extract", path}, opener, errors, {}, temp.Path()), 0);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(ReadWholeFile(temp / "in/week/frame.html"), "<frameset/>");
  EXPECT_EQ(ReadWholeFile(temp / "in/week/img/a.gif"), "GIF");
  EXPECT_TRUE(opener.pages.empty());

  // Commands without their file, and a report that is none, are errors.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--extract"}, std::vector<std::string>{"--make-exe", ""},
        std::vector<std::string>{"--extract", temp.Write("junk.vxr", "junk")}}) {
    // A fresh stream per round lets the prefix check see this round's message, while the shared
    // opener adds up the pages.
    std::ostringstream failure;
    EXPECT_EQ(RunReportStub(arguments, opener, failure, {}, temp.Path()), 0);
    EXPECT_EQ(failure.str().rfind("VXR Error: ", 0), 0u) << failure.str();
  }
  EXPECT_EQ(opener.pages.size(), 3u);  // one error page each
}

}  // namespace
