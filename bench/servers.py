#!/usr/bin/python3
"""The download benchmarks' FTP and Gopher servers on 127.0.0.1.

usage: servers.py ftp|gopher ROOT PORTFILE

Serves ROOT (FTP: Debian's pyftpdlib, anonymous, passive mode; Gopher: Debian's gophernicus,
an inetd-style server run on each connection) on a free port written to PORTFILE, until killed
or for at most ten minutes.
"""
import logging
import os
import signal
import socket
import subprocess
import sys

LIFETIME = 600


def write_port(path, port):
    with open(path + ".tmp", "w") as f:
        f.write(str(port))
    os.replace(path + ".tmp", path)


def ftp(root, portfile):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    logging.disable(logging.CRITICAL)  # no line per command and per transfer
    auth = DummyAuthorizer()
    auth.add_anonymous(root)
    FTPHandler.authorizer = auth
    server = FTPServer(("127.0.0.1", 0), FTPHandler)
    write_port(portfile, server.socket.getsockname()[1])
    server.serve_forever(timeout=0.5, handle_exit=True)


def gopher(root, portfile):
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    port = listener.getsockname()[1]
    write_port(portfile, port)
    while True:
        conn, _ = listener.accept()
        subprocess.run(["/usr/sbin/gophernicus", "-h", "127.0.0.1", "-p", str(port), "-r", root,
                        "-nv", "-nf", "-nh", "-nd", "-ns", "-nr", "-nm", "-na", "-nt", "-nu",
                        "-nx"], stdin=conn, stdout=conn, stderr=subprocess.DEVNULL, timeout=300)
        conn.close()


def main():
    kind, root, portfile = sys.argv[1:4]
    signal.alarm(LIFETIME)
    {"ftp": ftp, "gopher": gopher}[kind](root, portfile)


if __name__ == "__main__":
    main()
