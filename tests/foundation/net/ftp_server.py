#!/usr/bin/python3
"""An FTP server on 127.0.0.1 for the FTP client tests.

Usage:
  ftp_server.py STATE ROOT USER PASSWORD [--no-mlsd] [--no-rest]
  ftp_server.py STATE --silent

Serves the folder ROOT to USER with PASSWORD (all rights) on a free port.
With --no-mlsd the server refuses MLSD, so that clients list with LIST; with
--no-rest it refuses REST, so that downloads always start at the first byte.
A download of any file named "stall.log" sends the file's bytes and then
neither sends more nor closes the data connection: a stalled transfer. Any
file named "echo.log" downloads once; every later download of it is refused
with a reply that repeats the user's name and password, as careless servers
do.
With --silent it only accepts connections and never answers (a server that
stalls before its greeting).

When it is ready it writes its port to STATE/port; it runs until it is
terminated.
"""

import logging
import os
import signal
import socket
import sys
import threading


def write_atomically(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def announce(state, port):
    write_atomically(os.path.join(state, "port"), str(port).encode())


def serve_silently(state):
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    held = []
    announce(state, listener.getsockname()[1])
    while True:
        connection, _ = listener.accept()
        held.append(connection)


def serve_ftp(state, root, user, password, options):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import DTPHandler, FTPHandler
    from pyftpdlib.servers import FTPServer

    class StallingDTPHandler(DTPHandler):
        def close_when_done(self):
            name = getattr(self.file_obj, "name", "") or ""
            if self.cmd == "RETR" and os.path.basename(name) == "stall.log":
                return
            DTPHandler.close_when_done(self)

    echoed = set()

    class Handler(FTPHandler):
        dtp_handler = StallingDTPHandler
        use_sendfile = False
        proto_cmds = dict(FTPHandler.proto_cmds)
        if "--no-mlsd" in options:
            del proto_cmds["MLSD"]
            del proto_cmds["MLST"]
        if "--no-rest" in options:
            del proto_cmds["REST"]

        def ftp_RETR(self, file):
            if os.path.basename(file) == "echo.log":
                if file in echoed:
                    self.respond("550 Refused for %s with %s." % (user, password))
                    return
                echoed.add(file)
            return FTPHandler.ftp_RETR(self, file)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    Handler.authorizer = authorizer
    Handler.banner = "test server ready"
    Handler.auth_failed_timeout = 0
    logging.basicConfig(level=logging.WARNING)
    logging.getLogger("pyftpdlib").setLevel(logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), Handler)
    announce(state, server.socket.getsockname()[1])
    server.serve_forever(timeout=0.2, handle_exit=False)


def end_with_parent():
    """Ends the server when the test that started it is gone, so that a test
    that dies leaves no server holding its output open."""
    parent = os.getppid()

    def watch():
        while os.getppid() == parent:
            threading.Event().wait(0.5)
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()


def main():
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    end_with_parent()
    state = sys.argv[1]
    if sys.argv[2] == "--silent":
        serve_silently(state)
        return
    root, user, password = sys.argv[2:5]
    serve_ftp(state, root, user, password, sys.argv[5:])


if __name__ == "__main__":
    main()
