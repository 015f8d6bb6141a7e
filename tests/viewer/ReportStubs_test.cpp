#include "viewer/ReportStubs.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/VXRVolumes.h"
#include "platform/Files.h"
#include "platform/Sockets.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

using support_testing::ReadWholeFile;
using support_testing::TTempFolder;

TEST(ReportStubs, TargetsFromTheArguments) {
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
    const std::string text = ReadWholeFile(page);
    const std::size_t start = text.find("url=") + 4;
    address = text.substr(start, text.find('"', start) - start);
    uint32_t mode = 0;
    platform::FileModeOf(page, &mode);
    page_mode = mode;
    fetcher = std::thread([this] { answer = Fetch(address); });
    return true;
  }
  static std::string Fetch(const std::string& address) {
    // http://127.0.0.1:<port>/<path>
    const std::size_t port_start = address.find(':', 5) + 1;
    const std::size_t path_start = address.find('/', port_start);
    const auto port = static_cast<uint16_t>(std::stoi(address.substr(port_start)));
    platform::SocketHandle handle = platform::kInvalidSocket;
    uint32_t loopback = 0;
    std::string error;
    platform::MakeSocket(2, 1, 6, handle);
    platform::ResolveHostIPv4("127.0.0.1", loopback, error);
    if (platform::ConnectIPv4(handle, loopback, port, 2000) != 0) return "no connection";
    const std::string request = "GET " + address.substr(path_start) + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                std::to_string(port) + "\r\n\r\n";
    std::size_t count = 0;
    platform::SendSome(handle, request.data(), request.size(), 2000, count);
    std::string answer;
    char buffer[4096];
    while (platform::ReceiveSome(handle, buffer, sizeof buffer, 5000, count) == 0 && count > 0)
      answer.append(buffer, count);
    platform::CloseSocket(handle);
    return answer.substr(answer.find("\r\n\r\n") + 4);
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

  for (const auto& [argument, expected] :
       {std::pair<std::string, std::string>{path, "<frameset/>"},
        {"vorlex:" + path + "|sub/p%201.html", "page one"}}) {
    SCOPED_TRACE(argument);
    FetchingReportOpener opener;
    std::ostringstream errors;
    TReportServerOptions options;
    options.idle_milliseconds = 1500;  // room for a slow start of the fetching thread
    EXPECT_EQ(RunReportStub({argument}, opener, errors, options, runtime), 0);
    opener.fetcher.join();
    EXPECT_EQ(opener.answer, expected);
    EXPECT_EQ(opener.page_mode, 0600u);
    EXPECT_EQ(opener.address.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(opener.page_path));  // removed at the end
    EXPECT_EQ(errors.str(), "");
  }
}

TEST(ReportStubs, AMissingReportIsAnError) {
  TTempFolder temp;
  FetchingReportOpener opener;
  std::ostringstream errors;
  EXPECT_EQ(RunReportStub({temp / "gone.vxr"}, opener, errors, {}, temp.Path()), 0);
  EXPECT_EQ(errors.str().rfind("VXR Error: ", 0), 0u) << errors.str();
  EXPECT_TRUE(opener.page_path.empty());
}

// The extracted folder is the report's path less its extension, also when
// the report lies in another folder than the current one.
TEST(ReportStubs, ExtractsIntoThePathLessItsExtension) {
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

  FetchingReportOpener opener;
  std::ostringstream errors;
  EXPECT_EQ(RunReportStub({"--extract", path}, opener, errors), 0);
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(ReadWholeFile(temp / "in/week/frame.html"), "<frameset/>");
  EXPECT_EQ(ReadWholeFile(temp / "in/week/img/a.gif"), "GIF");
  EXPECT_TRUE(opener.page_path.empty());

  // Commands without their file, and a report that is none, are errors.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--extract"}, std::vector<std::string>{"--make-exe", ""},
        std::vector<std::string>{"--extract", temp.Write("junk.vxr", "junk")}}) {
    std::ostringstream failure;
    EXPECT_EQ(RunReportStub(arguments, opener, failure), 0);
    EXPECT_EQ(failure.str().rfind("VXR Error: ", 0), 0u) << failure.str();
  }
}

}  // namespace
