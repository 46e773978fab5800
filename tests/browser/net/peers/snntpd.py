#!/usr/bin/env python3
"""Debian's sn (snntpd, an inetd-style NNTP server) on 127.0.0.1 for the news client's tests.

Usage: snntpd.py SPOOL OUTDIR

Makes the group named in SPOOL/group a local group of a fresh spool in SPOOL, stores the
articles of SPOOL/articles (wire format, each ending with a lone dot) with snstore, then
listens on a free port (written to OUTDIR/port) and runs snntpd on each connection with the
socket as its input and output, each connection on a thread of its own (its number is appended
to OUTDIR/connections). Stops once OUTDIR/stop exists, bounded in time.
"""
import os
import subprocess
import sys

import peerlib

LIFETIME = 60


def main():
    spool, outdir = sys.argv[1], sys.argv[2]
    env = dict(os.environ, SNROOT=spool)
    with open(os.path.join(spool, "group")) as f:
        group = f.read().strip()
    subprocess.run(["/usr/sbin/snnewgroup", group], env=env, check=True, timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(spool, "articles"), "rb") as f:
        subprocess.run(["/usr/sbin/snstore"], stdin=f, env=env, check=True, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    listener = peerlib.listen(outdir, LIFETIME)

    def handle(conn, index):
        with open(os.path.join(outdir, "connections"), "a") as f:
            f.write("%d\n" % index)
        conn.settimeout(None)
        subprocess.run(["/usr/sbin/snntpd.bin"], stdin=conn, stdout=conn,
                       stderr=subprocess.DEVNULL, env=env, timeout=20)

    # Several windows keep connections open at once.
    peerlib.serve(listener, outdir, LIFETIME, handle, concurrent=True)


if __name__ == "__main__":
    main()
