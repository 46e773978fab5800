#!/usr/bin/env python3
"""python3's http.server for the disk cache's tests.

Usage: static_server.py OUTDIR

Serves OUTDIR/www on a free port of 127.0.0.1, which it writes to OUTDIR/port, and appends
each request line to OUTDIR/requests.log. It stops once OUTDIR/stop exists, and after LIFETIME
seconds in any case.
"""
import http.server
import os
import sys
import threading
import time

LIFETIME = 60


def main():
    out = sys.argv[1]
    log = os.path.join(out, "requests.log")

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=os.path.join(out, "www"), **kwargs)

        def log_request(self, code="-", size="-"):
            with open(log, "a") as f:
                f.write(f"{self.requestline} {code}\n")

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    tmp = os.path.join(out, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, os.path.join(out, "port"))
    start = time.monotonic()
    while time.monotonic() - start < LIFETIME and not os.path.exists(os.path.join(out, "stop")):
        time.sleep(0.05)
    server.shutdown()


if __name__ == "__main__":
    main()
