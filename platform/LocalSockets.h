#pragma once

// Unix domain stream sockets between the user's own processes. Like
// Sockets.h every function answers 0 or the errno of the failure; the
// sockets made here are close-on-exec and work with the waits, sends and
// receives of Sockets.h.

#include <string>

#include "platform/Sockets.h"

namespace platform {

// The longest path a socket can be bound to (the room in sun_path, less its
// terminating zero).
std::size_t LocalSocketPathLimit();

// A socket bound to `path` and listening with `backlog`. The path must not
// exist (EADDRINUSE otherwise). The socket file gets mode 0600 and appears
// at `path` only once it listens (it is bound under a hidden name beside it
// first), so a connection to `path` is never refused while it starts.
int ListenLocal(const std::string& path, int backlog, SocketHandle& handle);

// A socket connected to the one listening at `path`, waiting at most
// `timeout_ms` (negative: without limit). ENOENT when nothing is there,
// ECONNREFUSED when a socket file is left with no listener.
int ConnectLocal(const std::string& path, int timeout_ms, SocketHandle& handle);

// The user id of the process at the other end of a connected socket, as the
// kernel recorded it at connection (SO_PEERCRED).
int LocalPeerUser(SocketHandle handle, unsigned& user_id);

// Removes the file at `path` when it is a socket (a link or another kind of
// file is left alone: EEXIST). ENOENT when there is none.
int RemoveLocalSocket(const std::string& path);

}  // namespace platform
