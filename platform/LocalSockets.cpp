#include "platform/LocalSockets.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

bool AddressOf(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof(address));
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

int NewSocket(SocketHandle& handle) {
  handle = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  return handle < 0 ? errno : 0;
}

int Fail(SocketHandle& handle) {
  const int code = errno;
  close(handle);
  handle = kInvalidSocket;
  return code;
}

// The name a socket is bound under until it listens: hidden, beside `path`,
// of this process, and no longer than the names the program gives.
std::string UnlistedSocketName(const std::string& path) {
  static std::atomic<unsigned> made{0};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return folder + ".~" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

}  // namespace

std::size_t LocalSocketPathLimit() { return sizeof(sockaddr_un::sun_path) - 1; }

int ListenLocal(const std::string& path, int backlog, SocketHandle& handle) {
  sockaddr_un address;
  if (!AddressOf(path, address)) return ENAMETOOLONG;
  // Bound under another name and linked to `path` only once it listens: a
  // peer that finds `path` never meets a socket that refuses it, which it
  // would take for one left by an ended process and remove.
  const std::string unlisted = UnlistedSocketName(path);
  if (!AddressOf(unlisted, address)) return ENAMETOOLONG;
  if (const int code = NewSocket(handle)) return code;
  // The umask decides the mode bind gives; the folder is private, and the
  // file is narrowed at once as well.
  if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    return Fail(handle);
  }
  if (chmod(unlisted.c_str(), 0600) != 0 || listen(handle, backlog) != 0 ||
      link(unlisted.c_str(), path.c_str()) != 0) {
    const int code = errno == EEXIST ? EADDRINUSE : errno;
    Fail(handle);
    unlink(unlisted.c_str());
    return code;
  }
  unlink(unlisted.c_str());
  return 0;
}

int ConnectLocal(const std::string& path, int timeout_ms, SocketHandle& handle) {
  sockaddr_un address;
  if (!AddressOf(path, address)) return ENAMETOOLONG;
  if (const int code = NewSocket(handle)) return code;
  if (const int code = SetSocketBlocking(handle, false)) {
    close(handle);
    handle = kInvalidSocket;
    return code;
  }
  int result;
  do {
    result = connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  } while (result != 0 && errno == EINTR);
  if (result != 0 && errno != EAGAIN && errno != EINPROGRESS) return Fail(handle);
  if (result != 0) {
    // A full backlog: wait until the listener takes the connection.
    bool ready = false;
    bool failed = false;
    int code = WaitSocket(handle, true, timeout_ms, ready, failed);
    int pending = 0;
    if (code == 0 && !ready) code = kSocketTimedOut;
    if (code == 0) code = SocketPendingError(handle, pending);
    if (code == 0) code = pending;
    if (code != 0) {
      close(handle);
      handle = kInvalidSocket;
      return code;
    }
  }
  return SetSocketBlocking(handle, true);
}

int LocalPeerUser(SocketHandle handle, unsigned& user_id) {
  ucred credentials{};
  socklen_t size = sizeof(credentials);
  if (getsockopt(handle, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return errno;
  user_id = credentials.uid;
  return 0;
}

int RemoveLocalSocket(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno;
  if (!S_ISSOCK(info.st_mode)) return EEXIST;
  return unlink(path.c_str()) == 0 ? 0 : errno;
}

}  // namespace platform
