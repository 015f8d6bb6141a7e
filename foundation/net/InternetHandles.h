#pragma once

// The Internet client library (libcurl) behind the FTP classes, as three
// handles:
//   TInternetSession     the library's state shared by one client: the cache
//                        of open server connections (a logged-in connection
//                        is reused by the next request) and of host names.
//   TInternetConnection  one server with its credentials and settings; runs
//                        logins, folder checks, commands and listings, each as
//                        one request.
//   TInternetFile        one download or upload, moved piece by piece.
// A connection keeps its session alive and a file its connection (shared
// ownership), so that the owners above may let go in any order.
//
// Credentials reach the library as options of their own, never inside a URL:
// the URLs built here hold the host, the port and the percent-encoded path
// only. Paths are absolute server paths ("/logs/web 2"); the callers check
// that their segments are plain names.
//
// Time-outs: connecting (and the greeting and login), each server reply, and
// the server connecting back in active mode wait at most the server's
// timeout; a transfer that moves no byte for that long fails.
//
// Threads: a session and everything made from it belong to one thread at a
// time.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The outcome of one request. Its texts never hold the server's password:
// every occurrence is shown as "***".
struct TInternetResult {
  int code = 0;            // the library's result code; 0 is success
  long response_code = 0;  // the server's last reply code; 0 when none came
  std::string response;    // the server's last reply line
  std::string error;       // the library's description of the failure

  bool Ok() const { return code == 0; }
  // What a message shows of a failure: the server's reply when the server
  // refused, else the library's description.
  std::string Text() const;
};

// Everything a request needs to know of the server.
struct TInternetServer {
  std::string scheme = "ftp";
  std::string host;
  uint16_t port = 0;
  std::string user;      // empty: anonymous
  std::string password;  // never put into a URL or a message
  bool passive = false;  // else active mode: the server connects back
  int32_t timeout_ms = 60000;
};

class TInternetSession {
 public:
  // A new session; none, with the reason in `error`, when the library cannot
  // start.
  static std::shared_ptr<TInternetSession> Open(std::string& error);
  ~TInternetSession();
  TInternetSession(const TInternetSession&) = delete;
  TInternetSession& operator=(const TInternetSession&) = delete;

  // The library's share handle.
  void* Share() const { return share_; }

 private:
  TInternetSession() = default;
  void* share_ = nullptr;
};

class TInternetConnection {
 public:
  TInternetConnection(std::shared_ptr<TInternetSession> session, TInternetServer server);
  TInternetConnection(const TInternetConnection&) = delete;
  TInternetConnection& operator=(const TInternetConnection&) = delete;

  const TInternetServer& Server() const { return server_; }

  // Connects and logs in; `entry_folder` gets the folder the server starts
  // the user in ("/" when the server does not tell).
  TInternetResult Login(std::string& entry_folder);
  // Changes into the folder: fails when it does not exist.
  TInternetResult CheckFolder(const std::string& folder);
  // Sends raw command lines in order (each without CR LF), stopping at the
  // first refused one.
  TInternetResult Command(const std::vector<std::string>& lines);
  // The folder's listing, by MLSD (`machine`) or LIST. Answers larger than
  // kListingLimit bytes fail.
  TInternetResult List(const std::string& folder, bool machine, std::string& listing);

  static constexpr std::size_t kListingLimit = 64u << 20;

  // The URL of a path, ending in '/' for a folder.
  std::string UrlOf(std::string_view path, bool folder) const;

 private:
  friend class TInternetFile;

  std::shared_ptr<TInternetSession> session_;
  TInternetServer server_;
};

class TInternetFile {
 public:
  // Starts downloading `path` from byte `offset`, or uploading it (replacing
  // the file), and waits until the server has accepted the transfer. None,
  // with the failure in `result`, when it refuses or cannot be reached.
  // `ascii` transfers in text mode.
  static std::unique_ptr<TInternetFile> Open(std::shared_ptr<TInternetConnection> connection,
                                             const std::string& path, bool upload, bool ascii,
                                             int64_t offset, TInternetResult& result);
  // Abandons a transfer that did not end.
  ~TInternetFile();
  TInternetFile(const TInternetFile&) = delete;
  TInternetFile& operator=(const TInternetFile&) = delete;

  const std::shared_ptr<TInternetConnection>& Connection() const { return connection_; }
  const std::string& Path() const { return path_; }
  bool Upload() const { return upload_; }
  bool Ascii() const { return ascii_; }
  // The offset the transfer started at plus the bytes moved since.
  int64_t Position() const { return position_; }

  // Moves up to `count` bytes of a download into `buffer`, waiting until at
  // least one byte came, the download ended (`got` 0) or it failed (false).
  bool Read(void* buffer, int32_t count, int32_t& got, TInternetResult& result);
  // Hands all `count` bytes to an upload; false when it failed.
  bool Write(const void* buffer, int32_t count, TInternetResult& result);
  // Ends the transfer: an upload is completed and its outcome answered; a
  // download not read to its end is abandoned (success).
  TInternetResult Close();

 private:
  struct TState;
  TInternetFile(std::shared_ptr<TInternetConnection> connection, std::string path, bool upload,
                bool ascii, int64_t offset);
  // Lets the library work (resuming a paused transfer) until `goal` holds
  // or the transfer ended, its outcome then in the state.
  template <class Goal>
  void DriveUntil(Goal goal);
  // One round of the library's work; notes the end of the transfer.
  void Perform();
  void Release();

  std::shared_ptr<TInternetConnection> connection_;
  std::string path_;
  bool upload_;
  bool ascii_;
  int64_t position_;
  std::unique_ptr<TState> state_;
};

// Percent-encodes every byte of a path segment but letters, digits and
// "-._~".
std::string EncodePathSegment(std::string_view segment);
