#!/usr/bin/python3
"""An SMTP server on 127.0.0.1 for the mail tests.

Usage: smtp_recorder.py FOLDER

Writes every message it accepts to FOLDER as NNN.envelope (the HELO name, the
sender and each recipient, one per line) and NNN.data (the message bytes as
received, after the server removed the leading dots of dot-stuffed lines).
Recipients whose local part is "reject" get "550 5.1.1 No such user here".
When it is ready it writes its port to FOLDER/port; it runs until it is
terminated.
"""

import os
import signal
import socket
import sys
import threading

from aiosmtpd.controller import Controller


def write_atomically(path, data):
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


class Recorder:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.split("@")[0] == "reject":
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            stem = os.path.join(self.folder, "%03d" % self.count)
        lines = ["HELO " + (session.host_name or ""), "FROM " + envelope.mail_from]
        lines += ["TO " + r for r in envelope.rcpt_tos]
        write_atomically(stem + ".data", envelope.original_content)
        write_atomically(stem + ".envelope", ("\n".join(lines) + "\n").encode())
        return "250 Message accepted for delivery"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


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
    end_with_parent()
    folder = sys.argv[1]
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    port = free_port()
    controller = Controller(Recorder(folder), hostname="127.0.0.1", port=port)
    controller.start()
    try:
        write_atomically(os.path.join(folder, "port"), str(port).encode())
        while not stop.wait(0.2):
            pass
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
