/*
 * Passes small messages between processes through a local socket whose path is derived from the
 * window's name. A receiver calls Open and then ProcessMessages, which accepts connections and
 * hands each frame to Receive. A sender calls Find and then Send or Post, which both go through
 * Transmit. The two roles share handle_, and listening_ tells them apart: true for a listener,
 * false for a connection. Find and Open close what was held before, so an object plays one role at
 * a time.
 */
#include "app/AdvWindows.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#include "foundation/support/AdvFileRoutines.h"
#include "platform/Files.h"
#include "platform/LocalSockets.h"
#include "platform/RuntimeFolders.h"

namespace {

using platform::SocketHandle;

// The socket's file name: the window name's safe characters (at most 40),
// then a hash of the whole name, so that names differing only in the
// characters replaced stay apart and the path fits the system's limit.
std::string SocketFileName(const std::string& name) {
  // "My App" gives "My_App-", eight hex digits and ".sock"; "My_App" gives the same start but
  // another hash. The longest result has 40 + 9 + 5 = 54 characters.
  std::string file;
  for (char c : name) {
    if (file.size() == 40) break;
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      (c >= '0' && c <= '9') || c == '.' || c == '-';
    file += safe ? c : '_';
  }
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char suffix[16];
  std::snprintf(suffix, sizeof(suffix), "-%08x", hash);
  return file + suffix + ".sock";
}

void PutU32(unsigned char* out, uint32_t value) {
  // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetU32(const unsigned char* in) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

// Moves exactly `size` bytes, each step waiting at most the time-out.
int SendAll(SocketHandle socket, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // A socket may take fewer bytes than it is offered, so each step goes on from where the last one
  // stopped. With size 0, as for an empty text, the result is 0 at once.
  while (size > 0) {
    std::size_t sent = 0;
    if (int code = platform::SendSome(socket, bytes, size, TAdvWindow::kTimeoutMs, sent)) {
      return code;
    }
    bytes += sent;
    size -= sent;
  }
  return 0;
}

// As SendAll for receiving; EPIPE when the peer closes before all came.
int ReceiveAll(SocketHandle socket, void* data, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(data);
  while (size > 0) {
    std::size_t got = 0;
    if (int code = platform::ReceiveSome(socket, bytes, size, TAdvWindow::kTimeoutMs, got)) {
      return code;
    }
    if (got == 0) return EPIPE;
    bytes += got;
    size -= got;
  }
  return 0;
}

TMessageRecord RecordOf(uint32_t message, uint32_t wparam, std::string_view text) {
  TMessageRecord record;
  record.message = message;
  record.wparam = wparam;
  record.text.assign(text);
  return record;
}

}  // namespace

TAdvWindow::TAdvWindow() : name_(ClassType().name) {}

TAdvWindow::~TAdvWindow() { Close(); }

std::string TAdvWindow::SocketPath() const {
  std::string folder = folder_;
  if (folder.empty() && !platform::RuntimeFolder(&folder)) {
    Error("SocketPath", SystemLastErrorText());
  }
  return folder + "/" + SocketFileName(name_);
}

void TAdvWindow::Receive(TMessageRecord& /*record*/) {}

void TAdvWindow::Find() { FindSocket(SocketPath()); }

void TAdvWindow::FindSocket(const std::string& path, int timeout_ms) {
  Close();
  SocketHandle connection = platform::kInvalidSocket;
  const int code = platform::ConnectLocal(path, timeout_ms, connection);
  // Other failures leave the handle at -1 without raising an error, so a caller must test Exists
  // afterwards.
  if (code == 0) {
    handle_ = connection;
  } else if (code == ECONNREFUSED) {
    platform::RemoveLocalSocket(path);  // its window ended without closing
  }
}

void TAdvWindow::Open() {
  Close();
  const std::string path = SocketPath();
  SocketHandle listener = platform::kInvalidSocket;
  int code = platform::ListenLocal(path, 64, listener);
  // A socket file can outlive its process, so an address in use doesn't prove that a window is
  // open. A probe connection decides: if it succeeds the name is taken, otherwise the file is
  // removed and listening is tried once more.
  if (code == EADDRINUSE) {
    SocketHandle probe = platform::kInvalidSocket;
    const int found = platform::ConnectLocal(path, kTimeoutMs, probe);
    if (found == 0) {
      platform::CloseSocket(probe);
      Error("Open", "A window named '" + name_ + "' is open already");
    }
    platform::RemoveLocalSocket(path);
    code = platform::ListenLocal(path, 64, listener);
  }
  if (code != 0) Error("Open", SystemErrorText(code));
  // A peer may give up between the wait and the accept in ProcessMessages; a blocking accept could
  // then hang.
  platform::SetSocketBlocking(listener, false);
  handle_ = listener;
  listening_ = true;
}

void TAdvWindow::Close() {
  if (handle_ < 0) return;
  platform::CloseSocket(handle_);
  handle_ = -1;
  if (listening_) {
    // The path is built here because SocketPath raises an error when there is no runtime folder,
    // and the destructor closes too. In that case the file is left in place.
    std::string folder = folder_;
    if (!folder.empty() || platform::RuntimeFolder(&folder)) {
      platform::RemoveLocalSocket(folder + "/" + SocketFileName(name_));
    }
  }
  listening_ = false;
}

void TAdvWindow::Transmit(TMessageRecord& record, bool wait) {
  if (handle_ < 0 || listening_) Error("Send", "No window was found to send to");
  if (record.text.size() > kMaxText) Error("Send", "The message's text is too long");
  // The header takes 12 bytes, so the text "abc" makes a frame of 15 bytes with lparam 3.
  record.lparam = static_cast<uint32_t>(record.text.size());
  unsigned char header[12];
  PutU32(header, record.message);
  PutU32(header + 4, record.wparam);
  PutU32(header + 8, record.lparam);
  int code = SendAll(handle_, header, sizeof(header));
  if (code == 0) code = SendAll(handle_, record.text.data(), record.text.size());
  unsigned char reply[4];
  if (code == 0 && wait) code = ReceiveAll(handle_, reply, sizeof(reply));
  if (code != 0) Error("Send", SystemErrorText(code));
  record.result = wait ? GetU32(reply) : 0;
}

void TAdvWindow::SendRecord(TMessageRecord& record) { Transmit(record, true); }

uint32_t TAdvWindow::Send(uint32_t message, uint32_t wparam, std::string_view text) {
  TMessageRecord record = RecordOf(message, wparam, text);
  SendRecord(record);
  return record.result;
}

void TAdvWindow::PostRecord(TMessageRecord& record) { Transmit(record, false); }

void TAdvWindow::Post(uint32_t message, uint32_t wparam, std::string_view text) {
  TMessageRecord record = RecordOf(message, wparam, text);
  PostRecord(record);
}

int TAdvWindow::ProcessMessages(int timeout_ms) {
  if (handle_ < 0 || !listening_) return 0;
  int received = 0;
  for (;;) {
    bool ready = false;
    bool failed = false;
    if (platform::WaitSocket(handle_, false, timeout_ms, ready, failed) != 0 || !ready) break;
    timeout_ms = 0;  // after the first, only those already waiting
    SocketHandle connection = platform::kInvalidSocket;
    if (platform::AcceptSocket(handle_, connection) != 0) break;
    // An exception from Receive passes through here and ends the loop; connections not yet
    // accepted stay in the backlog for the next call.
    received += ServeConnection(connection);  // closes the connection
  }
  return received;
}

int TAdvWindow::ServeConnection(int connection) {
  unsigned user = 0;
  // The peer's user is compared before a byte is read. If it can't be found out, the connection is
  // dropped as well.
  if (platform::LocalPeerUser(connection, user) != 0 || user != platform::CurrentUserId()) {
    platform::CloseSocket(connection);
    return 0;
  }
  int received = 0;
  for (;;) {
    unsigned char header[12];
    // This is the normal way out: the peer closes after its last frame and ReceiveAll returns
    // EPIPE. A stall or a broken connection ends the loop here too.
    if (ReceiveAll(connection, header, sizeof(header)) != 0) break;
    TMessageRecord record;
    record.message = GetU32(header);
    record.wparam = GetU32(header + 4);
    record.lparam = GetU32(header + 8);
    // The length comes from the peer, so it is tested before the text is sized by it. Exactly
    // 65536 bytes still pass.
    if (record.lparam > kMaxText) break;
    record.text.resize(record.lparam);
    if (ReceiveAll(connection, record.text.data(), record.text.size()) != 0) break;
    ++received;
    // A receiver that raises still answers; its error reaches the caller of
    // ProcessMessages once the connection is closed.
    std::exception_ptr failure;
    try {
      Receive(record);
    } catch (...) {
      failure = std::current_exception();
    }
    unsigned char reply[4];
    // If Receive raised, this is whatever it had set until then, or 0 if it had set nothing.
    PutU32(reply, record.result);
    const int code = SendAll(connection, reply, sizeof(reply));
    if (failure) {
      platform::CloseSocket(connection);
      std::rethrow_exception(failure);
    }
    if (code != 0) break;
  }
  platform::CloseSocket(connection);
  return received;
}
