"""What the line-based test peers share: a listener on a free port of 127.0.0.1 announced in
OUTDIR/port, connections served one after the other until OUTDIR/stop exists (bounded in
time), and reading one line from a connection."""
import json
import os
import signal
import socket
import sys
import threading
import time


def write_file(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def listen(outdir, lifetime):
    """The listener, its port written to OUTDIR/port; the process ends after `lifetime` s."""
    signal.alarm(lifetime)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    listener.settimeout(0.2)
    write_file(os.path.join(outdir, "port"), str(listener.getsockname()[1]).encode())
    return listener


def serve(listener, outdir, lifetime, handle, concurrent=False):
    """Calls handle(conn, index) for each client in turn (or, when `concurrent`, for each on a
    thread of its own), then closes the connection."""
    index = 0
    deadline = time.time() + lifetime

    def run(conn, number):
        try:
            handle(conn, number)
        except OSError:
            pass
        conn.close()

    while time.time() < deadline and not os.path.exists(os.path.join(outdir, "stop")):
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        conn.settimeout(5)
        if concurrent:
            threading.Thread(target=run, args=(conn, index), daemon=True).start()
        else:
            run(conn, index)
        index += 1


def read_line(conn, buffered, raw=False):
    """(line without its line end, or with it when `raw`, the rest), or (None, b"") once the
    client has gone."""
    while b"\n" not in buffered:
        try:
            chunk = conn.recv(4096)
        except OSError:
            chunk = b""
        if not chunk:
            return None, b""
        buffered += chunk
    line, _, rest = buffered.partition(b"\n")
    return (line + b"\n" if raw else line.rstrip(b"\r")), rest


def run_scripted(serve_one, lifetime):
    """The main of a scripted peer: argv is CONFIG OUTDIR; each connection goes to
    serve_one(conn, index, config, outdir)."""
    config_path, outdir = sys.argv[1], sys.argv[2]
    with open(config_path) as f:
        config = json.load(f)
    listener = listen(outdir, lifetime)
    serve(listener, outdir, lifetime, lambda conn, index: serve_one(conn, index, config, outdir))
