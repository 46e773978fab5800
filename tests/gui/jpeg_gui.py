"""GUI scenario of inline JPEG images, run by gui_test.py (register()): a page of a baseline, a
progressive and a greyscale JPEG made by cjpeg, served from a thread of this process, decoded
by the JPEG image stream and painted in the display's 24-bit form."""
import http.server
import os
import subprocess
import tempfile
import threading

import driver

PAGE_TITLE = "JPEG Images"
SIDE = 48  # each quadrant of the colour image, a multiple of the MCU so its edges stay sharp
QUADRANTS = [(0xD0, 0x20, 0x20), (0x20, 0xB0, 0x30), (0x20, 0x40, 0xD0), (0xE0, 0xD0, 0x20)]
GREY = 0x80


def jpeg(width, height, colour_at, *options):
    """cjpeg's encoding of a picture whose pixel (x, y) is colour_at(x, y)."""
    header = b"P6\n%d %d\n255\n" % (width, height)
    body = bytes(c for y in range(height) for x in range(width) for c in colour_at(x, y))
    with tempfile.TemporaryDirectory() as tmp:
        source, out = os.path.join(tmp, "s.ppm"), os.path.join(tmp, "o.jpg")
        with open(source, "wb") as f:
            f.write(header + body)
        subprocess.run(["cjpeg", "-quality", "95", *options, "-outfile", out, source], check=True)
        with open(out, "rb") as f:
            return f.read()


def quadrant(x, y):
    return QUADRANTS[(1 if x >= SIDE else 0) + (2 if y >= SIDE else 0)]


class Server:
    """The page and its images over HTTP/1.0 on a free loopback port, each request counted."""

    def __init__(self, files):
        self.files, self.requests = files, []
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                server.requests.append(self.path)
                entry = server.files.get(self.path)
                if entry is None:
                    self.send_error(404)
                    return
                data, kind = entry
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(data)))
                self.end_headers()
                self.wfile.write(data)

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}{path}"

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()


def near(pixel, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


def register(gui):
    scenario, check = gui.scenario, gui.check

    @scenario
    def page_of_jpeg_images_decodes_and_paints_them(ctx, display):
        if subprocess.run(["which", "cjpeg"], capture_output=True).returncode != 0:
            raise gui.Skip("cjpeg (libjpeg-turbo-progs) is not installed")
        size = 2 * SIDE
        files = {
            "/baseline.jpg": (jpeg(size, size, quadrant), "image/jpeg"),
            "/progressive.jpg": (jpeg(size, size, quadrant, "-progressive"), "image/jpeg"),
            "/grey.jpg": (jpeg(size, size, lambda x, y: (GREY,) * 3, "-grayscale"), "image/jpeg"),
        }
        images = "".join(f'<img src="{name[1:]}" width={size} height={size}> '
                         for name in files)
        files["/jpeg.html"] = ((f"<html><head><title>{PAGE_TITLE}</title></head><body>"
                                f"<h1>{PAGE_TITLE}</h1><p>{images}</p></body></html>\n").encode(),
                               "text/html")
        with Server(files) as server:
            browser, _ = gui.browse(ctx, display)
            try:
                gui.load_typed_url(browser, server.url("/jpeg.html"), PAGE_TITLE)
                driver.wait_until(lambda: all(n in server.requests for n in files), 60,
                                  what="the page and its three images fetched")
                shot = os.path.join(ctx.artifacts, f"inline-jpeg-{driver.timestamp()}.png")
                quarter = SIDE * SIDE

                def counts():
                    path = browser.grab(gui.rect(ctx, browser, gui.DOC_WINDOW), shot)
                    _, _, rows = driver.pixels(path)
                    flat = [tuple(p) for row in rows for p in row]
                    return ([sum(1 for p in flat if near(p, c)) for c in QUADRANTS],
                            sum(1 for p in flat if near(p, (GREY,) * 3, 8)))

                def painted():
                    colours, grey = counts()
                    # The two colour images (baseline, progressive) and the grey one, nearly whole.
                    return (all(n >= 2 * quarter * 8 // 10 for n in colours)
                            and grey >= 4 * quarter * 8 // 10)

                driver.wait_until(painted, 30, step=1.0, what="the three images painted")
                colours, _ = counts()
                check(all(n <= 2 * quarter * 11 // 10 for n in colours),
                      f"each colour covers its two quadrants: {colours}")
                # Upright and not mirrored: red starts above blue and left of green.
                _, _, rows = driver.pixels(shot)
                first = [min(((y, x) for y, row in enumerate(rows) for x, p in enumerate(row)
                              if near(tuple(p), c)), key=lambda yx: yx[axis])
                         for c, axis in ((QUADRANTS[0], 0), (QUADRANTS[2], 0),
                                         (QUADRANTS[0], 1), (QUADRANTS[1], 1))]
                check(first[0][0] < first[1][0] and first[2][1] < first[3][1],
                      f"red's top {first[0]}, blue's {first[1]}; red's left {first[2]}, "
                      f"green's {first[3]}")
                check(server.requests.count("/baseline.jpg") == 1, f"requests: {server.requests}")
            finally:
                browser.kill()
                browser.stop_server()
