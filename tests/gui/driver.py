"""Drives navora.exe on an X display: a virtual one (Xvfb) unless one is given, Wine's X11
prefix build/wineprefix-x11, xdotool to find windows and ImageMagick's import for screenshots.

    with Display() as display:
        browser = Browser(top, build, display, ["-nosplash"])
        window = browser.wait_window(r"^Tarvik Quellin 16 - \[Welcome")
        browser.screenshot(window, path)
        browser.close()

Every wait is bounded; a scenario that needs more (typing a URL, scrolling, Find...) adds a
method here or drives xdotool itself through Browser.xdotool.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time


class Timeout(Exception):
    pass


def wait_until(predicate, timeout, step=0.25, what="condition"):
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= end:
            raise Timeout(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


class Display:
    """An X display: $DISPLAY when `use_current` and one is set, else a new Xvfb."""

    def __init__(self, use_current=False, size="1024x768x24"):
        self.size = size
        self.use_current = use_current
        self.process = None
        self.name = None

    def __enter__(self):
        if self.use_current and os.environ.get("DISPLAY"):
            self.name = os.environ["DISPLAY"]
            return self
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.monotonic() + 30
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.__exit__()
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
            self.process = None


class Browser:
    """navora.exe in the X11 prefix. The prefix's wineserver is started for it and stopped by
    stop_server(); the program's ini file is the prefix's Windows directory's navora.ini."""

    def __init__(self, top, build, display, args=(), prefix=None):
        self.top = top
        self.build = build
        self.display = display
        self.prefix = prefix or os.path.join(top, "build", "wineprefix-x11")
        self.exe = os.path.join(build, "navora", "navora.exe")
        self.args = list(args)
        self.process = None
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEARCH="win32",
                        WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                        DISPLAY=display.name)
        self.log = tempfile.TemporaryFile()

    # ---- the prefix
    def windows_dir(self):
        return os.path.join(self.prefix, "drive_c", "windows")

    def ini_path(self):
        return os.path.join(self.windows_dir(), "navora.ini")

    def read_ini(self):
        """{section: {key: value}} of navora.ini, keys in file order; {} without a file."""
        sections = {}
        try:
            text = open(self.ini_path(), encoding="latin-1").read()
        except FileNotFoundError:
            return sections
        current = None
        for line in text.splitlines():
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current[key.strip()] = value.strip()
        return sections

    def start_server(self):
        subprocess.run(["wineserver", "-p"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def stop_server(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL, timeout=60)

    # ---- the program
    def start(self, extra_args=()):
        self.process = subprocess.Popen(["wine", self.exe] + self.args + list(extra_args),
                                        env=self.env, cwd=os.path.dirname(self.exe),
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        return self.process

    def run_another(self, extra_args=(), timeout=60):
        """A second instance; its exit code."""
        return subprocess.run(["wine", self.exe] + self.args + list(extra_args), env=self.env,
                              cwd=os.path.dirname(self.exe), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode

    def wait_exit(self, timeout=60):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Timeout(f"navora did not exit within {timeout} s")

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait(10)

    def navctl(self, *args, navctl=None):
        """Runs the navctl helper (tests/gui/navctl.cpp) in the prefix; its exit code."""
        exe = navctl or os.path.join(self.build, "tests", "gui", "navctl.exe")
        return subprocess.run(["wine", exe] + [str(a) for a in args], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)

    # ---- X windows
    def xdotool(self, *args, check=False):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                                capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(map(str, args))}: {result.stderr}")
        return result.stdout

    def windows(self, pattern):
        """{window id: title} of the mapped windows whose title matches the regex."""
        found = {}
        for wid in self.xdotool("search", "--onlyvisible", "--name", pattern).split():
            found[wid] = self.xdotool("getwindowname", wid).strip()
        return found

    def wait_window(self, pattern, timeout=90, accept=None):
        """The id of the first mapped window whose title matches the regex (xdotool's POSIX
        regex, which has no lookahead) and, when given, the Python predicate `accept`."""
        def find():
            ids = [wid for wid, title in self.windows(pattern).items()
                   if accept is None or accept(title)]
            return ids[0] if ids else None
        return wait_until(find, timeout, what=f"a window titled /{pattern}/")

    def wait_page(self, title=None, timeout=90):
        """The frame once its caption names a page: the given title, or any but No Document."""
        if title is not None:
            return self.wait_window(ANY_PAGE_TITLE, timeout,
                                    accept=lambda caption: caption == PAGE_CAPTION % title)
        return self.wait_window(ANY_PAGE_TITLE, timeout,
                                accept=lambda caption: not re.match(NO_DOCUMENT_TITLE, caption))

    def key(self, *keys):
        """Keys to the window that has the X focus, one after another."""
        self.xdotool("key", "--delay", "60", *keys, check=True)

    def type(self, text):
        self.xdotool("type", "--delay", "15", text, check=True)

    def click(self, x, y, button=1):
        """A click at a point of the screen (Wine's screen coordinates are the root's)."""
        self.xdotool("mousemove", "--sync", x, y, check=True)
        time.sleep(0.2)
        self.xdotool("click", button, check=True)

    def grab(self, rect, path):
        """A screenshot of a screen rectangle (left, top, right, bottom)."""
        left, top, right, bottom = rect
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["import", "-window", "root", "-crop",
                        f"{right - left}x{bottom - top}+{left}+{top}", "+repage", path],
                       env=self.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        return path

    def screenshot(self, window, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["import", "-window", str(window), path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        return path

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("latin-1", "replace")


def pixels(path):
    """(width, height, rows): the image's rows as lists of (r, g, b)."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                          text=True, check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True).stdout
    rows = [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]
    return width, height, rows


def same_image(a, b):
    """Whether two screenshots have the same pixels."""
    return pixels(a)[2] == pixels(b)[2]


def raw_pixels(path):
    """The image's pixels as one block of RGB bytes, for telling two screenshots apart fast."""
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=60).stdout


def differing_pixels(a, b, diff_path):
    """How many pixels two screenshots of one size differ in (ImageMagick's AE metric); the
    picture of the differences is written to diff_path."""
    result = subprocess.run(["compare", "-metric", "AE", a, b, diff_path], capture_output=True,
                            text=True, timeout=60)
    if result.returncode not in (0, 1):
        raise RuntimeError(f"compare {a} {b}: {result.stderr.strip()}")
    return int(float(result.stderr.split()[0]))


def have_tools():
    """The names of the tools that are missing."""
    return [t for t in ("Xvfb", "xdotool", "import", "wine", "wineserver") if not shutil.which(t)]


def timestamp():
    return time.strftime("%Y%m%d-%H%M%S")


# Captions carry the full product name; window class names the short one.
FULL_NAME = "Tarvik Quellin 16"
START_PAGE_TITLE = r"^Tarvik Quellin 16 - \[Welcome to Quellin\]"
PAGE_CAPTION = "Tarvik Quellin 16 - [%s]"
ANY_PAGE_TITLE = r"^Tarvik Quellin 16 - \["
NO_DOCUMENT_TITLE = r"^Tarvik Quellin 16 - \[No Document\]$"


def gif_of(width, height, colour_at):
    """A GIF written by ImageMagick from the pixels colour_at(x, y) gives: at most 256
    colours, kept exactly (without +dither ImageMagick would still dither them)."""
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "p.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (width, height))
            for y in range(height):
                f.write(b"".join(bytes(colour_at(x, y)) for x in range(width)))
        out = os.path.join(tmp, "p.gif")
        subprocess.run(["convert", ppm, "+dither", out], check=True)
        with open(out, "rb") as f:
            return f.read()
