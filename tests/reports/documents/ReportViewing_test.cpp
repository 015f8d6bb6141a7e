// A published report container shown as the user sees it: through the viewer
// library's Launch, the desktop, the registered viewer program and its
// loopback server, and in a real browser (Debian's chromium, headless).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/ReportViewers.h"
#include "foundation/volumes/VXRVolumes.h"
#include "platform/Processes.h"
#include "platform/Programs.h"
#include "platform/Sockets.h"
#include "reports/documents/Documents.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/reports/documents/DocumentTesting.h"
#include "tests/viewer/ReportFetching.h"
#include "viewer/ReportServers.h"
#include "viewer/ReportStubs.h"
#include "viewer/ReportViewerRegistrations.h"

namespace {

namespace fs = std::filesystem;
using support_testing::ReadWholeFile;
using support_testing::TEnvironmentScope;
using support_testing::TTempFolder;

class ReportViewing : public ::testing::Test {
 protected:
  // The sales script written as a format-0 report (framed HTML in a
  // container) at reports/`name`.
  TRef<TDocument> Publish(const std::string& name) {
    TRef<TDocument> document = CreateDocument(0);
    document->SetFileName(reports_ + name);
    document->SetStylesFolder(files_.sources);
    document->SetReportStyle("Report.css");
    documents_testing::WriteScript(*document, files_);
    return document;
  }

  static std::string ContainerEntry(const std::string& path, const std::string& name) {
    auto volume = TTalladorVolume::CreateNamed(path);
    volume->Open();
    const std::string text = volumes_testing::ReadWholeEntity(volume.get(), name);
    volume->Close();
    return text;
  }

  TTempFolder folder_;
  TEnvironmentScope environment_{{"XDG_CONFIG_HOME", folder_ / "config"},
                                 {"XDG_DATA_HOME", folder_ / "data"},
                                 {"XDG_RUNTIME_DIR", folder_.MakeFolder("run")}};
  documents_testing::TScriptFiles files_{folder_};
  std::string reports_ = folder_.MakeFolder("reports/");
};

// Display hands the report to the registered viewer library, whose Launch
// asks the desktop to open its "vorlex:" address; the desktop starts the
// registered viewer program with it (as the desktop entry says), which
// serves the report to the browser. MakeExe writes a self-viewing program.
TEST_F(ReportViewing, AFormat0ReportIsServedOnceTheViewerIsRegistered) {
  fs::permissions(folder_ / "run", fs::perms::owner_all);
  TRef<TDocument> document = Publish("Sales Week #1.vxr");
  auto& web = static_cast<TWebDocument&>(*document);
  const std::string container = reports_ + "Sales Week #1.vxr";

  support_testing::TRecordingOpener opener;
  const std::string installed = fs::path(REPORT_VIEWER_LIBRARY).parent_path().string();
  ASSERT_TRUE(RegisterReportViewerInstalledIn(installed, folder_ / "data"));
  EXPECT_TRUE(web.Display());
  support_testing::TOpenerRuns runs = opener.WaitForRuns(1);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::vector<std::string>{"vorlex:" + reports_ + "Sales Week %231.vxr"});

  std::string library;
  ASSERT_TRUE(FindReportViewerLibrary(library));
  platform::ProcessHandle pid = 0;
  ASSERT_EQ(platform::StartProcess(ReportStubPath(library), runs[0], pid), 0);
  runs = opener.WaitForRuns(2);
  std::string start_page;
  if (runs.size() == 2 && runs[1].size() == 1)
    start_page = viewer_testing::FetchReportAddress(viewer_testing::RedirectPageAddress(runs[1][0]));
  platform::TerminateProcess(pid);
  platform::ProcessStatus status;
  platform::WaitProcess(pid, status);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(start_page, ContainerEntry(container, "Sales Week #1.html"));

  web.MakeExe(reports_ + "Sales.exe");
  EXPECT_EQ(ReadWholeFile(reports_ + "Sales.exe"),
            ReadWholeFile(ReportStubPath(library)) + ReadWholeFile(container));
}

// A loopback listener that records whether anyone connected.
class TUnwantedListener {
 public:
  TUnwantedListener() {
    platform::MakeSocket(2, 1, 6, handle_);
    platform::BindIPv4Loopback(handle_, 0);
    platform::ListenSocket(handle_, 8);
    uint32_t address = 0;
    platform::SocketLocalAddress(handle_, address, port_);
  }
  ~TUnwantedListener() { platform::CloseSocket(handle_); }
  uint16_t Port() const { return port_; }
  bool Reached() const {
    bool ready = false, failed = false;
    platform::WaitSocket(handle_, false, 0, ready, failed);
    return ready;
  }

 private:
  platform::SocketHandle handle_ = platform::kInvalidSocket;
  uint16_t port_ = 0;
};

// The browser is started as a desktop's opener would start it, on the
// redirect page; headless, as root in CI (no sandbox), with a small /dev/shm.
class TChromiumOpener : public TReportStubOpener {
 public:
  TChromiumOpener(std::string chromium, std::string profile, std::string screenshot)
      : chromium_(std::move(chromium)),
        profile_(std::move(profile)),
        screenshot_(std::move(screenshot)) {}
  bool Open(const std::string& page) override {
    platform::ProcessLimits limits;
    limits.timeout_ms = 90000;
    platform::RunProcessWithInput(
        chromium_,
        {"--headless", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
         "--no-first-run", "--user-data-dir=" + profile_, "--window-size=1024,700",
         "--virtual-time-budget=8000", "--screenshot=" + screenshot_, "file://" + page},
        "", limits, run);
    return true;
  }
  platform::ProcessRun run;

 private:
  std::string chromium_, profile_, screenshot_;
};

// The framed report in chromium: the frame set and both frames come from the
// server (its request log; the browser's own dump shows the top document
// only), the picture of the window is kept for review, and an image of a
// report page that names another server on the loopback is never fetched:
// the content policy allows the container's images only.
TEST_F(ReportViewing, ChromiumShowsTheFramedReportFromTheServerOnly) {
  const std::string chromium = platform::FindProgramOnPath("chromium");
  if (chromium.empty()) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true")
      FAIL() << "chromium is not installed (scripts/setup.sh installs it)";
    GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it); CI runs this";
  }
  fs::permissions(folder_ / "run", fs::perms::owner_all);
  Publish("Sales.vxr");
  const std::string container = reports_ + "Sales.vxr";
  TUnwantedListener outside;
  {
    auto volume = TTalladorVolume::CreateNamed(container);
    volume->SetMode(kAfsModeReadWrite);
    volume->Open();
    const std::string page = volumes_testing::ReadWholeEntity(volume.get(), "Sales_files/page1.html");
    volumes_testing::WriteWholeEntity(
        volume.get(), "Sales_files/page1.html",
        page + "<img src=\"http://127.0.0.1:" + std::to_string(outside.Port()) + "/track.png\">");
    volume->Close();
  }

  const std::string screenshots = std::string(REPORT_SCREENSHOTS_FOLDER) + "/viewer";
  fs::create_directories(screenshots);
  const std::string screenshot = screenshots + "/framed-report.png";
  fs::remove(screenshot);
  TReportServerOptions options;
  options.container = container;
  options.idle_milliseconds = 120000;
  TReportServer server(options);
  server.Start();
  std::thread serving([&] { server.Run(); });
  TChromiumOpener browser(chromium, folder_ / "profile", screenshot);
  browser.Open(WriteReportRedirectPage(folder_ / "run", server.StartAddress()));
  server.Stop();
  serving.join();

  EXPECT_TRUE(browser.run.status.exited && browser.run.status.exit_code == 0)
      << browser.run.errors;
  const std::vector<std::string> log = server.RequestLog();
  std::string all;
  for (const std::string& line : log) all += line + "\n";
  // The log names the documents (the start address gives the start page).
  for (const char* document : {"Sales.html", "Sales_files/toc.html", "Sales_files/page1.html",
                               "Sales_files/Report.css", "Sales_files/page1_files/Image0.jpg"}) {
    SCOPED_TRACE(document);
    EXPECT_NE(all.find("200 GET /" + std::string(document) + "\n"), std::string::npos) << all;
  }
  EXPECT_EQ(all.find("failed"), std::string::npos) << all;
  EXPECT_FALSE(outside.Reached());
  ASSERT_TRUE(fs::exists(screenshot)) << browser.run.errors;
  EXPECT_EQ(ReadWholeFile(screenshot).substr(1, 3), "PNG");
}

}  // namespace
