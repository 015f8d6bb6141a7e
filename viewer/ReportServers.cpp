/*
 * Serves the documents of one report container over HTTP on the loopback address. Start opens the
 * listener and makes the token and port that StartAddress reports, so it comes before Run. Run
 * accepts connections on the calling thread and gives each one it takes on a worker thread, where
 * Serve collects the request head, Answer parses and routes it, and AnswerDocument streams the
 * document from the report protocol. The workers share the options, token and port, which they
 * just read, and the log, which a mutex guards.
 */
#include "viewer/ReportServers.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <utility>

#include "foundation/objects/AdvExceptions.h"
#include "platform/SystemErrors.h"
#include "viewer/ReportRequests.h"
#include "viewer/VorlexReportProtocols.h"

namespace {

// The longest single wait for a connection, and so about how late Run notices stop_ or the idle
// limit.
constexpr int kReportServerPollMilliseconds = 200;
constexpr std::size_t kReportServerChunk = 64 * 1024;

// A steady clock, so that a change of the system time neither stretches nor cuts a deadline.
int64_t ReportServerNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A path as one part of a "vorlex:" address: '%' and '|' encoded, so that
// the address splits and decodes back to the same bytes.
std::string EncodeVorlexAddressPart(const std::string& part) {
  std::string encoded;
  for (const char c : part) {
    // The percent sign needs encoding too: a path holding "a%7Cb" would otherwise decode to "a|b".
    // It is sent as "a%257Cb".
    if (c == '%') {
      encoded += "%25";
    } else if (c == '|') {
      encoded += "%7C";
    } else {
      encoded += c;
    }
  }
  return encoded;
}

// Sends all bytes, each send waiting at most `timeout_ms`; false when the
// client went away or stalled.
bool SendAllToReportClient(platform::SocketHandle connection, const char* bytes,
                           std::size_t size, int timeout_ms) {
  while (size > 0) {
    std::size_t sent = 0;
    // Zero bytes sent counts as failure; going on would repeat the same send without progress.
    if (platform::SendSome(connection, bytes, size, timeout_ms, sent) != 0 || sent == 0)
      return false;
    bytes += sent;
    size -= sent;
  }
  return true;
}

std::string ReportResponseHead(int status, const std::string& type, int64_t length) {
  // The length is stated up front and the connection closes after one answer, so a client can tell
  // a cut-off document from a complete one.
  return "HTTP/1.1 " + std::to_string(status) + " " + ReportStatusText(status) +
         "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(length) +
         "\r\nX-Content-Type-Options: nosniff\r\nReferrer-Policy: no-referrer"
         "\r\nContent-Security-Policy: " +
         kReportServerPolicy + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
}

// Remembers what the protocol reports of the document being sent.
class ReportServerSink : public TVorlexReportSink {
 public:
  void ReportData(DataKind, int64_t, int64_t) override {}
  void ReportResult(TVorlexResult result, const std::string& text) override {
    if (result != TVorlexResult::Ok) failure = text;
  }
  std::string failure;
};

}  // namespace

std::string MakeReportServerToken() {
  std::random_device device;
  static const char kDigits[] = "0123456789abcdef";
  std::string token;
  // Four 32-bit words give eight hex digits each, 32 in all, lowest digit first: a word of 0x1a is
  // written "a1000000".
  for (int word = 0; word < 4; ++word) {
    uint32_t bits = static_cast<uint32_t>(device());
    for (int digit = 0; digit < 8; ++digit, bits >>= 4) token += kDigits[bits & 15];
  }
  return token;
}

TReportServer::TReportServer(TReportServerOptions options) : options_(std::move(options)) {}

TReportServer::~TReportServer() {
  // Closes the listener also when Start failed halfway. Run has to have returned before this, as
  // it waits on the listener and its workers use this object.
  if (listener_ != platform::kInvalidSocket) platform::CloseSocket(listener_);
}

void TReportServer::Start() {
  token_ = MakeReportServerToken();
  int error = platform::MakeSocket(2, 1, 6, listener_);
  // Port 0 lets the system choose a free port, which SocketLocalAddress reads back into port_
  // below. Each step runs only if those before it succeeded, so `error` keeps the first failure.
  if (error == 0) error = platform::BindIPv4Loopback(listener_, 0);
  if (error == 0) error = platform::ListenSocket(listener_, 16);
  uint32_t address = 0;
  if (error == 0) error = platform::SocketLocalAddress(listener_, address, port_);
  if (error != 0)
    throw EAdvanced("Start", "Unable to listen on the loopback address [" +
                                 platform::ErrorText(error) + "]");
}

std::string TReportServer::StartAddress() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/" + token_ + "/";
}

std::vector<std::string> TReportServer::RequestLog() const {
  // The log is copied under the lock, as workers may be adding lines meanwhile.
  std::lock_guard<std::mutex> lock(log_mutex_);
  return log_;
}

void TReportServer::Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(log_mutex_);
  log_.push_back(line);
}

void TReportServer::Run() {
  struct Worker {
    std::thread thread;
    // Shared between the thread and this entry, so the flag stays at one address while the vector
    // moves its entries.
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Worker> workers;
  int64_t last_activity = ReportServerNow();
  auto join_finished = [&workers](bool all) {
    for (auto it = workers.begin(); it != workers.end();) {
      // With `all` false just the threads that have set their flag are joined, so the accept loop
      // hardly waits; with true it waits for the rest too.
      if (all || it->done->load()) {
        it->thread.join();
        it = workers.erase(it);
      } else {
        ++it;
      }
    }
  };
  while (!stop_) {
    join_finished(false);
    // A running worker counts as activity, so a long download keeps the server up, and the idle
    // time is measured from the last round that still had one.
    if (!workers.empty()) last_activity = ReportServerNow();
    if (workers.empty() && ReportServerNow() - last_activity >= options_.idle_milliseconds) break;
    bool ready = false;
    bool failed = false;
    if (platform::WaitSocket(listener_, false, kReportServerPollMilliseconds, ready, failed) != 0 ||
        failed)
      break;
    if (!ready) continue;
    platform::SocketHandle connection = platform::kInvalidSocket;
    if (platform::AcceptSocket(listener_, connection) != 0) continue;
    last_activity = ReportServerNow();
    // Refused on the accept thread without reading the request, hence the short 100 ms limit: a
    // slow client here holds up all new connections.
    if (static_cast<int>(workers.size()) >= options_.most_connections) {
      const std::string head = ReportResponseHead(503, "text/plain", 0);
      SendAllToReportClient(connection, head.data(), head.size(), 100);
      platform::CloseSocket(connection);
      continue;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers.push_back({std::thread([this, connection, done] {
                         Serve(connection);
                         // Set as the thread's last step, after Serve has closed the connection.
                         done->store(true);
                       }),
                       done});
  }
  // The workers hold `this`, so none may outlive Run.
  join_finished(true);
}

void TReportServer::Serve(platform::SocketHandle connection) {
  // One deadline covers the whole head. A client that sends a byte now and then gets no more time,
  // because each receive waits just for what is left.
  const int64_t deadline = ReportServerNow() + options_.request_milliseconds;
  std::string bytes;
  char buffer[2048];
  std::size_t head_end = std::string::npos;
  // Stops reading once the limit is passed. As a receive adds at most 2048 bytes, at most 8192 +
  // 2048 = 10240 are held.
  while (head_end == std::string::npos && bytes.size() <= kReportRequestHeadLimit) {
    const int64_t left = deadline - ReportServerNow();
    std::size_t count = 0;
    if (left <= 0 ||
        platform::ReceiveSome(connection, buffer, sizeof buffer, static_cast<int>(left), count) != 0 ||
        count == 0) {
      Log("dropped: no request head in time");
      platform::CloseSocket(connection);
      return;
    }
    bytes.append(buffer, count);
    head_end = ReportRequestHeadEnd(bytes);
  }
  // Bytes after the blank line are dropped. Without a blank line the bytes are over the limit
  // here, and the parser answers 431.
  Answer(connection, head_end == std::string::npos ? bytes : bytes.substr(0, head_end));
  platform::CloseSocket(connection);
}

void TReportServer::Answer(platform::SocketHandle connection, const std::string& head) {
  TReportRequest request;
  std::string document;
  int status = ParseReportRequestHead(head, request);
  if (status == 0) status = RouteReportRequest(request, token_, port_, document);
  if (status == 0) {
    AnswerDocument(connection, request.method == "GET", document);
    return;
  }
  // For a malformed request line the method and target are empty, and the log line shows little
  // more than the status.
  Log(std::to_string(status) + " " + request.method + " " + request.target);
  const std::string body = std::to_string(status) + " " + ReportStatusText(status) + "\n";
  const std::string answer = ReportResponseHead(status, "text/plain; charset=utf-8",
                                                static_cast<int64_t>(body.size())) + body;
  SendAllToReportClient(connection, answer.data(), answer.size(), options_.request_milliseconds);
}

void TReportServer::AnswerDocument(platform::SocketHandle connection, bool with_body,
                                   const std::string& document) {
  const std::string method = with_body ? "GET" : "HEAD";
  TVorlexReportProtocol protocol;
  ReportServerSink sink;
  const std::string address = "vorlex:" + EncodeVorlexAddressPart(options_.container) + "|" +
                              EncodeVorlexAddressPart(document);
  // Opened before any byte is sent, while the status can still be chosen; whatever the reason it
  // does not open, the client gets 404.
  if (protocol.Start(address, sink) != TVorlexResult::Ok) {
    Log("404 " + method + " /" + document);
    const std::string body = "404 Not Found\n";
    const std::string answer =
        ReportResponseHead(404, "text/plain; charset=utf-8", static_cast<int64_t>(body.size())) +
        body;
    SendAllToReportClient(connection, answer.data(), answer.size(), options_.request_milliseconds);
    return;
  }
  Log("200 " + method + " /" + protocol.DocumentName());
  // Name, type and size come from the opened protocol rather than from the request, whose document
  // name may be empty.
  const std::string head =
      ReportResponseHead(200, ReportContentType(protocol.DocumentName()), protocol.DocumentSize());
  // A HEAD request ends here, with the length a GET would have been given.
  if (!SendAllToReportClient(connection, head.data(), head.size(), options_.request_milliseconds) ||
      !with_body)
    return;
  std::string chunk(kReportServerChunk, '\0');
  for (;;) {
    std::size_t read = 0;
    const TVorlexResult result = protocol.Read(chunk.data(), chunk.size(), read);
    // The 200 and the length are already out, so a failure at this point can no longer become an
    // error status; it is logged with the text the sink kept.
    if (result == TVorlexResult::DownloadFailure) {
      // The answer ends short of its length: the browser sees it failed.
      Log("failed " + protocol.DocumentName() + ": " + sink.failure);
      return;
    }
    // Other results than Ok end the answer without a log line.
    if (result != TVorlexResult::Ok) return;
    if (!SendAllToReportClient(connection, chunk.data(), read, options_.request_milliseconds))
      return;
  }
}
