"""A small web site on 127.0.0.1 for the GUI scenarios, served from a thread of the test
process so the scenarios can read its request log:

    with Site() as site:
        site.url("/long.html"); site.count("/long.html")

/long.html    a page several screens long that starts with a large link to /second.html; the
              word FIND_WORD appears in two paragraphs far apart
/second.html  a short page linking back
/slow.html    starts like /long.html, sends its Content-Length and then the body a few bytes
              at a time, so the load runs until the browser stops it (or SLOW_SECONDS pass)
/stall.html   the same after STALL_SECONDS without a byte of the response: the load stays in
              its request phase that long, the previous page still the window's own (a status
              line and headers alone would already make the new, empty page current)
/render/...   the reference-page pairs, added by render_pairs.py
A POST to any path is recorded in Site.posts and answered with a short page (POSTED_TITLE).
/map.html     a GIF picture of a disc and a square shown twice: with the map of /maps.html
              (disc -> /second.html, square -> /long.html) and with a map of the page itself
              (disc -> /long.html, square -> /second.html); MAP_AREAS gives the areas
/maps.html    the page that defines the first map
FILES         path -> (Content-Type, bytes): files of other types that scenarios add
"""
import http.server
import select
import socket
import threading
import time

import driver

FIND_WORD = "quokka"
LONG_TITLE = "Long Test Page"
SECOND_TITLE = "Second Test Page"
SLOW_TITLE = "Slow Test Page"
SLOW_SECONDS = 60
STALL_SECONDS = 30


def long_page():
    rows = []
    for n in range(1, 301):
        text = f"Paragraph {n} of the long page, a line of plain words to scroll past."
        if n in (90, 220):
            text = f"Paragraph {n} holds the word {FIND_WORD} that Find looks for."
        rows.append(f"<p>{text}</p>")
    return (f"<html><head><title>{LONG_TITLE}</title></head><body>"
            "<h1><a href=\"/second.html\">Second page</a></h1>"
            + "\n".join(rows) + "</body></html>\n")


PAGES = {
    "/long.html": long_page(),
    "/second.html": (f"<html><head><title>{SECOND_TITLE}</title></head><body>"
                     f"<h1>{SECOND_TITLE}</h1><p><a href=\"/long.html\">Back to the long page</a>"
                     "</p></body></html>\n"),
    "/": (f"<html><head><title>Local Test Site</title></head><body><h1>Local Test Site</h1>"
          "<p>Served from 127.0.0.1 for the screenshot.</p>"
          "<ul><li><a href=\"/long.html\">A long page</a></li>"
          "<li><a href=\"/second.html\">A short page</a></li></ul></body></html>\n"),
}

FILES = {}


POSTED_TITLE = "Form Received"
POSTED_PAGE = (f"<html><head><title>{POSTED_TITLE}</title></head><body><h1>{POSTED_TITLE}</h1>"
               "</body></html>\n")
MAP_TITLE = "Image Map Page"
MAP_SIZE = (160, 80)
# The picture's shapes, also the areas of both maps: (x, y, radius) and (left, top, right, bottom).
MAP_DISC = (40, 40, 30)
MAP_SQUARE = (90, 10, 150, 70)


def map_gif():
    """The picture as a two-colour GIF: the disc and the square black on white."""
    cx, cy, r = MAP_DISC
    left, top, right, bottom = MAP_SQUARE

    def colour(x, y):
        inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r or (
            left <= x <= right and top <= y <= bottom)
        return (0, 0, 0) if inside else (255, 255, 255)
    return driver.gif_of(*MAP_SIZE, colour)


def map_areas(disc_href, square_href):
    cx, cy, r = MAP_DISC
    return (f'<area shape=circle coords="{cx},{cy},{r}" href="{disc_href}">'
            f'<area coords="{",".join(map(str, MAP_SQUARE))}" href="{square_href}">')


PAGES.update({
    "/map.html": (f"<html><head><title>{MAP_TITLE}</title></head><body><h1>{MAP_TITLE}</h1>"
                  f'<p><img src="/map.gif" width={MAP_SIZE[0]} height={MAP_SIZE[1]} '
                  'usemap="/maps.html#shapes"></p>'
                  f'<p><img src="/map.gif" width={MAP_SIZE[0]} height={MAP_SIZE[1]} '
                  'usemap="#here"></p>'
                  f'<map name="here">{map_areas("/long.html", "/second.html")}</map>'
                  "</body></html>\n"),
    "/maps.html": ("<html><head><title>Maps</title></head><body>"
                   f'<map name="shapes">{map_areas("/second.html", "/long.html")}</map>'
                   "</body></html>\n"),
})
FILES["/map.gif"] = ("image/gif", map_gif())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        site = self.server.site
        with site.lock:
            site.requests.append(self.path)
        if self.path in ("/slow.html", "/stall.html"):
            return self.slow(STALL_SECONDS if self.path == "/stall.html" else 0)
        if self.path in FILES:
            return self.send_file(*FILES[self.path])
        body = PAGES.get(self.path)
        if body is None:
            self.send_error(404)
            return
        self.send_page(body)

    def send_page(self, body):
        self.send_file("text/html", body.encode("latin-1"))

    def do_POST(self):
        """Records (path, content type, body) and answers with POSTED_PAGE."""
        site = self.server.site
        body = self.rfile.read(int(self.headers.get("Content-Length", "0"))).decode("latin-1")
        with site.lock:
            site.posts.append((self.path, self.headers.get("Content-Type", ""), body))
        self.send_page(POSTED_PAGE)
    def send_file(self, kind, data):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def closed(self):
        """Whether the browser has closed the connection (it sends nothing more)."""
        readable, _, _ = select.select([self.connection], [], [], 0)
        try:
            return bool(readable) and not self.connection.recv(1, socket.MSG_PEEK)
        except OSError:
            return True

    def slow(self, stall):
        head = (f"<html><head><title>{SLOW_TITLE}</title></head><body>"
                "<h1><a href=\"/second.html\">Second page</a></h1>")
        filler = "<p>More of the slow page.</p>\n"
        data = (head + filler * 4000 + "</body></html>\n").encode("latin-1")
        try:
            until = time.monotonic() + stall
            while time.monotonic() < until and not self.server.closing:
                if self.closed():
                    raise ConnectionResetError
                time.sleep(0.2)
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.flush()
            end = time.monotonic() + SLOW_SECONDS
            sent, step = 0, max(1, len(data) // (SLOW_SECONDS * 5))
            while sent < len(data) and time.monotonic() < end and not self.server.closing:
                if self.closed():
                    raise ConnectionResetError
                self.wfile.write(data[sent:sent + step])
                self.wfile.flush()
                sent += step
                time.sleep(0.2)
        except OSError:  # the browser stopped the load
            with self.server.site.lock:
                self.server.site.aborted += 1


class Site:
    def __init__(self):
        self.lock = threading.Lock()
        self.requests = []
        self.posts = []  # (path, content type, body) of each POST
        self.aborted = 0
        self.server = None

    def __enter__(self):
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.server.site = self
        self.server.closing = False
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.server.closing = True
        self.server.shutdown()
        self.server.server_close()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def count(self, path):
        with self.lock:
            return self.requests.count(path)
