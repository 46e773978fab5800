#!/usr/bin/env python3
"""Debian's pyftpdlib on 127.0.0.1 for the FTP client's tests.

Usage: pyftpd.py ROOT OUTDIR

Serves ROOT to anonymous users and to the user "joe" with the password "secret", passive mode
only, on a free port that it writes to OUTDIR/port. Every command received is logged to
OUTDIR/commands as "<session> <line>". A file ROOT/.throttle holding a number limits each data
connection to that many bytes a second (read at the start). Stops once OUTDIR/stop exists, bounded in time.
"""
import os
import signal
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

LIFETIME = 60


def main():
    root, outdir = sys.argv[1], sys.argv[2]
    signal.alarm(LIFETIME)
    auth = DummyAuthorizer()
    auth.add_anonymous(root)
    auth.add_user("joe", "secret", root, perm="elr")
    log = open(os.path.join(outdir, "commands"), "a")

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            log.write("%d %s\n" % (id(self) % 100000, line))
            log.flush()
            return FTPHandler.pre_process_command(self, line, cmd, arg)

    Handler.authorizer = auth
    throttle = os.path.join(root, ".throttle")
    if os.path.exists(throttle):
        with open(throttle) as f:
            ThrottledDTPHandler.write_limit = int(f.read().strip())
        Handler.dtp_handler = ThrottledDTPHandler
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    with open(os.path.join(outdir, "port.tmp"), "w") as f:
        f.write(str(port))
    os.replace(os.path.join(outdir, "port.tmp"), os.path.join(outdir, "port"))

    def watch():
        while not os.path.exists(os.path.join(outdir, "stop")):
            time.sleep(0.1)
        server.close_all()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
    server.serve_forever(timeout=0.2, handle_exit=True)


if __name__ == "__main__":
    main()
