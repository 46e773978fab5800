#!/usr/bin/env python3
"""Debian's gophernicus (an inetd-style server) on 127.0.0.1 for the gopher client's tests.

Usage: gopherd.py ROOT OUTDIR

Listens on a free port, written to OUTDIR/port, and runs gophernicus on each connection with
the socket as its input and output, serving ROOT. Stops once OUTDIR/stop exists, bounded in
time.
"""
import subprocess
import sys

import peerlib

LIFETIME = 60
BINARY = "/usr/sbin/gophernicus"


def main():
    root, outdir = sys.argv[1], sys.argv[2]
    listener = peerlib.listen(outdir, LIFETIME)
    port = listener.getsockname()[1]

    def handle(conn, _):
        conn.settimeout(None)
        subprocess.run([BINARY, "-h", "127.0.0.1", "-p", str(port), "-r", root, "-nv", "-nf",
                        "-nh", "-nd", "-ns", "-nr", "-nm", "-na", "-nt", "-nu", "-nx"],
                       stdin=conn, stdout=conn, stderr=subprocess.DEVNULL, timeout=10)

    peerlib.serve(listener, outdir, LIFETIME, handle)


if __name__ == "__main__":
    main()
