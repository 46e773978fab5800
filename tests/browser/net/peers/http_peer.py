#!/usr/bin/env python3
"""A scripted HTTP peer on 127.0.0.1 for the client's tests.

Usage: http_peer.py SCRIPT OUTDIR

SCRIPT is a JSON file: {"connections": [connection, ...]}; each connection is
{"exchanges": [exchange, ...], "after": "close" | "wait"} and each exchange
{"send": [hex, ...], "gap_ms": n, "endless": bool, "read": bool}.

The peer listens on a free port, which it writes to OUTDIR/port. For each connection in turn
it accepts one client; for each exchange it reads one request (unless "read" is false) into
OUTDIR/req-<connection>-<exchange>, then sends the pieces with gap_ms between them. "endless"
then sends header lines until the client goes away. After the last exchange the connection is
closed, or with "wait" kept open until the client closes it, which OUTDIR/closed-<connection>
records. OUTDIR/done is written at the end. The peer stops early once OUTDIR/stop exists, and
everything is bounded in time.
"""
import json
import os
import signal
import socket
import sys
import time

LIFETIME = 30  # seconds; the peer never outlives a test run
ACCEPT_TIMEOUT = 10
READ_TIMEOUT = 5


def write_file(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def read_request(conn):
    """One request: the header block and a body of its Content-length, then whatever follows
    at once. None when the client closed before sending anything."""
    data = b""
    conn.settimeout(READ_TIMEOUT)
    while b"\r\n\r\n" not in data and b"\n\n" not in data:
        try:
            chunk = conn.recv(4096)
        except OSError:
            chunk = b""
        if not chunk:
            return data or None
        data += chunk
    end = data.find(b"\r\n\r\n")
    end = end + 4 if end >= 0 else data.find(b"\n\n") + 2
    length = 0
    for line in data[:end].split(b"\n"):
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            try:
                length = int(value.strip())
            except ValueError:
                length = 0
    while len(data) < end + length:
        try:
            chunk = conn.recv(4096)
        except OSError:
            chunk = b""
        if not chunk:
            break
        data += chunk
    # Bytes the client sends right behind the body (the line end after a posted body).
    conn.settimeout(0.2)
    try:
        chunk = conn.recv(4096)
        if chunk:
            data += chunk
    except OSError:
        pass
    return data


def send_endless(conn):
    line = b"X-Filler: " + b"x" * 100 + b"\r\n"
    sent = 0
    conn.settimeout(READ_TIMEOUT)
    try:
        while sent < 8 * 1024 * 1024:
            conn.sendall(line * 40)
            sent += len(line) * 40
    except OSError:
        pass


def wait_for_close(conn):
    conn.settimeout(READ_TIMEOUT)
    try:
        while conn.recv(4096):
            pass
        return True
    except OSError:
        return False


def accept(listener, outdir):
    """The next client, or None once the test has stopped the peer or nobody came."""
    deadline = time.time() + ACCEPT_TIMEOUT
    while time.time() < deadline:
        if os.path.exists(os.path.join(outdir, "stop")):
            return None
        try:
            conn, _ = listener.accept()
            return conn
        except socket.timeout:
            continue
        except OSError:
            return None
    return None


def main():
    script_path, outdir = sys.argv[1], sys.argv[2]
    signal.alarm(LIFETIME)
    with open(script_path) as f:
        script = json.load(f)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(0.2)
    write_file(os.path.join(outdir, "port"), str(listener.getsockname()[1]).encode())
    for ci, connection in enumerate(script["connections"]):
        conn = accept(listener, outdir)
        if conn is None:
            break
        conn.settimeout(None)
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        ok = True
        for ei, exchange in enumerate(connection["exchanges"]):
            if exchange.get("read", True):
                request = read_request(conn)
                if request is None:
                    ok = False
                    break
                write_file(os.path.join(outdir, "req-%d-%d" % (ci, ei)), request)
            try:
                for i, piece in enumerate(exchange.get("send", [])):
                    if i and exchange.get("gap_ms"):
                        time.sleep(exchange["gap_ms"] / 1000.0)
                    conn.sendall(bytes.fromhex(piece))
            except OSError:
                ok = False
                break
            if exchange.get("endless"):
                send_endless(conn)
        if ok and connection.get("after") == "wait" and wait_for_close(conn):
            write_file(os.path.join(outdir, "closed-%d" % ci), b"")
        conn.close()
    listener.close()
    write_file(os.path.join(outdir, "done"), b"")


if __name__ == "__main__":
    main()
