#pragma once

// The loopback web server that shows one report container in the user's
// browser.
//
// It listens on 127.0.0.1 at a port the system picks and serves the
// container's documents under a per-run token of 128 random bits:
// http://127.0.0.1:<port>/<token>/<document> (ReportRequests.h has the
// rules). Nothing else on the host learns the token from a command line: the
// browser is sent to a redirect page that only the user can read. Every
// answer forbids sniffing and referrers and carries a content policy that
// lets a page load only the container's pages, images and styles, and run
// inline script. Each connection takes one request (GET or HEAD) and is
// closed after the answer; a client that does not send its head within the
// time-out is dropped. The server ends when it has been idle for a while.
//
// Start and Run on one thread; Stop, Port, Token and RequestLog from any.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Sockets.h"

struct TReportServerOptions {
  std::string container;             // the report container's path
  int idle_milliseconds = 120000;    // Run ends after this long without a connection
  int request_milliseconds = 10000;  // the most a client may take to send its head
  int most_connections = 32;         // connections served at once; more are refused
};

inline constexpr char kReportServerPolicy[] =
    "default-src 'none'; frame-src 'self'; img-src 'self'; style-src 'self' 'unsafe-inline'; "
    "script-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

class TReportServer {
 public:
  explicit TReportServer(TReportServerOptions options);
  ~TReportServer();
  TReportServer(const TReportServer&) = delete;
  TReportServer& operator=(const TReportServer&) = delete;

  // Makes the token and starts listening; raises EAdvanced "Start" with the
  // system's text when the socket cannot be made.
  void Start();
  // Accepts and answers until idle or stopped; every connection is finished
  // when it returns.
  void Run();
  // Makes Run return soon (within a fifth of a second).
  void Stop() { stop_ = true; }

  uint16_t Port() const { return port_; }
  const std::string& Token() const { return token_; }
  // The address of the start page: http://127.0.0.1:<port>/<token>/
  std::string StartAddress() const;
  // One line a request answered: "<status> <method> <target>", and a line
  // "failed <document>: <text>" for a document whose reading failed.
  std::vector<std::string> RequestLog() const;

 private:
  void Serve(platform::SocketHandle connection);
  void Answer(platform::SocketHandle connection, const std::string& head);
  void AnswerDocument(platform::SocketHandle connection, bool with_body,
                      const std::string& document);
  void Log(const std::string& line);

  TReportServerOptions options_;
  platform::SocketHandle listener_ = platform::kInvalidSocket;
  uint16_t port_ = 0;
  std::string token_;
  std::atomic<bool> stop_{false};
  std::atomic<int> active_{0};
  mutable std::mutex log_mutex_;
  std::vector<std::string> log_;
};

// 128 random bits as 32 lower-case hexadecimal digits.
std::string MakeReportServerToken();
