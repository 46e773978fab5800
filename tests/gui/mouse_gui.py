"""GUI scenarios of the document window's mouse, run by gui_test.py (register()): link hover and
clicks, a drag selection copied to the clipboard, the popup menu, and server-side and
client-side image maps, on a page served by a small scripted peer that logs every request with
its query."""
import http.server
import os
import subprocess
import tempfile
import threading
import time

import driver

TITLE = "Mouse Test Page"
FIRST = "First paragraph of selectable words."
SECOND = "Second paragraph ends here."
LEFT_COLOUR, RIGHT_COLOUR = (0xC0, 0x10, 0x20), (0x20, 0xA0, 0x40)
MAP_WIDTH, MAP_HEIGHT = 120, 60


def map_gif():
    """A GIF whose left half is LEFT_COLOUR and right half RIGHT_COLOUR (ImageMagick)."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "map.gif")
        half = f"{MAP_WIDTH // 2}x{MAP_HEIGHT}"
        subprocess.run(["convert", "-size", half, "xc:#%02x%02x%02x" % LEFT_COLOUR, "-size", half,
                        "xc:#%02x%02x%02x" % RIGHT_COLOUR, "+append", path], check=True)
        with open(path, "rb") as f:
            return f.read()


def page(title, body=""):
    return (f"<html><head><title>{title}</title></head><body><h1>{title}</h1>{body}"
            "</body></html>\n").encode()


def files():
    half = MAP_WIDTH // 2
    body = (f'<h1><a href="/target.html">Follow this link</a></h1><p>{FIRST}</p><p>{SECOND}</p>'
            f'<p><a href="/ismap.html"><img src="/map.gif" ismap width={MAP_WIDTH} '
            f'height={MAP_HEIGHT}></a> <img src="/map.gif" usemap="#regions" width={MAP_WIDTH} '
            f'height={MAP_HEIGHT} border=0></p><map name="regions">'
            f'<area shape="rect" coords="0,0,{half - 1},{MAP_HEIGHT - 1}" href="/left.html">'
            f'<area shape="rect" coords="{half},0,{MAP_WIDTH - 1},{MAP_HEIGHT - 1}" '
            f'href="/right.html"></map>')
    html = f"<html><head><title>{TITLE}</title></head><body>{body}</body></html>\n".encode()
    return {"/mouse.html": ("text/html", html), "/map.gif": ("image/gif", map_gif()),
            "/target.html": ("text/html", page("Target Page")),
            "/ismap.html": ("text/html", page("Server Map Page")),
            "/left.html": ("text/html", page("Left Region")),
            "/right.html": ("text/html", page("Right Region"))}


class Peer:
    """HTTP/1.0 on 127.0.0.1 serving `files` by path (a query is ignored for the lookup) and
    logging every request line's target whole."""

    def __init__(self, served):
        self.requests, self.lock = [], threading.Lock()
        peer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.0"

            def log_message(self, *args):
                pass

            def do_GET(self):
                with peer.lock:
                    peer.requests.append(self.path)
                entry = served.get(self.path.split("?", 1)[0])
                if entry is None:
                    self.send_error(404)
                    return
                kind, data = entry
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def seen(self, target):
        with self.lock:
            return target in self.requests

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def boxes(path, colour):
    """The bounding boxes (left, top, right, bottom; right and bottom inside) of the runs of
    columns that hold the colour, left to right: one per image."""
    width, height, rows = driver.pixels(path)
    columns = {}
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            if tuple(p) == colour:
                top, bottom = columns.get(x, (y, y))
                columns[x] = (min(top, y), max(bottom, y))
    found = []
    for x in sorted(columns):
        if found and x == found[-1][2] + 1:
            left, top, _, bottom = found[-1]
            found[-1] = (left, min(top, columns[x][0]), x, max(bottom, columns[x][1]))
        else:
            found.append((x, columns[x][0], x, columns[x][1]))
    return found


def text_lines(path, above):
    """(top, bottom, left, right) of each band of rows above `above` that holds pixels unlike
    the background (the top-left pixel), top to bottom, less the scroll bar's columns."""
    width, height, rows = driver.pixels(path)
    background = rows[2][2]
    lines = []
    for y in range(min(above, height)):
        xs = [x for x, p in enumerate(rows[y][:width - 20]) if p != background]
        if not xs:
            continue
        if lines and y == lines[-1][1] + 1:
            top, _, left, right = lines[-1]
            lines[-1] = (top, y, min(left, xs[0]), max(right, xs[-1]))
        else:
            lines.append((y, y, xs[0], xs[-1]))
    return lines


def highlighted(path, line):
    """Whether the band of rows of a text line (top, bottom, left, right) holds the selection's
    highlight colour."""
    width, height, rows = driver.pixels(path)
    for y in range(line[0], line[1] + 1):
        run = 0
        for r, g, b in rows[y][:width - 20]:
            run = run + 1 if abs(r - 48) < 24 and abs(g - 150) < 24 and b > 225 else 0
            if run >= 10:
                return True
    return False


def register(gui):
    scenario, check = gui.scenario, gui.check

    def status(ctx, browser):
        result = ctx.ctl(browser, "status")
        return result.stdout.decode("latin-1").rstrip("\r\n") if result.returncode == 0 else None

    def wait_status(ctx, browser, wanted, what):
        try:
            driver.wait_until(lambda: status(ctx, browser) == wanted, 15, what=what)
        except driver.Timeout:
            raise AssertionError(f"{what}: the status bar shows {status(ctx, browser)!r}, "
                                 f"not {wanted!r}")

    @scenario
    def mouse_hover_click_drag_copy_popup_and_image_maps(ctx, display):
        peer = Peer(files())
        browser = None
        try:
            browser, window = gui.browse(ctx, display)
            window = gui.load_typed_url(browser, peer.url("/mouse.html"), TITLE)
            left, top, right, bottom = gui.rect(ctx, browser, gui.DOC_WINDOW)
            shot = os.path.join(ctx.artifacts, f"mouse-page-{driver.timestamp()}.png")

            def painted():
                gui.settled_grab(browser, (left, top, right, bottom), shot)
                found = boxes(shot, LEFT_COLOUR)
                return found if len(found) == 2 else None

            maps = driver.wait_until(painted, 60, step=1.0, what="both map images painted")
            lines = text_lines(shot, maps[0][1] - 4)
            check(len(lines) >= 3, f"text lines {lines} above the images in {shot}")
            link, first, second = lines[0], lines[1], lines[2]

            # Hover over the link: its URL in the status bar; off it, the text goes.
            at = lambda x, y: browser.xdotool("mousemove", "--sync", left + x, top + y)
            at(link[2] + 30, (link[0] + link[1]) // 2)
            wait_status(ctx, browser, "Link: " + peer.url("/target.html"), "hover over the link")
            ctx.shot(browser, window, "mouse-hover-link")
            at(right - left - 60, (second[0] + second[1]) // 2)
            wait_status(ctx, browser, "", "moving off the link")

            # A drag from the first paragraph's first character to past the second's end, then
            # Copy: exactly the two paragraphs' text.
            at(first[2] + 1, (first[0] + first[1]) // 2)
            browser.xdotool("mousedown", 1)
            for step in range(1, 6):
                at(first[2] + 1 + step * 40, (first[0] + first[1]) // 2 + step * 5)
                time.sleep(0.1)
            at(second[3] + 30, (second[0] + second[1]) // 2)
            time.sleep(0.3)
            browser.xdotool("mouseup", 1)
            time.sleep(0.5)
            selected = gui.grab(ctx, browser, gui.DOC_WINDOW, "mouse-drag-selection")
            check(gui.has_selection(selected), f"no highlighted text after the drag: {selected}")
            check(ctx.ctl(browser, "command", 12).returncode == 0, "Copy not sent")
            copied = driver.wait_until(
                lambda: (lambda r: r.stdout.decode("latin-1") if r.returncode == 0 else None)(
                    ctx.ctl(browser, "clipboard")), 15, what="text on the clipboard")
            check(copied == FIRST + "\r\n" + SECOND, f"the clipboard holds {copied!r}")

            # Back and forth while held: the highlight follows the mouse, and the text that
            # leaves the selection is painted plainly again.
            middle = lambda line: (line[0] + line[1]) // 2
            at(first[2] + 1, middle(first))
            browser.xdotool("mousedown", 1)
            at(first[2] + 40, middle(first) + 5)
            at(second[3] + 30, middle(second))
            at(first[2] + 60, middle(first))
            time.sleep(0.5)
            shrunk = gui.grab(ctx, browser, gui.DOC_WINDOW, "mouse-drag-back")
            check(highlighted(shrunk, first) and not highlighted(shrunk, second),
                  f"after dragging back into the first paragraph: {shrunk}")
            at(link[2] + 30, middle(link))
            time.sleep(0.5)
            above = gui.grab(ctx, browser, gui.DOC_WINDOW, "mouse-drag-above")
            browser.xdotool("mouseup", 1)
            check(highlighted(above, link) and not highlighted(above, first)
                  and not highlighted(above, second),
                  f"after dragging above the anchor: {above}")
            check(ctx.ctl(browser, "title").stdout.decode("latin-1").strip().endswith(
                f"[{TITLE}]"), "a drag released over the link followed it")

            # The popup menu on plain text; Set Home Page from it changes the setting.
            at(first[2] + 20, (first[0] + first[1]) // 2)
            browser.xdotool("click", 3)
            check(gui.window_text(ctx, browser, "#32768", 15000) is not None, "no popup menu")
            time.sleep(0.5)
            browser.grab((0, 0, 1024, 768),
                         os.path.join(ctx.artifacts, f"mouse-popup-{driver.timestamp()}.png"))
            browser.key("Down", "Down", "Return")
            driver.wait_until(lambda: browser.read_ini().get("Main", {}).get("Home Page")
                              == peer.url("/mouse.html"), 15, what="the home page setting")

            # Shift-click opens the link in a second frame.
            at(link[2] + 30, (link[0] + link[1]) // 2)
            browser.xdotool("keydown", "shift", "click", 1, "keyup", "shift")
            driver.wait_until(lambda: ctx.ctl(browser, "count").stdout.strip() == b"2", 30,
                              what="a second frame")
            second_frame = browser.wait_page("Target Page", timeout=30)
            ctx.shot(browser, second_frame, "mouse-shift-click-frame")
            check(ctx.ctl(browser, "close").returncode == 0, "no frame to close")
            driver.wait_until(lambda: ctx.ctl(browser, "count").stdout.strip() == b"1", 30,
                              what="the second frame closed")

            # A server-side map: the point inside the image after the link's URL.
            browser.xdotool("windowactivate", "--sync", window)
            ismap = maps[0]
            at(ismap[0] + 10, ismap[1] + 4)
            browser.xdotool("click", 1)
            browser.wait_page("Server Map Page", timeout=30)
            check(peer.seen("/ismap.html?10,4"), f"requests: {peer.requests}")

            # A client-side map: hover names the area's link, a click loads it.
            browser.key("ctrl+b")
            browser.wait_page(TITLE, timeout=30)
            time.sleep(1.0)
            usemap = maps[1]
            at(usemap[0] + 10, usemap[1] + 10)
            wait_status(ctx, browser, "Link: " + peer.url("/left.html"), "hover over the map")
            at(usemap[0] + MAP_WIDTH // 2 + 10, usemap[1] + 10)
            wait_status(ctx, browser, "Link: " + peer.url("/right.html"), "the map's right area")
            ctx.shot(browser, window, "mouse-hover-map")
            browser.xdotool("click", 1)
            browser.wait_page("Right Region", timeout=30)
            check(peer.seen("/right.html") and not peer.seen("/left.html"),
                  f"requests: {peer.requests}")

            # The popup over a loaded image: its size in the copy item; Copy Image puts the
            # picture on the clipboard.
            browser.key("ctrl+b")
            browser.wait_page(TITLE, timeout=30)
            time.sleep(1.0)
            at(usemap[0] + 10, usemap[1] + 10)
            browser.xdotool("click", 3)
            check(gui.window_text(ctx, browser, "#32768", 15000) is not None, "no popup menu")
            time.sleep(0.5)
            browser.grab((0, 0, 1024, 768), os.path.join(
                ctx.artifacts, f"mouse-popup-image-{driver.timestamp()}.png"))
            browser.key("Down", "Down", "Down", "Return")
            dib = driver.wait_until(
                lambda: (lambda r: r.stdout.decode().split() if r.returncode == 0 else None)(
                    ctx.ctl(browser, "clipboard", "dib")), 15, what="an image on the clipboard")
            check(dib[:2] == [str(MAP_WIDTH), str(MAP_HEIGHT)], f"the clipboard's DIB is {dib}")

            # A plain click follows the link in the same window.
            at(link[2] + 30, (link[0] + link[1]) // 2)
            browser.xdotool("click", 1)
            browser.wait_page("Target Page", timeout=30)
            check(ctx.ctl(browser, "count").stdout.strip() == b"1", "a plain click opened a frame")
        finally:
            if browser is not None:
                browser.kill()
                browser.stop_server()
            peer.stop()
