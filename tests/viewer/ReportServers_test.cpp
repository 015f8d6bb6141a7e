/*
 * Writes a small report container into a temporary folder, serves it with TReportServer and checks
 * the raw HTTP answers read from loopback sockets. The fixture starts the server on the test's
 * thread and leaves Run to a second one, so that requests can be sent while it serves; TearDown
 * stops it and joins that thread. Requests go through Exchange, and StatusLine and BodyOf cut the
 * answer apart. The idle and token tests do without the fixture.
 */
#include "viewer/ReportServers.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/VXRVolumes.h"
#include "platform/Sockets.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

using support_testing::TTempFolder;

// The tests pick these entries by position, so their order matters. Page2.html is larger than the
// 4096-byte receive buffer and takes many receives. The image's length is given because it holds a
// zero byte: 6 characters and 3 control bytes make 9, while a plain literal would end after the 6.
const std::vector<std::pair<std::string, std::string>> kServedReport = {
    {"frame.html", "<frameset><frame src=\"Page2.html\"></frameset>"},
    {"Page2.html", std::string(100000, 'p')},
    {"images/Chart.gif", std::string("GIF89a\0\1\2", 9)},
};

std::string WriteServedReport(const TTempFolder& folder) {
  const std::string path = folder / "report.vxr";
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->SetMode(kAfsModeCreate);
  volume->Open();
  volume->SaveIndex("frame.html");
  for (const auto& [entry, content] : kServedReport)
    volumes_testing::WriteWholeEntity(volume.get(), entry, content);
  volume->Close();
  return path;
}

platform::SocketHandle ConnectToReportServer(uint16_t port) {
  platform::SocketHandle handle = platform::kInvalidSocket;
  EXPECT_EQ(platform::MakeSocket(2, 1, 6, handle), 0);
  uint32_t loopback = 0;
  std::string error;
  EXPECT_EQ(platform::ResolveHostIPv4("127.0.0.1", loopback, error), 0);
  EXPECT_EQ(platform::ConnectIPv4(handle, loopback, port, 2000), 0);
  return handle;
}

// Everything the server sends until it closes the connection.
std::string ReceiveUntilClosed(platform::SocketHandle handle) {
  std::string answer;
  char buffer[4096];
  for (;;) {
    std::size_t count = 0;
    if (platform::ReceiveSome(handle, buffer, sizeof buffer, 5000, count) != 0 || count == 0) break;
    answer.append(buffer, count);
  }
  return answer;
}

// One connection carries one request: the answer is read until the server closes, not up to its
// Content-Length, so surplus bytes after a body would show up in the comparison.
std::string Exchange(uint16_t port, const std::string& request) {
  const platform::SocketHandle handle = ConnectToReportServer(port);
  std::size_t sent = 0;
  EXPECT_EQ(platform::SendSome(handle, request.data(), request.size(), 2000, sent), 0);
  std::string answer = ReceiveUntilClosed(handle);
  platform::CloseSocket(handle);
  return answer;
}

class ReportServers : public ::testing::Test {
 protected:
  // Start comes before the thread, since tests use Port and Token as soon as this returns. The
  // idle limit of 60000 ms keeps Run from ending by itself between a test's requests.
  void StartServer(int request_milliseconds = 10000) {
    TReportServerOptions options;
    options.container = WriteServedReport(folder_);
    options.idle_milliseconds = 60000;
    options.request_milliseconds = request_milliseconds;
    server_ = std::make_unique<TReportServer>(options);
    server_->Start();
    runner_ = std::thread([this] { server_->Run(); });
  }
  void TearDown() override {
    if (!server_) return;
    // Stop makes Run return; without it the join would last until the idle limit. The join has to
    // come before the members go, because the thread uses server_ and destroying a joinable
    // std::thread ends the program.
    server_->Stop();
    runner_.join();
  }
  // Whole header lines go in `extra`, with their own line ends, because the blank line that closes
  // the head follows directly.
  std::string Get(const std::string& target, const std::string& extra = "") {
    return Exchange(server_->Port(), "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                                         std::to_string(server_->Port()) + "\r\n" + extra + "\r\n");
  }
  std::string Base() const { return "/" + server_->Token() + "/"; }

  TTempFolder folder_;
  std::unique_ptr<TReportServer> server_;
  std::thread runner_;
};

std::string StatusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

std::string BodyOf(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

TEST_F(ReportServers, ServesTheContainersDocumentsUnderItsToken) {
  StartServer();
  EXPECT_EQ(server_->Token().size(), 32u);
  EXPECT_EQ(server_->StartAddress(),
            "http://127.0.0.1:" + std::to_string(server_->Port()) + "/" + server_->Token() + "/");

  const std::string start = Get(Base());
  EXPECT_EQ(StatusLine(start), "HTTP/1.1 200 OK");
  EXPECT_EQ(BodyOf(start), kServedReport[0].second);
  for (const char* header :
       {"Content-Type: text/html\r\n", "X-Content-Type-Options: nosniff\r\n",
        "Referrer-Policy: no-referrer\r\n", "Content-Security-Policy: default-src 'none';"}) {
    EXPECT_NE(start.find(header), std::string::npos) << header;
  }
  EXPECT_EQ(BodyOf(Get(Base() + "Page2.html")), kServedReport[1].second);
  const std::string image = Get(Base() + "images/Chart.gif");
  EXPECT_NE(image.find("Content-Type: image/gif\r\n"), std::string::npos);
  EXPECT_EQ(BodyOf(image), kServedReport[2].second);

  const std::string head = Exchange(server_->Port(), "HEAD " + Base() + "Page2.html HTTP/1.1\r\nHost: 127.0.0.1:" +
                                                         std::to_string(server_->Port()) + "\r\n\r\n");
  EXPECT_NE(head.find("Content-Length: 100000\r\n"), std::string::npos);
  EXPECT_EQ(BodyOf(head), "");

  const std::vector<std::string> log = server_->RequestLog();
  // Three GETs and the HEAD make 4 entries; the size is asserted because log[3] is read next. The
  // log leaves the token out and shows the bare address as frame.html.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "200 GET /frame.html");
  EXPECT_EQ(log[3], "200 HEAD /Page2.html");
}

TEST_F(ReportServers, RefusesOtherTokensHostsAndNamesOutsideTheContainer) {
  StartServer();
  const std::string port = std::to_string(server_->Port());
  EXPECT_EQ(StatusLine(Get("/" + std::string(32, '0') + "/frame.html")),
            "HTTP/1.1 404 Not Found");
  // %2f is an escaped slash, so the name decodes to ../../etc/passwd; it gets the same 404 as a
  // name the container lacks.
  EXPECT_EQ(StatusLine(Get(Base() + "..%2f..%2fetc%2fpasswd")), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(StatusLine(Get(Base() + "missing.html")), "HTTP/1.1 404 Not Found");
  // Sent through Exchange because Get writes its own Host. The port is right and localhost
  // normally means the same machine, yet the name is refused.
  EXPECT_EQ(StatusLine(Exchange(server_->Port(), "GET " + Base() +
                                                     " HTTP/1.1\r\nHost: localhost:" + port +
                                                     "\r\n\r\n")),
            "HTTP/1.1 403 Forbidden");
  EXPECT_EQ(StatusLine(Exchange(server_->Port(),
                                "POST " + Base() + " HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                                    "\r\nContent-Length: 0\r\n\r\n")),
            "HTTP/1.1 405 Method Not Allowed");
  // A head of 9 KiB is refused, not read on without end.
  EXPECT_EQ(StatusLine(Get(Base(), "X-Filler: " + std::string(9 * 1024, 'f') + "\r\n")),
            "HTTP/1.1 431 Request Header Fields Too Large");
}

TEST_F(ReportServers, ListensOnTheLoopbackAddressOnly) {
  StartServer();
  uint32_t address = 0;
  uint16_t port = 0;
  const platform::SocketHandle handle = ConnectToReportServer(server_->Port());
  ASSERT_EQ(platform::SocketPeerAddress(handle, address, port), 0);
  platform::CloseSocket(handle);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&address);
  EXPECT_EQ(bytes[0], 127);
  EXPECT_EQ(port, server_->Port());
}

// A client that connects and sends nothing neither holds up the others nor
// keeps its connection past the time-out.
TEST_F(ReportServers, ASlowClientIsDroppedWithoutHoldingUpOthers) {
  // A time-out well above what a served request takes on a loaded machine.
  StartServer(3000);
  const platform::SocketHandle slow = ConnectToReportServer(server_->Port());
  std::size_t sent = 0;
  ASSERT_EQ(platform::SendSome(slow, "GET ", 4, 1000, sent), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(StatusLine(Get(Base())), "HTTP/1.1 200 OK");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000));
  EXPECT_EQ(ReceiveUntilClosed(slow), "");  // closed by the server
  // The slow connection was opened before `started` was taken, so the bound is 2000 ms and not the
  // full limit of 3000 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2000));
  platform::CloseSocket(slow);
}

TEST(ReportServerIdle, RunEndsWhenIdle) {
  TTempFolder folder;
  TReportServerOptions options;
  options.container = WriteServedReport(folder);
  options.idle_milliseconds = 300;
  TReportServer server(options);
  server.Start();
  const auto started = std::chrono::steady_clock::now();
  // Run is called on the test's own thread and nothing calls Stop, so the idle limit has to end
  // it. No client connects, which puts the expected time near 300 ms.
  server.Run();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, std::chrono::milliseconds(300));
  EXPECT_LT(took, std::chrono::milliseconds(3000));
}

TEST(ReportServerTokens, AreFreshAndHexadecimal) {
  const std::string first = MakeReportServerToken();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, MakeReportServerToken());
}

}  // namespace
