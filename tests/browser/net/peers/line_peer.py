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
import signal
import socket
import sys
import time

LIFETIME = 30


def main():
    config_path, outdir = sys.argv[1], sys.argv[2]
    signal.alarm(LIFETIME)
    with open(config_path) as f:
        answers = [bytes.fromhex(a) for a in json.load(f)["answers"]]
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(0.2)
    with open(os.path.join(outdir, "port.tmp"), "w") as f:
        f.write(str(listener.getsockname()[1]))
    os.replace(os.path.join(outdir, "port.tmp"), os.path.join(outdir, "port"))
    n = 0
    deadline = time.time() + LIFETIME
    while time.time() < deadline and not os.path.exists(os.path.join(outdir, "stop")):
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        conn.settimeout(5)
        data = b""
        try:
            while b"\n" not in data:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                data += chunk
        except OSError:
            pass
        with open(os.path.join(outdir, "req-%d" % n), "wb") as f:
            f.write(data)
        try:
            conn.sendall(answers[min(n, len(answers) - 1)] if answers else b"")
        except OSError:
            pass
        conn.close()
        n += 1


if __name__ == "__main__":
    main()
