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
