#include "foundation/net/AdvTCPs.h"

#include <algorithm>
#include <utility>

#include "foundation/net/InternetHandles.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

namespace {

constexpr int32_t kTcpSkipChunk = 4096;

// The text after "//" (the whole text when there is none).
std::string_view AfterScheme(std::string_view url) {
  const std::size_t slashes = url.find("//");
  return slashes == std::string_view::npos ? url : url.substr(slashes + 2);
}

// Letters, digits, '.', '-' and '_': a name that cannot change the meaning
// of the URL it is put into.
bool IsValidHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  return std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
  });
}

// The decimal port 1 ... 65535 of a text; 0 for anything else.
uint16_t PortOf(std::string_view text) {
  if (text.empty() || text.size() > 5) return 0;
  uint32_t port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + static_cast<uint32_t>(c - '0');
  }
  return port <= 65535 ? static_cast<uint16_t>(port) : 0;
}

}  // namespace

std::string RedactURL(std::string_view url) {
  const std::string_view rest = AfterScheme(url);
  const std::size_t authority_start = static_cast<std::size_t>(rest.data() - url.data());
  const std::string_view authority = rest.substr(0, rest.find('/'));
  const std::size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(url);
  const std::size_t colon = authority.substr(0, at).find(':');
  if (colon == std::string_view::npos) return std::string(url);
  std::string redacted(url.substr(0, authority_start + colon + 1));
  redacted += "***";
  redacted += url.substr(authority_start + at);
  return redacted;
}

std::string URLPath(std::string_view url) {
  const std::string trimmed = StringTrim(url);
  const std::string_view rest = AfterScheme(trimmed);
  const std::size_t slash = rest.find('/');
  return slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash + 1));
}

// Session.

TAdvTCP::~TAdvTCP() { TAdvTCP::Disconnect(); }

void TAdvTCP::SetURL(std::string_view url) {
  const std::string trimmed = StringTrim(url);
  std::string_view rest = AfterScheme(trimmed);
  rest = rest.substr(0, rest.find('/'));
  std::string_view host_part = rest;
  user_.clear();
  password_.clear();
  // The last at sign: an unencoded one in the user or password stays theirs.
  const std::size_t at = rest.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view credentials = rest.substr(0, at);
    const std::size_t colon = credentials.find(':');
    user_ = DecodeURL(credentials.substr(0, colon));
    if (colon != std::string_view::npos) password_ = DecodeURL(credentials.substr(colon + 1));
    host_part = rest.substr(at + 1);
  }
  const std::size_t colon = host_part.find(':');
  host_.assign(host_part.substr(0, colon));
  const uint16_t port = colon == std::string_view::npos ? 0 : PortOf(host_part.substr(colon + 1));
  port_ = port != 0 ? port : DefaultPort();
}

void TAdvTCP::Connect() {
  Disconnect();
  std::string problem;
  std::shared_ptr<TInternetSession> session = TInternetSession::Open(problem);
  if (!session) {
    Error("Connect-InternetOpen", Format("Unable to establish internet access [%s]", {problem}));
  }
  if (!IsValidHostName(host_)) {
    Error("Connect-InternetConnect", "Unable to connect [Invalid host name.]");
  }
  if (port_ == 0) Error("Connect-InternetConnect", "Unable to connect [Invalid port.]");
  TInternetServer server;
  server.scheme = Service();
  server.host = host_;
  server.port = port_;
  server.user = user_;
  server.password = password_;
  server.passive = (Flags() & kInternetFlagPassive) != 0;
  server.timeout_ms = std::max<int32_t>(timeout_, 1);
  auto connection = std::make_shared<TInternetConnection>(session, std::move(server));
  std::string entry_folder;
  const TInternetResult result = connection->Login(entry_folder);
  if (!result.Ok()) {
    Error("Connect-InternetConnect", Format("Unable to connect [%s]", {result.Text()}));
  }
  session_ = std::move(session);
  connection_ = std::move(connection);
  entry_folder_ = std::move(entry_folder);
}

void TAdvTCP::Disconnect() {
  connection_.reset();
  session_.reset();
  entry_folder_.clear();
}

bool TAdvTCP::CanConnect() {
  std::string problem;
  return TInternetSession::Open(problem) != nullptr;
}

void TAdvTCP::CheckResult(const std::string& method, const TInternetResult& result) const {
  if (!result.Ok()) Error(method, result.Text());
}

void TAdvTCP::RaiseLastResponse(const std::string& method, const TInternetResult& result) const {
  TAdvTCP::Error(method, result.response.empty() ? result.Text() : result.response);
}

void TAdvTCP::Error(const std::string& method, const std::string& message) const {
  throw EAdvTCP(this, method, StringReplace(message, password_, "***", true));
}

// Remote file.

TAdvRemoteFile::TAdvRemoteFile() : detail_(MakeRef<TAdvFileDetail>()) {}

TAdvRemoteFile::~TAdvRemoteFile() = default;

void TAdvRemoteFile::SetHandle(std::unique_ptr<TInternetFile> handle) {
  handle_ = std::move(handle);
}

TInternetFile& TAdvRemoteFile::Open(const char* method) const {
  if (!handle_) Error(method, "The file is not open.");
  return *handle_;
}

void TAdvRemoteFile::TransferError(const char* method, const TInternetResult& result) const {
  throw EAdvStream(this, method, result.Text());
}

void TAdvRemoteFile::Read(void* buffer, int32_t count) {
  auto* bytes = static_cast<char*>(buffer);
  while (count > 0) {
    int32_t got = 0;
    ReadPartial(bytes, count, got);
    if (got == 0) Error("Read", "Attempted to read past end of file.");
    bytes += got;
    count -= got;
  }
}

void TAdvRemoteFile::ReadPartial(void* buffer, int32_t count, int32_t& bytes_read) {
  TInternetResult result;
  if (!Open("Read").Read(buffer, count, bytes_read, result)) TransferError("Read", result);
}

void TAdvRemoteFile::Write(const void* buffer, int32_t count) {
  TInternetFile& file = Open("Write");
  if (!file.Upload()) Error("Write", "The file is not open for writing.");
  TInternetResult result;
  if (!file.Write(buffer, count, result)) TransferError("Write", result);
}

int64_t TAdvRemoteFile::Readable() const { return GetSize() - GetPosition(); }

int64_t TAdvRemoteFile::GetSize() const { return detail_->Size(); }

void TAdvRemoteFile::SetSize(int64_t /*size*/) { Error("SetSize", "Not supported."); }

int64_t TAdvRemoteFile::GetPosition() const { return Open("GetPosition").Position(); }

void TAdvRemoteFile::SetPosition(int64_t position) {
  TInternetFile& file = Open("SetPosition");
  if (position == file.Position()) return;
  if (file.Upload() || position < 0) {
    Error("SetPosition", Format("Unable to set position to %d. [Not supported.]", {position}));
  }
  const std::shared_ptr<TInternetConnection> connection = file.Connection();
  const std::string path = file.Path();
  const bool ascii = file.Ascii();
  handle_.reset();
  TInternetResult result;
  handle_ = TInternetFile::Open(connection, path, false, ascii, ascii ? 0 : position, result);
  if (!handle_) {
    Error("SetPosition", Format("Unable to set position to %d. [%s]", {position, result.Text()}));
  }
  if (ascii) Skip(position);
}

void TAdvRemoteFile::Skip(int64_t count) {
  char buffer[kTcpSkipChunk];
  while (count > 0) {
    const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(count, kTcpSkipChunk));
    Read(buffer, chunk);
    count -= chunk;
  }
}

void TAdvRemoteFile::Close() {
  if (!handle_) return;
  std::unique_ptr<TInternetFile> file = std::move(handle_);
  const TInternetResult result = file->Close();
  if (!result.Ok()) TransferError("Close", result);
}
