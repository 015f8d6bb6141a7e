/*
 * Wraps IPv4 and general socket calls so that they return 0 or an error code and put their results
 * in reference parameters. Waiting goes through PollOne, which keeps one deadline across
 * interruptions; sends and receives build on it through MoveSome, and ConnectIPv4 uses it to put a
 * time limit on a blocking socket. Addresses stay in network byte order throughout, while ports
 * are in host order at the interface.
 */
#include "platform/Sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

const int kSocketWouldBlock = EWOULDBLOCK;
const int kSocketTimedOut = ETIMEDOUT;

namespace {

using SteadyClock = std::chrono::steady_clock;

// Milliseconds left of a time-out that began at `start`; negative stays
// negative (no limit), never below 0 otherwise.
int Remaining(int timeout_ms, SteadyClock::time_point start) {
  // For a limit of 500 ms, 120 ms spent leaves 380 and 600 ms spent leaves 0, which makes poll
  // check once without waiting. The -1 makes poll wait without limit.
  if (timeout_ms < 0) return -1;
  const auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - start).count();
  return spent >= timeout_ms ? 0 : static_cast<int>(timeout_ms - spent);
}

// poll of one socket for `events`, repeated on EINTR with the time left.
// Answers 0 and the returned events (0 when the time ran out), or errno.
int PollOne(SocketHandle handle, short events, int timeout_ms, short& revents) {
  // Taken once outside the loop, so repeated signals cannot stretch the wait.
  const auto start = SteadyClock::now();
  for (;;) {
    pollfd entry{handle, events, 0};
    const int result = poll(&entry, 1, Remaining(timeout_ms, start));
    if (result >= 0) {
      revents = result == 0 ? 0 : entry.revents;
      return 0;
    }
    if (errno != EINTR) return errno;
  }
}

sockaddr_in MakeAddress(uint32_t address, uint16_t port) {
  sockaddr_in result{};
  result.sin_family = AF_INET;
  result.sin_port = htons(port);
  result.sin_addr.s_addr = address;
  return result;
}

// A failed fcntl gives -1, which has the bit set and so reads as not blocking; the caller's next
// call on the handle then reports the error.
bool IsBlocking(SocketHandle handle) { return (fcntl(handle, F_GETFL) & O_NONBLOCK) == 0; }

// Folds the codes for "not finished yet" into one, so callers compare with kSocketWouldBlock
// alone, also for a connect under way.
int NormaliseWouldBlock(int code) {
  return code == EAGAIN || code == EWOULDBLOCK || code == EINPROGRESS ? kSocketWouldBlock : code;
}

// One receive or send after waiting for readiness; `move` does the call.
template <class Move>
int MoveSome(SocketHandle handle, bool for_write, int timeout_ms, std::size_t& count, Move&& move) {
  // Success with a count of 0 on a stream receive of a non-zero size means that the peer has
  // closed its sending side.
  count = 0;
  const auto start = SteadyClock::now();
  for (;;) {
    int flags = 0;
    // Without a limit there is no poll: the call itself blocks, or on a non-blocking handle
    // answers kSocketWouldBlock at once.
    if (timeout_ms >= 0) {
      short revents = 0;
      if (const int code =
              PollOne(handle, for_write ? POLLOUT : POLLIN, Remaining(timeout_ms, start), revents))
        return code;
      if (revents == 0) return kSocketTimedOut;
      // Even a blocking handle must not block here: if the readiness has gone by now, the call
      // would wait past the deadline.
      flags = MSG_DONTWAIT;
    }
    const ssize_t moved = move(flags);
    if (moved >= 0) {
      count = static_cast<std::size_t>(moved);
      return 0;
    }
    const int code = NormaliseWouldBlock(errno);
    // The loop returns to the poll with only the time that is left, as `start` is not reset.
    if (code == EINTR) continue;
    // A readiness that went away again: wait once more.
    if (code == kSocketWouldBlock && timeout_ms >= 0) continue;
    return code;
  }
}

}  // namespace

int MakeSocket(int family, int type, int protocol, SocketHandle& handle) {
  const int result = socket(family, type | SOCK_CLOEXEC, protocol);
  if (result < 0) return errno;
  handle = result;
  return 0;
}

int CloseSocket(SocketHandle handle) { return close(handle) == 0 ? 0 : errno; }

int SetSocketBlocking(SocketHandle handle, bool blocking) {
  const int flags = fcntl(handle, F_GETFL);
  if (flags < 0) return errno;
  const int wanted = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
  // Skips the second fcntl when the mode is already the wanted one.
  return wanted == flags || fcntl(handle, F_SETFL, wanted) == 0 ? 0 : errno;
}

// Returns getaddrinfo's own codes, which are not errno values, so the message comes with them in
// `error_text`. `address` is set only on success, to the first IPv4 entry.
int ResolveHostIPv4(const std::string& host, uint32_t& address, std::string& error_text) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int code = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (code != 0) {
    error_text = code == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(code);
    return code;
  }
  for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
    if (entry->ai_family == AF_INET && entry->ai_addr) {
      address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr.s_addr;
      freeaddrinfo(found);
      return 0;
    }
  }
  freeaddrinfo(found);
  error_text = gai_strerror(EAI_NONAME);
  return EAI_NONAME;
}

// On a non-blocking handle this only starts the connection and may answer kSocketWouldBlock;
// `timeout_ms` is then unused. A blocking handle is made non-blocking for the attempt, because
// connect takes no time limit of its own, and is set back afterwards.
int ConnectIPv4(SocketHandle handle, uint32_t address, uint16_t port, int timeout_ms) {
  const sockaddr_in target = MakeAddress(address, port);
  const auto* raw = reinterpret_cast<const sockaddr*>(&target);
  if (!IsBlocking(handle)) {
    return connect(handle, raw, sizeof target) == 0 ? 0 : NormaliseWouldBlock(errno);
  }
  if (const int code = SetSocketBlocking(handle, false)) return code;
  int code = connect(handle, raw, sizeof target) == 0 ? 0 : NormaliseWouldBlock(errno);
  if (code == kSocketWouldBlock) {
    short revents = 0;
    code = PollOne(handle, POLLOUT, timeout_ms, revents);
    if (code == 0 && revents == 0) code = kSocketTimedOut;
    if (code == 0) {
      // Writable means only that the attempt has ended; whether it succeeded is in the socket's
      // pending error, for example ECONNREFUSED.
      int pending = 0;
      code = SocketPendingError(handle, pending);
      if (code == 0) code = pending;
    }
  }
  // Runs after a failure too, so the caller gets the handle back in blocking mode. The
  // connection's error takes precedence over one from this step.
  const int restored = SetSocketBlocking(handle, true);
  return code != 0 ? code : restored;
}

int BindIPv4Any(SocketHandle handle, uint16_t port) {
  const sockaddr_in local = MakeAddress(htonl(INADDR_ANY), port);
  return bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0 : errno;
}

// Reachable from this machine only, unlike BindIPv4Any, which listens on every interface. With
// port 0 the system picks one, which SocketLocalAddress then tells.
int BindIPv4Loopback(SocketHandle handle, uint16_t port) {
  const sockaddr_in local = MakeAddress(htonl(INADDR_LOOPBACK), port);
  return bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 ? 0 : errno;
}

int ListenSocket(SocketHandle handle, int backlog) {
  return listen(handle, backlog) == 0 ? 0 : errno;
}

int AcceptSocket(SocketHandle handle, SocketHandle& accepted) {
  for (;;) {
    // The accepted socket does not inherit the close-on-exec flag from the listener, so it is
    // asked for here.
    const int result = accept4(handle, nullptr, nullptr, SOCK_CLOEXEC);
    if (result >= 0) {
      accepted = result;
      return 0;
    }
    if (errno != EINTR) return NormaliseWouldBlock(errno);
  }
}

// A time-out is not an error here: the answer is 0 with `ready` and `failed` both false. Both can
// also be true at once.
int WaitSocket(SocketHandle handle, bool for_write, int timeout_ms, bool& ready, bool& failed) {
  short revents = 0;
  const short wanted = for_write ? POLLOUT : POLLIN;
  if (const int code = PollOne(handle, wanted, timeout_ms, revents)) return code;
  ready = (revents & wanted) != 0;
  failed = (revents & (POLLERR | POLLNVAL)) != 0;
  // A hang-up ends writing, but a reader may still have received data to fetch, so it is no
  // failure there.
  if (for_write && (revents & POLLHUP)) failed = true;
  return 0;
}

// Reading SO_ERROR also clears it, so a second call no longer reports the same error.
int SocketPendingError(SocketHandle handle, int& error) {
  socklen_t length = sizeof error;
  error = 0;
  return getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) == 0 ? 0 : errno;
}

int SocketPendingBytes(SocketHandle handle, int32_t& count) {
  int value = 0;
  if (ioctl(handle, FIONREAD, &value) != 0) return errno;
  count = value;
  return 0;
}

int ReceiveSome(SocketHandle handle, void* buffer, std::size_t size, int timeout_ms,
                std::size_t& count) {
  return MoveSome(handle, false, timeout_ms, count,
                  [&](int flags) { return recv(handle, buffer, size, flags); });
}

int SendSome(SocketHandle handle, const void* buffer, std::size_t size, int timeout_ms,
             std::size_t& count) {
  // MSG_NOSIGNAL turns a send to a closed connection into EPIPE; otherwise SIGPIPE would by
  // default end the process. Fewer than `size` bytes may go out, so the caller must go on from
  // `count`.
  return MoveSome(handle, true, timeout_ms, count,
                  [&](int flags) { return send(handle, buffer, size, flags | MSG_NOSIGNAL); });
}

int SocketLocalAddress(SocketHandle handle, uint32_t& address, uint16_t& port) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length) != 0) return errno;
  address = local.sin_addr.s_addr;
  port = ntohs(local.sin_port);
  return 0;
}

int SocketPeerAddress(SocketHandle handle, uint32_t& address, uint16_t& port) {
  sockaddr_in peer{};
  socklen_t length = sizeof peer;
  if (getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return errno;
  address = peer.sin_addr.s_addr;
  port = ntohs(peer.sin_port);
  return 0;
}

}  // namespace platform
