#!/usr/bin/env python3
"""A scripted FTP server on 127.0.0.1 for the FTP client's exact-byte and hostile cases.

Usage: ftp_peer.py CONFIG OUTDIR

CONFIG is a JSON file: {"greeting": hex, "replies": {VERB: hex, ...}, "data": {VERB: hex},
"final": {VERB: hex}}; a "data" value may instead be {"repeat": hex, "count": n}: the pattern
sent n times ("{n}" in it becoming the running number), or without "count" until the client
stops reading (bounded in bytes and time). Every reply is sent as given; "{pasv}" in a PASV reply becomes the
numbers of the peer's data listener, "{pasvport}" the two numbers of its port. Verbs without a reply get a plain success (USER 331,
PASS 230, TYPE 200, PASV 227, CWD 250, RETR/NLST 150, others 200). For RETR and NLST the
"data" bytes go over the data connection, followed by the "final" reply (226 by default).
Every command line received is appended to OUTDIR/commands as "<connection> <line>". The port
is written to OUTDIR/port; the peer serves connections one after the other until OUTDIR/stop
exists, and everything is bounded in time.
"""
import os
import socket
import time

import peerlib

LIFETIME = 30
DEFAULTS = {"USER": "331 Password please.\r\n", "PASS": "230 Logged in.\r\n",
            "TYPE": "200 Type set.\r\n", "PASV": "227 Entering Passive Mode ({pasv}).\r\n",
            "CWD": "250 Okay.\r\n", "RETR": "150 Opening data connection.\r\n",
            "NLST": "150 Here comes the list.\r\n", "QUIT": "221 Bye.\r\n"}


def reply_of(config, verb):
    if verb in config.get("replies", {}):
        return bytes.fromhex(config["replies"][verb])
    return DEFAULTS.get(verb, "200 Okay.\r\n").encode()


def send_data(data, spec):
    if not isinstance(spec, dict):
        data.sendall(bytes.fromhex(spec))
        return
    pattern = bytes.fromhex(spec["repeat"])
    count = spec.get("count")
    data.settimeout(10)
    sent, n = 0, 0
    deadline = time.time() + 25
    while (count is None or n < count) and sent < (200 << 20) and time.time() < deadline:
        piece = b"".join(pattern.replace(b"{n}", b"%d" % (n + i)) for i in range(64))
        if count is not None:
            piece = b"".join(pattern.replace(b"{n}", b"%d" % (n + i))
                             for i in range(min(64, count - n)))
        try:
            data.sendall(piece)
        except OSError:
            return
        sent += len(piece)
        n += 64


def serve(conn, index, config, outdir):
    data_listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    data_listener.bind(("127.0.0.1", 0))
    data_listener.listen(1)
    data_listener.settimeout(5)
    port = data_listener.getsockname()[1]
    pasv = "127,0,0,1,%d,%d" % (port // 256, port % 256)
    conn.sendall(bytes.fromhex(config.get("greeting", "")) or b"220 Ready.\r\n")
    buffered = b""
    while True:
        line, buffered = peerlib.read_line(conn, buffered)
        if line is None:
            data_listener.close()
            return
        with open(os.path.join(outdir, "commands"), "ab") as f:
            f.write(b"%d " % index + line + b"\n")
        verb = line.split(b" ")[0].decode("latin-1").upper()
        reply = reply_of(config, verb).replace(b"{pasv}", pasv.encode())
        reply = reply.replace(b"{pasvport}", pasv.split(",", 4)[4].encode())
        conn.sendall(reply)
        if reply.startswith(b"421"):
            return
        if verb in ("RETR", "NLST") and reply.startswith(b"1"):
            try:
                data, _ = data_listener.accept()
                send_data(data, config.get("data", {}).get(verb, ""))
                data.close()
            except OSError:
                pass
            final = config.get("final", {}).get(verb)
            conn.sendall(bytes.fromhex(final) if final is not None else b"226 Done.\r\n")


def main():
    peerlib.run_scripted(serve, LIFETIME)


if __name__ == "__main__":
    main()
