#!/usr/bin/env python3
"""A scripted one-request peer on 127.0.0.1 (gopher and CSO): reads a line, answers, closes.

Usage: line_peer.py CONFIG OUTDIR

CONFIG is a JSON file: {"answers": [hex, ...]}. For the n-th connection the peer reads one
line (up to LF) into OUTDIR/req-n, sends answers[n] (the last one again when there are fewer)
and closes. The port is written to OUTDIR/port; it stops once OUTDIR/stop exists, bounded in
time.
"""
import json
import os
import sys

import peerlib

LIFETIME = 30


def main():
    config_path, outdir = sys.argv[1], sys.argv[2]
    with open(config_path) as f:
        answers = [bytes.fromhex(a) for a in json.load(f)["answers"]]

    def handle(conn, n):
        line, _ = peerlib.read_line(conn, b"", raw=True)
        with open(os.path.join(outdir, "req-%d" % n), "wb") as f:
            f.write(line or b"")
        conn.sendall(answers[min(n, len(answers) - 1)] if answers else b"")

    peerlib.serve(peerlib.listen(outdir, LIFETIME), outdir, LIFETIME, handle)


if __name__ == "__main__":
    main()
