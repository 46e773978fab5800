#!/usr/bin/env python3
"""Debian's gophernicus (an inetd-style server) on 127.0.0.1 for the gopher client's tests.

Usage: gopherd.py ROOT OUTDIR

Listens on a free port, written to OUTDIR/port, and runs gophernicus on each connection with
the socket as its input and output, serving ROOT. Stops once OUTDIR/stop exists, bounded in
time.
"""
import os
import signal
import socket
import subprocess
import sys
import time

LIFETIME = 60
BINARY = "/usr/sbin/gophernicus"


def main():
    root, outdir = sys.argv[1], sys.argv[2]
    signal.alarm(LIFETIME)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(0.2)
    port = listener.getsockname()[1]
    with open(os.path.join(outdir, "port.tmp"), "w") as f:
        f.write(str(port))
    os.replace(os.path.join(outdir, "port.tmp"), os.path.join(outdir, "port"))
    deadline = time.time() + LIFETIME
    while time.time() < deadline and not os.path.exists(os.path.join(outdir, "stop")):
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        conn.settimeout(None)
        subprocess.run([BINARY, "-h", "127.0.0.1", "-p", str(port), "-r", root, "-nv", "-nf",
                        "-nh", "-nd", "-ns", "-nr", "-nm", "-na", "-nt", "-nu", "-nx"],
                       stdin=conn, stdout=conn, stderr=subprocess.DEVNULL, timeout=10)
        conn.close()


if __name__ == "__main__":
    main()
