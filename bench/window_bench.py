#!/usr/bin/env python3
"""The window half of scripts/bench: navora.exe (under Wine's X11 driver) and dillo on one Xvfb
display load the same pages from nginx into 800x600 windows. Each load is timed from the
program's start to the settled screen: the screen is polled (bench/screen_poll.c) until it has
not changed for a while, and the time of its last change counts. Each browser's time for a blank
page (start-up, window, first paint) is taken off its other times. The browsers run in turn,
page after page, and each line reports the medians of its runs and their ratio.

usage: window_bench.py TOP BUILD [TURNS]

The last screen of each of navora's pages is kept under BUILD/../bench-window/screens (PNG), so
that two builds' final screens can be compared.
"""
import os
import random
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time
import zlib

SETTLE_MS = 2500  # no change for this long: the screen has settled
TIMEOUT_MS = 120000
WIDTH, HEIGHT = 800, 600


def site_port(top):
    """A port of its own for this checkout, so that the URL bar, and with it each final screen,
    is the same from run to run; any free port when that one is taken."""
    for port in (40000 + zlib.crc32(top.encode()) % 20000, 0):
        s = socket.socket()
        try:
            s.bind(("127.0.0.1", port))
        except OSError:
            continue
        port = s.getsockname()[1]
        s.close()
        return port


def gif(path, seed):
    """A 400x300 GIF of its own colours (ImageMagick)."""
    if os.path.exists(path):
        return
    rng = random.Random(seed)
    a, b = (f"#{rng.randrange(0x1000000):06x}" for _ in range(2))
    subprocess.run(["convert", "-size", "400x300", f"gradient:{a}-{b}", "-colors", "64", path],
                   check=True)


def make_site(top, root):
    os.makedirs(root, exist_ok=True)
    pages = {}
    for name, megabytes in (("10 KB page", 0.01), ("1 MB page", 1), ("4 MB page", 4)):
        path = os.path.join(root, f"page-{megabytes}.html")
        if not os.path.exists(path):
            subprocess.run([sys.executable, os.path.join(top, "bench", "make-page.py"), path,
                            str(megabytes)], check=True)
        pages[name] = os.path.basename(path)
    # The benchmark pages name img0.gif to img49.gif; the image page shows the same 50.
    for i in range(50):
        gif(os.path.join(root, f"img{i}.gif"), i)
    with open(os.path.join(root, "images.html"), "w") as f:
        f.write("<html><head><title>Images</title></head><body>\n")
        f.writelines(f'<img src="img{i}.gif" width=400 height=300>\n' for i in range(50))
        f.write("</body></html>\n")
    pages["50-image page"] = "images.html"
    with open(os.path.join(root, "blank.html"), "w") as f:
        f.write("<html><head><title>Blank</title></head><body></body></html>\n")
    return pages


def start_nginx(top, site, root):
    port = site_port(top)
    conf = os.path.join(site, "nginx.conf")
    with open(conf, "w") as f:
        f.write(f"""daemon off;
worker_processes 1;
pid {site}/nginx.pid;
error_log {site}/error.log;
events {{}}
http {{
    access_log off;
    client_body_temp_path {site};
    proxy_temp_path {site};
    fastcgi_temp_path {site};
    uwsgi_temp_path {site};
    scgi_temp_path {site};
    types {{ text/html html; image/gif gif; }}
    server {{ listen 127.0.0.1:{port}; root {root}; }}
}}
""")
    process = subprocess.Popen(["nginx", "-c", conf])
    for _ in range(100):
        try:
            socket.create_connection(("127.0.0.1", port), 0.2).close()
            return process, port
        except OSError:
            time.sleep(0.05)
    process.kill()
    raise RuntimeError("nginx did not start")


def start_xvfb():
    read_end, write_end = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                "1024x768x24", "-nolisten", "tcp"], pass_fds=(write_end,),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        raise RuntimeError("Xvfb did not start")
    return process, ":" + number.decode().strip()


class Navora:
    name = "navora"

    def __init__(self, build, prefix, env):
        self.exe = os.path.join(build, "navora", "navora.exe")
        self.prefix = prefix
        self.env = dict(env, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        subprocess.run(["wineserver", "-p"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        # No caret blinking: a blinking caret would keep the screen from ever settling.
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                        "CursorBlinkRate", "/d", "-1", "/f"], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def prepare(self):
        windows = os.path.join(self.prefix, "drive_c", "windows")
        for name in ("globhist.htm", "hotlist.htm"):
            try:
                os.remove(os.path.join(windows, name))
            except FileNotFoundError:
                pass
        with open(os.path.join(windows, "navora.ini"), "w", newline="\r\n") as f:
            f.write(f"[Document Windows]\nx=0\ny=0\nwidth={WIDTH}\nheight={HEIGHT}\n")

    def command(self, url):
        self.prepare()
        return ["env"] + [f"{k}={v}" for k, v in self.env.items() if k.startswith("WINE")] + \
            ["wine", self.exe, "-nosplash", url]

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL, timeout=60)


class Dillo:
    name = "dillo"

    def __init__(self, home):
        self.home = home
        os.makedirs(os.path.join(home, ".dillo"), exist_ok=True)
        with open(os.path.join(home, ".dillo", "dillorc"), "w") as f:
            f.write("geometry=%dx%d+0+0\n" % (WIDTH, HEIGHT))

    def command(self, url):
        return ["env", f"HOME={self.home}", "dillo", "-g", f"{WIDTH}x{HEIGHT}+0+0", url]

    def stop(self):
        pass


def measure(poll, browser, url, screen, env):
    out = subprocess.run([poll, str(SETTLE_MS), str(TIMEOUT_MS), screen] + browser.command(url),
                         env=env, capture_output=True, text=True, timeout=TIMEOUT_MS / 1000 + 60)
    words = dict(line.split(None, 1) for line in out.stdout.splitlines() if " " in line)
    if "settled" not in words:
        raise RuntimeError(f"{browser.name} {url}: {out.stdout!r} {out.stderr!r}")
    return float(words["settled"]) / 1000


def main():
    top, build = sys.argv[1], sys.argv[2]
    turns = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    for tool in ("Xvfb", "dillo", "nginx", "wine", "convert"):
        if not shutil.which(tool):
            print(f"window benchmark skipped: {tool} is missing")
            return 0
    site = os.path.join(top, "build", "bench-window")
    root = os.path.join(site, "root")
    screens = os.path.join(site, "screens")
    os.makedirs(screens, exist_ok=True)
    poll = os.path.join(site, "screen_poll")
    source = os.path.join(top, "bench", "screen_poll.c")
    if not os.path.exists(poll) or os.path.getmtime(poll) < os.path.getmtime(source):
        subprocess.run(["gcc", "-O2", "-o", poll, source, "-lX11", "-lXext"], check=True)
    pages = make_site(top, root)
    subprocess.run(["chmod", "-R", "a+rX", site], check=True)
    nginx, port = start_nginx(top, site, root)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    home = tempfile.mkdtemp(prefix="bench-dillo-")
    navora = Navora(build, os.path.join(top, "build", "wineprefix-bench"), env)
    browsers = [navora, Dillo(home)]
    try:
        names = ["blank page"] + list(pages)
        files = dict(pages, **{"blank page": "blank.html"})
        times = {(b.name, n): [] for b in browsers for n in names}
        for turn in range(turns):
            for name in names:
                url = f"http://127.0.0.1:{port}/{files[name]}"
                for b in browsers:
                    shot = os.path.join(screens, f"{b.name}-{files[name]}.ppm")
                    times[(b.name, name)].append(measure(poll, b, url, shot, env))
        median = {key: statistics.median(v) for key, v in times.items()}
        blank = {b.name: median[(b.name, "blank page")] for b in browsers}
        print(f"window blank page: navora {blank['navora']:.3f} s, dillo {blank['dillo']:.3f} s"
              f" (start to settled screen, medians of {turns})")
        for name in pages:
            ours = median[("navora", name)] - blank["navora"]
            theirs = median[("dillo", name)] - blank["dillo"]
            ratio = ours / theirs if theirs > 0 else float("inf")
            print(f"window {name}: navora {ours:.3f} s, dillo {theirs:.3f} s (less each one's"
                  f" blank page); ratio navora / dillo: {ratio:.2f}")
        for path in os.listdir(screens):
            if path.endswith(".ppm"):
                ppm = os.path.join(screens, path)
                subprocess.run(["convert", ppm, ppm[:-4] + ".png"], check=True)
                os.remove(ppm)
    finally:
        navora.stop()
        xvfb.terminate()
        nginx.terminate()
        shutil.rmtree(home, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
