/*
 * Runs FTP requests through libcurl: logins, folder checks, raw commands and listings as single
 * blocking calls, and file transfers in steps as the caller reads or writes. NewRequest gives each
 * request its own easy handle, attached to the session's share, so that a server connection left
 * by one request can serve the next. For an open file, DriveUntil runs a multi handle until the
 * callbacks have filled the read buffer or emptied the caller's write buffer; in between, the
 * transfer stands still, as it is driven only from within calls on the file.
 */
#include "foundation/net/InternetHandles.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <curl/curl.h>

#include "foundation/support/AdvStrings.h"

namespace {

// Bytes a download buffers ahead of its reader before it pauses.
constexpr std::size_t kBufferLimit = 1u << 20;
// How long one wait for the library lasts; the library's own time-outs end
// a transfer that makes no progress.
constexpr int kDriveWaitMs = 200;

constexpr const char* kAgentName = "Zazadezi Rurozi";

bool StartLibrary(std::string& error) {
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (started == CURLE_OK) return true;
  error = curl_easy_strerror(started);
  return false;
}

// Failures of the transport, whatever the server last said.
bool IsTransportFailure(int code) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      return true;
    default:
      return false;
  }
}

// One request's capture of the server's replies and the library's error.
struct TCapture {
  char error[CURL_ERROR_SIZE] = {};
  std::string response;
  // The password of the request's server (owned by its connection): a server
  // may echo it in a reply, and no result may carry it on.
  std::string_view secret;

  // The server's reply lines, one per call ("226 Transfer complete\r\n").
  static size_t OnReply(char* data, size_t size, size_t count, void* user) {
    auto* capture = static_cast<TCapture*>(user);
    const size_t bytes = size * count;
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    // The last line that starts with three digits wins; continuation lines without a code are
    // passed over. All bytes are reported as taken even then, since a smaller count would end the
    // transfer.
    if (line.size() >= 3 &&
        std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; })) {
      capture->response.assign(line);
    }
    return bytes;
  }

  void Reset() {
    error[0] = '\0';
    response.clear();
  }

  // Must run while the handle is alive, as the response code is read from it. The message libcurl
  // wrote is preferred; the general text for the code stands in when there is none.
  TInternetResult ResultOf(CURL* easy, CURLcode code) const {
    TInternetResult result;
    result.code = code;
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.response_code);
    result.response = Redacted(response);
    if (code != CURLE_OK) result.error = Redacted(error[0] ? error : curl_easy_strerror(code));
    return result;
  }

  std::string Redacted(std::string_view text) const {
    return StringReplace(text, secret, "***", true);
  }
};

// Rounds up for options that take whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2. At least
// 1, because a low-speed time of 0 would turn that check off.
long Seconds(int32_t milliseconds) { return std::max<long>(1, (milliseconds + 999) / 1000); }

// A new request handle for the server, sharing the session's connections.
CURL* NewRequest(const TInternetSession& session, const TInternetServer& server,
                 TCapture& capture) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  curl_easy_setopt(easy, CURLOPT_SHARE, session.Share());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, server.scheme.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, kAgentName);
  if (!server.user.empty()) {
    curl_easy_setopt(easy, CURLOPT_USERNAME, server.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, server.password.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server.timeout_ms));
  curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(server.timeout_ms));
  curl_easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(server.timeout_ms));
  // Less than 1 byte per second for the length of the time-out ends the transfer. No limit is set
  // on the total time, so a large file may take as long as it keeps moving.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, Seconds(server.timeout_ms));
  if (!server.passive) curl_easy_setopt(easy, CURLOPT_FTPPORT, "-");
  curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  // The capture must outlive the handle, since libcurl keeps pointers to it and to its error
  // buffer. Callers with a local capture declare it before the handle, so that it is destroyed
  // after it.
  capture.Reset();
  capture.secret = server.password;
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, capture.error);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TCapture::OnReply);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &capture);
  return easy;
}

TInternetResult OutOfMemory() {
  TInternetResult result;
  result.code = CURLE_OUT_OF_MEMORY;
  result.error = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
  return result;
}

struct TEasyCloser {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using TEasy = std::unique_ptr<CURL, TEasyCloser>;

struct TSlistCloser {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The listing's bytes, refused beyond the limit.
struct TListingSink {
  std::string* text;
  bool too_large = false;

  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<TListingSink*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the text stays within the limit. Returning 0 makes libcurl fail
    // with a write error, and List uses the flag to give the real reason.
    if (sink->text->size() + bytes > TInternetConnection::kListingLimit) {
      sink->too_large = true;
      return 0;
    }
    sink->text->append(data, bytes);
    return bytes;
  }
};

}  // namespace

std::string TInternetResult::Text() const {
  if (Ok()) return {};
  // The server's own words are preferred: CURLE_REMOTE_FILE_NOT_FOUND with the reply "550 No such
  // file" gives that reply. After a time-out the last reply may belong to an earlier step, so the
  // library's error is given instead.
  if (response_code >= 400 && !response.empty() && !IsTransportFailure(code)) return response;
  return error;
}

std::string EncodePathSegment(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(segment.size());
  for (char c : segment) {
    // Unsigned, or bytes from 0x80 on could give negative indexes into kHex. A blank becomes "%20"
    // and the byte 0xC3 "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[byte >> 4]);
      encoded.push_back(kHex[byte & 15]);
    }
  }
  return encoded;
}

// Session.

std::shared_ptr<TInternetSession> TInternetSession::Open(std::string& error) {
  if (!StartLibrary(error)) return nullptr;
  CURLSH* share = curl_share_init();
  if (!share) {
    error = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
    return nullptr;
  }
  // Shared connections let later requests go on with a login already made. No lock functions are
  // set, so the handles of one session must not run in several threads at once.
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  std::shared_ptr<TInternetSession> session(new TInternetSession());
  session->share_ = share;
  return session;
}

// libcurl refuses to free a share that a handle still uses, so the session's requests must be gone
// by now.
TInternetSession::~TInternetSession() { curl_share_cleanup(static_cast<CURLSH*>(share_)); }

// Connection.

TInternetConnection::TInternetConnection(std::shared_ptr<TInternetSession> session,
                                         TInternetServer server)
    : session_(std::move(session)), server_(std::move(server)) {}

// For "/pub//a b" with `folder` set the URL ends in "/%2Fpub/a%20b/": empty segments drop out, and
// the closing slash tells libcurl that this is a folder, not a file. The root gets no extra slash,
// as its "%2F" already stands for one.
std::string TInternetConnection::UrlOf(std::string_view path, bool folder) const {
  std::string url = server_.scheme + "://" + server_.host + ":" + std::to_string(server_.port);
  // "%2F" makes the path absolute: the server changes into "/" first, not
  // into a folder below the user's home.
  url += "/%2F";
  bool first = true;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (segment.empty()) continue;
    if (!first) url += '/';
    url += EncodePathSegment(segment);
    first = false;
  }
  if (folder && !first) url += '/';
  return url;
}

TInternetResult TInternetConnection::Login(std::string& entry_folder) {
  TCapture capture;
  TEasy easy(NewRequest(*session_, server_, capture));
  if (!easy) return OutOfMemory();
  // No "%2F" here, unlike UrlOf: the server is to stay in the folder where it puts the user.
  const std::string url =
      server_.scheme + "://" + server_.host + ":" + std::to_string(server_.port) + "/";
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
  const CURLcode code = curl_easy_perform(easy.get());
  const char* entry = nullptr;
  // The path belongs to the handle, so it is copied before the handle goes. One that is not
  // absolute or holds control characters is replaced by "/".
  curl_easy_getinfo(easy.get(), CURLINFO_FTP_ENTRY_PATH, &entry);
  entry_folder = "/";
  if (entry && entry[0] == '/') {
    const std::string_view path(entry);
    if (std::none_of(path.begin(), path.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
      entry_folder = path;
    }
  }
  return capture.ResultOf(easy.get(), code);
}

TInternetResult TInternetConnection::CheckFolder(const std::string& folder) {
  TCapture capture;
  TEasy easy(NewRequest(*session_, server_, capture));
  if (!easy) return OutOfMemory();
  const std::string url = UrlOf(folder, true);
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
  return capture.ResultOf(easy.get(), curl_easy_perform(easy.get()));
}

TInternetResult TInternetConnection::Command(const std::vector<std::string>& lines) {
  TCapture capture;
  TEasy easy(NewRequest(*session_, server_, capture));
  if (!easy) return OutOfMemory();
  curl_slist* list = nullptr;
  for (const std::string& line : lines) {
    curl_slist* longer = curl_slist_append(list, line.c_str());
    if (!longer) {
      curl_slist_free_all(list);
      return OutOfMemory();
    }
    list = longer;
  }
  // libcurl uses the list itself and makes no copy, so it must live until the transfer is over.
  std::unique_ptr<curl_slist, TSlistCloser> owned(list);
  const std::string url = UrlOf("/", true);
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(easy.get(), CURLOPT_QUOTE, list);
  return capture.ResultOf(easy.get(), curl_easy_perform(easy.get()));
}

TInternetResult TInternetConnection::List(const std::string& folder, bool machine,
                                          std::string& listing) {
  listing.clear();
  TCapture capture;
  TEasy easy(NewRequest(*session_, server_, capture));
  if (!easy) return OutOfMemory();
  TListingSink sink{&listing};
  const std::string url = UrlOf(folder, true);
  curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  if (machine) curl_easy_setopt(easy.get(), CURLOPT_CUSTOMREQUEST, "MLSD");
  curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &TListingSink::OnData);
  curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &sink);
  TInternetResult result = capture.ResultOf(easy.get(), curl_easy_perform(easy.get()));
  // Only the message is replaced. The code stays a write error, which counts as a transport
  // failure, so Text returns this message and not a server reply.
  if (sink.too_large) {
    result.error =
        "The folder's listing is larger than " + std::to_string(kListingLimit >> 20) + " MB.";
  }
  return result;
}

// File.

struct TInternetFile::TState {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  TCapture capture;
  bool paused = false;
  bool done = false;
  CURLcode code = CURLE_OK;
  // Download: the bytes come in at `buffer`, the reader takes them from
  // `consumed` on.
  std::string buffer;
  std::size_t consumed = 0;
  // Upload: the bytes of the Write under way, and the end.
  const char* pending = nullptr;
  std::size_t pending_size = 0;
  bool started = false;
  bool eof = false;

  std::size_t Available() const { return buffer.size() - consumed; }

  static size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<TState*>(user);
    // libcurl keeps the refused block and offers it again after Resume. The test looks at what is
    // already held, so the unread bytes may pass the limit by up to one block.
    if (state->Available() >= kBufferLimit) {
      state->paused = true;
      return CURL_WRITEFUNC_PAUSE;
    }
    // Drop what the reader took once it is all of the buffer or half the
    // limit, so that bytes move rarely.
    if (state->consumed == state->buffer.size()) {
      state->buffer.clear();
      state->consumed = 0;
    } else if (state->consumed >= kBufferLimit / 2) {
      state->buffer.erase(0, state->consumed);
      state->consumed = 0;
    }
    state->buffer.append(data, size * count);
    return size * count;
  }

  static size_t OnSend(char* out, size_t size, size_t count, void* user) {
    auto* state = static_cast<TState*>(user);
    state->started = true;
    if (state->pending_size == 0) {
      // Zero means the end of the upload, so it is returned only after Close has set `eof`;
      // between two Writes the transfer pauses instead.
      if (state->eof) return 0;
      state->paused = true;
      return CURL_READFUNC_PAUSE;
    }
    const std::size_t moved = std::min(size * count, state->pending_size);
    std::memcpy(out, state->pending, moved);
    state->pending += moved;
    state->pending_size -= moved;
    return moved;
  }

  void Resume() {
    if (!paused || done) return;
    // Cleared before the call, because curl_easy_pause may run the callback at once and that may
    // pause again; clearing afterwards would lose the new pause, and the transfer would not be
    // resumed.
    paused = false;
    curl_easy_pause(easy, CURLPAUSE_CONT);
  }

  TInternetResult Result() const { return capture.ResultOf(easy, code); }
};

TInternetFile::TInternetFile(std::shared_ptr<TInternetConnection> connection, std::string path,
                             bool upload, bool ascii, int64_t offset)
    : connection_(std::move(connection)),
      path_(std::move(path)),
      upload_(upload),
      ascii_(ascii),
      position_(offset),
      state_(std::make_unique<TState>()) {}

TInternetFile::~TInternetFile() { Release(); }

std::unique_ptr<TInternetFile> TInternetFile::Open(std::shared_ptr<TInternetConnection> connection,
                                                   const std::string& path, bool upload, bool ascii,
                                                   int64_t offset, TInternetResult& result) {
  // The object owns the handles from here on, so an early return frees whichever were made through
  // the destructor. An upload starts at 0 whatever offset was passed.
  std::unique_ptr<TInternetFile> file(
      new TInternetFile(connection, path, upload, ascii, upload ? 0 : offset));
  TState& state = *file->state_;
  state.easy = NewRequest(*connection->session_, connection->Server(), state.capture);
  state.multi = curl_multi_init();
  if (!state.easy || !state.multi) {
    result = OutOfMemory();
    return nullptr;
  }
  const std::string url = connection->UrlOf(path, false);
  curl_easy_setopt(state.easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(state.easy, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
  if (upload) {
    curl_easy_setopt(state.easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(state.easy, CURLOPT_READFUNCTION, &TState::OnSend);
    curl_easy_setopt(state.easy, CURLOPT_READDATA, &state);
  } else {
    curl_easy_setopt(state.easy, CURLOPT_WRITEFUNCTION, &TState::OnData);
    curl_easy_setopt(state.easy, CURLOPT_WRITEDATA, &state);
    if (offset > 0) {
      curl_easy_setopt(state.easy, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(offset));
    }
  }
  curl_multi_add_handle(state.multi, state.easy);
  // Accepted: a download's first bytes came (or it ended), an upload's data
  // connection asks for bytes.
  file->DriveUntil([&] { return upload ? state.started : state.Available() > 0; });
  // An empty file also ends before any byte comes, but with CURLE_OK: it opens, and its first Read
  // gets 0 bytes. A failure that comes later is reported by Read, Write or an upload's Close.
  if (state.done && state.code != CURLE_OK) {
    result = state.Result();
    return nullptr;
  }
  result = TInternetResult();
  return file;
}

void TInternetFile::Perform() {
  TState& state = *state_;
  int running = 0;
  const CURLMcode performed = curl_multi_perform(state.multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(state.multi, &queued)) {
    if (message->msg == CURLMSG_DONE) {
      state.done = true;
      state.code = message->data.result;
    }
  }
  // A failure of the multi handle need not bring such a message, so the transfer is ended here;
  // otherwise DriveUntil could loop on. The code counts as a transport failure, so Text shows this
  // error.
  if (!state.done && performed != CURLM_OK) {
    state.done = true;
    state.code = CURLE_RECV_ERROR;
    std::strncpy(state.capture.error, curl_multi_strerror(performed), CURL_ERROR_SIZE - 1);
  }
}

template <class Goal>
void TInternetFile::DriveUntil(Goal goal) {
  // The goal is tested first, so bytes already buffered need no network. Resume comes before
  // Perform, since a paused transfer would not move. The second test avoids a needless wait of up
  // to 200 ms; the poll itself returns early on network activity.
  TState& state = *state_;
  while (!state.done && !goal()) {
    state.Resume();
    Perform();
    if (state.done || goal()) return;
    curl_multi_poll(state.multi, nullptr, 0, kDriveWaitMs, nullptr);
  }
}

// Gives what is there and waits only when the buffer is empty: asked for 4096 bytes with 1000
// held, it returns 1000, so a caller that wants them all must loop. For a positive count, true
// with `got` 0 is the end of the file. Bytes received before a failure are delivered first, and
// the failure follows once the buffer is empty.
bool TInternetFile::Read(void* buffer, int32_t count, int32_t& got, TInternetResult& result) {
  got = 0;
  TState& state = *state_;
  if (count <= 0) return true;
  DriveUntil([&] { return state.Available() > 0; });
  if (state.Available() > 0) {
    const std::size_t moved = std::min<std::size_t>(state.Available(), count);
    std::memcpy(buffer, state.buffer.data() + state.consumed, moved);
    state.consumed += moved;
    position_ += static_cast<int64_t>(moved);
    got = static_cast<int32_t>(moved);
    // Comes after the copy, as resuming may call OnData, which can move or drop the buffer's
    // bytes. Waiting until less than half the limit (524288 bytes) is left keeps the transfer from
    // stopping and starting at each read.
    if (state.Available() < kBufferLimit / 2) state.Resume();
    return true;
  }
  if (state.code != CURLE_OK) {
    result = state.Result();
    return false;
  }
  return true;
}

// Returns true once libcurl has taken all the bytes, so the caller's buffer is free again. The
// server may still refuse them, which shows in a later Write or in Close.
bool TInternetFile::Write(const void* buffer, int32_t count, TInternetResult& result) {
  TState& state = *state_;
  if (count <= 0) return true;
  state.pending = static_cast<const char*>(buffer);
  state.pending_size = static_cast<std::size_t>(count);
  DriveUntil([&] { return state.pending_size == 0; });
  const std::size_t left = state.pending_size;
  state.pending = nullptr;
  state.pending_size = 0;
  // Counts only what was taken: 1000 bytes with 300 left move the position by 700.
  position_ += count - static_cast<int64_t>(left);
  if (left == 0) return true;
  result = state.Result();
  if (result.Ok()) {
    result.code = CURLE_SEND_ERROR;
    result.error = "The server ended the upload early.";
  }
  return false;
}

// Completes an upload: `eof` lets OnSend end the data, and the goal that is never true drives the
// transfer until the server's final answer or a failure. A download is abandoned and reports
// success. The result is read before Release, which frees the handle it comes from.
TInternetResult TInternetFile::Close() {
  TState& state = *state_;
  TInternetResult result;
  if (upload_ && state.easy && state.multi) {
    state.eof = true;
    DriveUntil([] { return false; });
    result = state.Result();
  }
  Release();
  return result;
}

// The easy handle leaves the multi handle before either is freed, as libcurl asks. The nulls make
// a second call free nothing, and `done` keeps DriveUntil from using the handles afterwards. An
// upload released without Close is cut off.
void TInternetFile::Release() {
  TState& state = *state_;
  if (state.multi && state.easy) curl_multi_remove_handle(state.multi, state.easy);
  if (state.easy) curl_easy_cleanup(state.easy);
  if (state.multi) curl_multi_cleanup(state.multi);
  state.easy = nullptr;
  state.multi = nullptr;
  state.done = true;
}
