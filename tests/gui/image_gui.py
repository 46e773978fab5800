"""GUI scenarios of inline images, run by gui_test.py (register()): a page of twenty GIFs served
by Debian's nginx, fetched in parallel and painted; an X bitmap of declared size painted."""
import os
import shutil
import socket
import subprocess
import tempfile
import time

import driver

IMAGE_COUNT = 20
IMAGE_COLOUR = (0xC0, 0x10, 0x20)
PAGE_TITLE = "Twenty Images"


def padded_gif(colour, padding):
    """A 40x40 GIF of one colour (ImageMagick), with a comment extension of `padding` bytes so
    that a rate-limited server takes a while to send it."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "i.gif")
        subprocess.run(["convert", "-size", "40x40", "xc:#%02x%02x%02x" % colour, path],
                       check=True)
        with open(path, "rb") as f:
            data = f.read()
    table = 3 * (2 << (data[10] & 7)) if data[10] & 0x80 else 0
    at = 13 + table
    comment = bytearray(b"\x21\xfe")
    left = padding
    while left > 0:
        n = min(255, left)
        comment += bytes([n]) + b"x" * n
        left -= n
    comment += b"\x00"
    return data[:at] + bytes(comment) + data[at:]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Nginx:
    """nginx on a free port: no keep-alive (so the browser keeps no connection and fetches in
    parallel) and a low rate, so that the fetches overlap; every request logged with its start."""

    def __init__(self, files):
        self.dir = tempfile.mkdtemp(prefix="navora-images-")
        www = os.path.join(self.dir, "www")
        os.makedirs(www)
        for name, data in files.items():
            os.makedirs(os.path.dirname(os.path.join(www, name)), exist_ok=True)
            with open(os.path.join(www, name), "wb") as f:
                f.write(data)
        self.port = free_port()
        self.log = os.path.join(self.dir, "access.log")
        conf = os.path.join(self.dir, "nginx.conf")
        with open(conf, "w") as f:
            f.write(f"""daemon off; master_process off; worker_processes 1;
pid {self.dir}/nginx.pid; error_log {self.dir}/error.log;
events {{ worker_connections 128; }}
http {{
  log_format timed '$msec $request_time $status $uri';
  access_log {self.log} timed;
  client_body_temp_path {self.dir}/body; proxy_temp_path {self.dir}/proxy;
  fastcgi_temp_path {self.dir}/fcgi; uwsgi_temp_path {self.dir}/uwsgi;
  scgi_temp_path {self.dir}/scgi;
  types {{ text/html html; image/gif gif; image/x-xbitmap xbm; }}
  keepalive_timeout 0;
  server {{
    listen 127.0.0.1:{self.port}; server_name 127.0.0.1; root {www};
    location ~ \\.gif$ {{ limit_rate 2k; }}
    location ^~ /view/ {{ types {{ text/html html; image/gif gif; image/jpeg jpg; }} }}
  }}
}}
""")
        self.process = subprocess.Popen(["/usr/sbin/nginx", "-c", conf, "-p", self.dir],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        driver.wait_until(self.listening, 20, what="nginx listening")

    def listening(self):
        try:
            with socket.create_connection(("127.0.0.1", self.port), timeout=1):
                return True
        except OSError:
            return False

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"

    def requests(self):
        """(start, end, status, uri) of each logged request."""
        try:
            with open(self.log) as f:
                lines = f.read().split("\n")
        except FileNotFoundError:
            return []
        out = []
        for line in lines:
            parts = line.split()
            if len(parts) == 4:
                end, took = float(parts[0]), float(parts[1])
                out.append((end - took, end, int(parts[2]), parts[3]))
        return out

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.dir, ignore_errors=True)


def most_overlapping(requests):
    """The largest number of requests in flight at one moment."""
    events = sorted([(s, 1) for s, _, _, _ in requests] + [(e, -1) for _, e, _, _ in requests],
                    key=lambda ev: (ev[0], ev[1]))
    running = best = 0
    for _, change in events:
        running += change
        best = max(best, running)
    return best


def register(gui):
    register_xbm(gui)
    scenario, check = gui.scenario, gui.check

    @scenario
    def page_with_twenty_images_fetches_them_in_parallel_and_paints_them(ctx, display):
        if not os.path.exists("/usr/sbin/nginx"):
            raise gui.Skip("nginx is not installed")
        gif = padded_gif(IMAGE_COLOUR, 3000)
        images = "\n".join(f'<img src="i{n}.gif" width=40 height=40>' for n in range(IMAGE_COUNT))
        page = (f"<html><head><title>{PAGE_TITLE}</title></head><body>"
                f"<h1>{PAGE_TITLE}</h1><p>{images}</p></body></html>\n").encode()
        files = {f"i{n}.gif": gif for n in range(IMAGE_COUNT)}
        files["images.html"] = page
        server = Nginx(files)
        browser = None
        try:
            browser, window = gui.browse(ctx, display)
            gui.load_typed_url(browser, server.url("/images.html"), PAGE_TITLE)

            def all_fetched():
                done = [r for r in server.requests() if r[3].endswith(".gif")]
                return len(done) >= IMAGE_COUNT

            driver.wait_until(all_fetched, 120, what="the twenty images fetched")
            gifs = [r for r in server.requests() if r[3].endswith(".gif")]
            check(all(r[2] == 200 for r in gifs), f"statuses: {gifs}")
            check(len(gifs) == IMAGE_COUNT, f"{len(gifs)} image requests: each fetched once")
            overlap = most_overlapping(gifs)
            check(2 <= overlap <= 5, f"at most {overlap} image requests at once (limit 5)")

            shot = os.path.join(ctx.artifacts, f"inline-images-{driver.timestamp()}.png")

            def painted():
                path = browser.grab(gui.rect(ctx, browser, gui.DOC_WINDOW), shot)
                _, _, rows = driver.pixels(path)
                count = sum(1 for row in rows for p in row if tuple(p) == IMAGE_COLOUR)
                return count >= IMAGE_COUNT * 40 * 40 * 9 // 10

            driver.wait_until(painted, 30, step=1.0, what="the images painted")
            time.sleep(0.5)
        finally:
            if browser is not None:
                browser.kill()
                browser.stop_server()
            server.stop()
    viewer_scenarios(gui)


# ---- the image viewer

QUADRANTS = [(0xC0, 0x20, 0x20), (0x20, 0xA0, 0x40), (0x30, 0x40, 0xD0), (0xF0, 0xE0, 0x10)]
SMALL_SIZE = (240, 160)
BIG_SIZE = (1400, 1200)
BAND = 5          # the big image's rows come in bands of one colour each
MARK_X = 1340     # a black column of the big image, off screen until it is scrolled right
PAGE = "View Test Page"


def quadrant(x, y):
    w, h = SMALL_SIZE
    return QUADRANTS[(x >= w // 2) + 2 * (y >= h // 2)]


def band_colour(band):
    return (8 + band, 0x40, 0x80)


def banded(x, y):
    return (0, 0, 0) if x == MARK_X else band_colour(y // BAND)


def rgb_bytes(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout


def big_view(path):
    """Where the big image lies in a screenshot of its viewer: (client left, client top,
    client width, client height, vertical offset, the black column's x in the client or
    None)."""
    width, height, rows = driver.pixels(path)
    def is_band(p):
        return p[1] == 0x40 and p[2] == 0x80 and 8 <= p[0] < 8 + BIG_SIZE[1] // BAND
    middle = rows[height // 2]
    xs = [x for x, p in enumerate(middle) if is_band(p) or p == (0, 0, 0)]
    left, right = xs[0], xs[-1]
    column = [rows[y][left + 2] for y in range(height)]
    ys = [y for y, p in enumerate(column) if is_band(p)]
    top, bottom = ys[0], ys[-1]
    # The first row where the band changes fixes the offset exactly.
    offset = None
    for y in range(top + 1, bottom + 1):
        if column[y] != column[y - 1]:
            offset = (column[y][0] - 8) * BAND - (y - top)
            break
    marks = [x - left for x, p in enumerate(middle) if p == (0, 0, 0) and left <= x <= right]
    return left, top, right - left + 1, bottom - top + 1, offset, (marks[0] if marks else None)


def activate(browser, window):
    """Makes a viewer the active window: a click in the middle of its picture (X focus alone
    does not move Wine's activation when a dialog has just handed it back)."""
    out = browser.xdotool("getwindowgeometry", "--shell", window)
    geometry = dict(line.split("=", 1) for line in out.split() if "=" in line)
    x = int(geometry["X"]) + int(geometry["WIDTH"]) // 2
    y = int(geometry["Y"]) + int(geometry["HEIGHT"]) // 2
    browser.click(x, y)
    time.sleep(0.5)


def viewer_scenarios(gui):
    scenario, check = gui.scenario, gui.check

    @scenario
    def gif_url_opens_the_viewer_which_scrolls_saves_copies_and_joins_the_window_list(ctx,
                                                                                     display):
        if not os.path.exists("/usr/sbin/nginx"):
            raise gui.Skip("nginx is not installed")
        small = driver.gif_of(*SMALL_SIZE, quadrant)
        big = driver.gif_of(*BIG_SIZE, banded)
        page = (f"<html><head><title>{PAGE}</title></head><body><h1>{PAGE}</h1>"
                "</body></html>\n").encode()
        with tempfile.TemporaryDirectory() as tmp:
            # The small picture as a JPEG too: its flat quadrants come through nearly exact.
            with open(os.path.join(tmp, "s.gif"), "wb") as f:
                f.write(small)
            subprocess.run(["convert", os.path.join(tmp, "s.gif"), "-quality", "95",
                            os.path.join(tmp, "s.jpg")], check=True)
            with open(os.path.join(tmp, "s.jpg"), "rb") as f:
                photo = f.read()
        server = Nginx({"view/small.gif": small, "view/big.gif": big, "view/page.html": page,
                        "view/photo.jpg": photo})
        browser = None
        try:
            browser, window = gui.browse(ctx, display)
            frame = gui.load_typed_url(browser, server.url("/view/page.html"), PAGE)

            def open_in_frame(path):
                # The frame comes forward by a click on its page, away from the viewers.
                left, top, right, bottom = gui.rect(ctx, browser, gui.DOC_WINDOW)
                browser.click(right - 30, bottom - 30)
                time.sleep(0.5)
                gui.load_typed_url(browser, server.url(path))

            # A GIF URL opens a viewer showing the image at its own size, pixel for pixel.
            gui.load_typed_url(browser, server.url("/view/small.gif"))
            viewer = browser.wait_window(r"view/small\.gif$", timeout=60)
            time.sleep(1.0)
            shot = ctx.shot(browser, viewer, "viewer-small")
            _, _, rows = driver.pixels(shot)
            counts = [sum(1 for row in rows for p in row if p == c) for c in QUADRANTS]
            quarter = SMALL_SIZE[0] * SMALL_SIZE[1] // 4
            check(counts == [quarter] * 4, f"quadrant pixels {counts}, want {quarter} each")

            # The window list has the viewer: the viewer's own Window menu (a look) and the
            # frame's Select Window dialog (read back).
            browser.xdotool("windowfocus", "--sync", viewer)
            browser.key("alt+w")
            time.sleep(1.0)
            browser.grab((0, 0, 1024, 768), os.path.join(
                ctx.artifacts, f"viewer-window-menu-{driver.timestamp()}.png"))
            browser.key("Escape", "Escape")
            time.sleep(0.5)
            entries = ctx.ctl(browser, "windows").stdout.decode("latin-1").splitlines()
            check(len(entries) == 2 and entries[1].endswith("/view/small.gif"),
                  f"Select Window lists {entries}")
            driver.wait_until(lambda: not browser.windows("^Select Window$"), 15,
                              what="the Select Window dialog to close")

            # Save As a bitmap: ImageMagick reads back the GIF's pixels.
            saved = os.path.join(browser.windows_dir(), "temp", "viewer-save.bmp")
            if os.path.exists(saved):
                os.remove(saved)
            activate(browser, viewer)
            browser.key("ctrl+s")
            dialog = browser.wait_window("^Save As$", timeout=30)
            browser.xdotool("windowfocus", "--sync", dialog)
            time.sleep(0.5)
            browser.key("End", "shift+Home")
            browser.type("C:\\windows\\temp\\viewer-save.bmp")
            browser.key("Return")
            driver.wait_until(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, 30,
                              what="the saved bitmap")
            time.sleep(0.5)
            with open(saved, "rb") as f:
                check(f.read(2) == b"BM", "the saved file is no bitmap")
            gif_path = os.path.join(server.dir, "www", "view", "small.gif")
            check(rgb_bytes(saved) == rgb_bytes(gif_path),
                  "the saved bitmap's pixels differ from the GIF's")

            # Copy: the image and its palette on the clipboard.
            activate(browser, viewer)
            browser.key("ctrl+c")
            def formats():
                out = ctx.ctl(browser, "clipformats").stdout.decode().split()
                return set(int(f) for f in out) if {"8", "9"} <= set(out) else None
            on_clipboard = driver.wait_until(formats, 15, what="the image on the clipboard")
            check({8, 9} <= on_clipboard, f"clipboard formats {sorted(on_clipboard)}")
            print(f"clipboard formats after Copy: {sorted(on_clipboard)}")

            # A JPEG URL opens a viewer too.
            open_in_frame("/view/photo.jpg")
            jpeg = browser.wait_window(r"view/photo\.jpg$", timeout=60)
            time.sleep(1.0)
            _, _, rows = driver.pixels(ctx.shot(browser, jpeg, "viewer-jpeg"))
            def near(p, c):
                return max(abs(a - b) for a, b in zip(p, c)) <= 12
            counts = [sum(1 for row in rows for p in row if near(p, c)) for c in QUADRANTS]
            check(all(n >= quarter * 9 // 10 for n in counts),
                  f"JPEG quadrant pixels {counts}, want about {quarter} each")

            # A large image: the viewer fills the screen and scrolls.
            open_in_frame("/view/big.gif")
            large = browser.wait_window(r"view/big\.gif$", timeout=60)
            time.sleep(1.0)
            top_shot = ctx.shot(browser, large, "viewer-big-top")
            left, top, width, height, offset, mark = big_view(top_shot)
            check(offset == 0 and mark is None, f"not shown from its top left: {offset}, {mark}")
            check(height < BIG_SIZE[1] and width < BIG_SIZE[0], f"client {width}x{height}")
            activate(browser, large)
            browser.key("Next")
            time.sleep(0.7)
            paged = big_view(ctx.shot(browser, large, "viewer-big-paged"))
            limit = BIG_SIZE[1] - height
            check(paged[4] == limit // 2, f"Page Down went to {paged[4]}, want {limit // 2}")
            browser.key("Next", "Next")
            time.sleep(0.7)
            bottom = big_view(ctx.shot(browser, large, "viewer-big-bottom"))
            check(bottom[4] == limit, f"the bottom is at {bottom[4]}, want {limit}")
            browser.key(*["Right"] * 6)
            time.sleep(0.7)
            right = big_view(ctx.shot(browser, large, "viewer-big-right"))
            want = MARK_X - (BIG_SIZE[0] - width)
            check(right[5] == want, f"the black column is at {right[5]}, want {want}")

            # Closing the viewers leaves the browser window's page as it is: no reload.
            before = [r for r in server.requests() if r[3] == "/view/page.html"]
            for v in (large, jpeg, viewer):  # topmost first
                activate(browser, v)
                browser.key("alt+F4")
                driver.wait_until(lambda: v not in browser.windows(r"view/"), 30,
                                  what="the viewer to close")
            time.sleep(1.0)
            after = [r for r in server.requests() if r[3] == "/view/page.html"]
            check(len(after) == len(before) == 1, f"page requests {before} then {after}")
            ctx.shot(browser, frame, "viewer-closed-frame")
        finally:
            if browser is not None:
                browser.kill()
                browser.stop_server()
            server.stop()

    @scenario
    def on_an_eight_bit_display_copy_puts_the_device_bitmap_and_the_palette(ctx, display):
        if not os.path.exists("/usr/sbin/nginx"):
            raise gui.Skip("nginx is not installed")
        server = Nginx({"view/small.gif": driver.gif_of(*SMALL_SIZE, quadrant)})
        browser = None
        try:
            with driver.Display(size="1024x768x8") as eight:
                browser = ctx.browser(eight)
                browser.start_server()
                ctx.fresh_prefix_files(browser)
                browser.start([server.url("/view/small.gif")])
                viewer = browser.wait_window(r"view/small\.gif$", timeout=120)
                time.sleep(1.0)
                ctx.shot(browser, viewer, "viewer-8bit")
                activate(browser, viewer)
                browser.key("ctrl+c")
                def formats():
                    out = [int(f) for f in ctx.ctl(browser, "clipformats").stdout.decode().split()]
                    return out if 2 in out else None
                on_clipboard = driver.wait_until(formats, 15, what="the image on the clipboard")
                # Formats enumerate in the order they were put, synthesized ones after: the
                # bitmap itself, then its palette.
                check(on_clipboard[:2] == [2, 9], f"clipboard formats {on_clipboard}")
                print(f"8-bit display, clipboard formats after Copy: {on_clipboard}")
                browser.kill()
                browser.stop_server()
                browser = None
        finally:
            if browser is not None:
                browser.kill()
                browser.stop_server()
            server.stop()


XBM_SIZE = 64


def solid_xbm(size):
    """An X11 bitmap of `size` x `size` with every bit set (all foreground)."""
    data = ", ".join(["0xff"] * (size * size // 8))
    return (f"#define solid_width {size}\n#define solid_height {size}\n"
            f"static char solid_bits[] = {{ {data} }};\n").encode()


def register_xbm(gui):
    scenario, check = gui.scenario, gui.check

    @scenario
    def inline_xbm_with_declared_size_is_painted_after_its_fetch(ctx, display):
        # With progressive display on (the default) a picture that is never drawn row by row
        # while it decodes, as an X bitmap is, must still be painted when its fetch ends.
        if not os.path.exists("/usr/sbin/nginx"):
            raise gui.Skip("nginx is not installed")
        title = "Bitmap Page"
        page = (f"<html><head><title>{title}</title></head><body>"
                f'<p><img src="solid.xbm" width={XBM_SIZE} height={XBM_SIZE}></p>'
                "</body></html>\n").encode()
        server = Nginx({"xbm.html": page, "solid.xbm": solid_xbm(XBM_SIZE)})
        browser = None
        try:
            browser, window = gui.browse(ctx, display)
            gui.load_typed_url(browser, server.url("/xbm.html"), title)
            shot = os.path.join(ctx.artifacts, f"inline-xbm-{driver.timestamp()}.png")

            def painted():
                path = browser.grab(gui.rect(ctx, browser, gui.DOC_WINDOW), shot)
                _, _, rows = driver.pixels(path)
                black = sum(1 for row in rows for p in row if tuple(p)[:3] == (0, 0, 0))
                return black >= XBM_SIZE * XBM_SIZE

            driver.wait_until(painted, 30, step=1.0, what="the bitmap painted")
            check(any(r[3] == "/solid.xbm" and r[2] == 200 for r in server.requests()),
                  "the bitmap was fetched")
        finally:
            if browser is not None:
                browser.kill()
                browser.stop_server()
            server.stop()
