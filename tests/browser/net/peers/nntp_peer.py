#!/usr/bin/env python3
"""A scripted NNTP server on 127.0.0.1 for the news client's tests.

Usage: nntp_peer.py CONFIG OUTDIR

CONFIG is a JSON file: {"greeting": text, "xhdr": bool, "replies": {VERB: hex},
"groups": [{"name": n, "description": d, "articles": [{"number": k, "id": "<..>",
"subject": s, "from": f, "raw": hex}]}], "endless": {VERB: {"head": hex, "repeat": hex}}}.
An "endless" verb is answered with its head and then its pattern ("{n}" in it becoming the
running number) until the client stops reading, bounded in bytes and time. The peer answers GROUP, LIST NEWSGROUPS,
ARTICLE <id> (the article's raw bytes, which must end with the ".\\r\\n" line) and XHDR (unless
"xhdr" is false) from that data; "replies" overrides a verb's whole answer. Every command line
is appended to OUTDIR/commands as "<connection> <line>". The port goes to OUTDIR/port; it
serves connections one after the other until OUTDIR/stop exists, bounded in time.
"""
import os
import time

import peerlib

LIFETIME = 30


def answer(config, line):
    words = line.split(" ")
    verb = words[0].upper()
    if verb in config.get("replies", {}):
        return bytes.fromhex(config["replies"][verb])
    groups = {g["name"]: g for g in config.get("groups", [])}
    if verb == "GROUP":
        g = groups.get(words[1] if len(words) > 1 else "")
        if not g:
            return b"411 No such group\r\n"
        numbers = [a["number"] for a in g["articles"]]
        if not numbers:
            return b"211 0 0 0 %s\r\n" % g["name"].encode()
        config["current"] = g["name"]
        return b"211 %d %d %d %s\r\n" % (len(numbers), min(numbers), max(numbers),
                                         g["name"].encode())
    if verb == "LIST" and len(words) > 1 and words[1].upper() == "NEWSGROUPS":
        body = b"".join(b"%s %s\r\n" % (g["name"].encode(), g.get("description", "").encode())
                        for g in config.get("groups", []))
        return b"215 Descriptions follow\r\n" + body + b".\r\n"
    if verb == "ARTICLE":
        for g in config.get("groups", []):
            for a in g["articles"]:
                if a["id"] == (words[1] if len(words) > 1 else ""):
                    return b"220 %d %s\r\n" % (a["number"], a["id"].encode()) + \
                        bytes.fromhex(a["raw"])
        return b"430 No such article\r\n"
    if verb == "XHDR":
        if not config.get("xhdr", True):
            return b"500 What?\r\n"
        g = groups.get(config.get("current", ""))
        first, _, last = words[2].partition("-")
        field = {"message-id": "id", "subject": "subject", "from": "from"}[words[1].lower()]
        body = b""
        for a in (g["articles"] if g else []):
            if int(first) <= a["number"] <= int(last):
                body += b"%d %s\r\n" % (a["number"], a.get(field, "").encode())
        return b"221 Header follows\r\n" + body + b".\r\n"
    return b"500 What?\r\n"


def send_endless(conn, spec):
    conn.settimeout(10)
    pattern = bytes.fromhex(spec["repeat"])
    sent, n = 0, 0
    deadline = time.time() + 25
    try:
        conn.sendall(bytes.fromhex(spec["head"]))
        while sent < (200 << 20) and time.time() < deadline:
            piece = b"".join(pattern.replace(b"{n}", b"%d" % (n + i)) for i in range(64))
            conn.sendall(piece)
            sent += len(piece)
            n += 64
    except OSError:
        pass


def serve(conn, index, config, outdir):
    conn.sendall(config.get("greeting", "200 Test news server ready").encode() + b"\r\n")
    buffered = b""
    while True:
        line, buffered = peerlib.read_line(conn, buffered)
        if line is None:
            return
        line = line.decode("latin-1")
        with open(os.path.join(outdir, "commands"), "a") as f:
            f.write("%d %s\n" % (index, line))
        endless = config.get("endless", {}).get(line.split(" ")[0].upper())
        if endless:
            send_endless(conn, endless)
            return
        conn.sendall(answer(config, line))


def main():
    peerlib.run_scripted(serve, LIFETIME)


if __name__ == "__main__":
    main()
