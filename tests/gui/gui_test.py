#!/usr/bin/env python3
"""GUI scenarios of navora.exe on a virtual X display (see driver.py). Each scenario is a
function taking a Context; add one with @scenario. Screenshots are kept under
build/test-artifacts/gui/. Writes a GoogleTest-style XML report for scripts/test to count."""
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402
import render_pairs  # noqa: E402
import testsite  # noqa: E402

SCENARIOS = []


scenario = scenarios.registrar(SCENARIOS)


def scenarios_of(module, pairs):
    """Adds a module's scenarios, each called as function(this module, ctx, display), under
    the given names."""
    for function, name in pairs:
        def run(ctx, display, function=function):
            return function(sys.modules[__name__], ctx, display)
        run.__name__ = name
        scenario(run)


Skip = scenarios.Skip


class Context(scenarios.Context):
    def __init__(self, args):
        super().__init__(args, "gui")
        self.navctl = args.navctl

    def browser(self, display, args=("-nosplash",)):
        return driver.Browser(self.top, self.build, display, args)

    def fresh_prefix_files(self, browser, ini_text=None):
        """No navora.ini (or the given one) and no history or hotlist from an earlier run."""
        windows = browser.windows_dir()
        for name in ("navora.ini", "globhist.htm", "hotlist.htm"):
            try:
                os.remove(os.path.join(windows, name))
            except FileNotFoundError:
                pass
        if ini_text is not None:
            with open(browser.ini_path(), "w", newline="\r\n") as f:
                f.write(ini_text)

    def shot(self, browser, window, name):
        return browser.screenshot(window, self.artifact(name))

    def ctl(self, browser, *args):
        return browser.navctl(*args, navctl=self.navctl)


check = scenarios.check


def start_and_wait(ctx, display, extra=(), ini_text=None, title=driver.START_PAGE_TITLE):
    browser = ctx.browser(display)
    browser.start_server()
    ctx.fresh_prefix_files(browser, ini_text)
    browser.start(extra)
    window = browser.wait_window(title, timeout=120)
    time.sleep(1.0)
    return browser, window


def start_again(ctx, display, title=driver.START_PAGE_TITLE):
    """A new run on the prefix's files as the last run left them (its ini file kept)."""
    browser = ctx.browser(display)
    browser.start_server()
    try:
        browser.start()
        window = browser.wait_window(title, timeout=120)
    except Exception:
        browser.kill()
        browser.stop_server()
        raise
    time.sleep(1.0)
    return browser, window


def pe_tables(path):
    """(imports {dll: [names]}, exports [names]) of a PE file, read with objdump -p."""
    text = subprocess.run(["i686-w64-mingw32-objdump", "-p", path], capture_output=True,
                          text=True, check=True).stdout
    imports, exports, dll, in_exports = {}, [], None, False
    for line in text.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            dll = m.group(1).lower()
            imports[dll] = []
            continue
        if line.startswith("[Ordinal/Name Pointer] Table"):
            in_exports, dll = True, None
            continue
        m = re.match(r"\s*\[\s*\d+\]\s+(\S+)", line)
        if in_exports and m:
            exports.append(m.group(1))
        elif dll:
            m = re.match(r"\s*[0-9a-f]+\s+\d+\s+(\S+)", line)
            if m:
                imports[dll].append(m.group(1))
            elif not line.strip():
                dll = None
    return imports, exports


@scenario
def browser_and_hotlist_dll_bind_each_other_by_name(ctx, display):
    if not shutil.which("i686-w64-mingw32-objdump"):
        raise Skip("no objdump")
    folder = os.path.join(ctx.build, "navora")
    nav_imports, nav_exports = pe_tables(os.path.join(folder, "navora.exe"))
    dll_imports, dll_exports = pe_tables(os.path.join(folder, "bookmark.dll"))
    check("HOTACTIVATE" in nav_imports.get("bookmark.dll", []), f"navora imports {nav_imports}")
    check(nav_exports == ["GOTO_SELECTED_HOTLIST_FROMDLL"], f"navora exports {nav_exports}")
    check({"HOTACTIVATE", "HOTADDCURRENT"} <= set(dll_exports), f"bookmark exports {dll_exports}")
    check(dll_imports.get("navora.exe") == ["GOTO_SELECTED_HOTLIST_FROMDLL"],
          f"bookmark imports {dll_imports}")


@scenario
def second_instance_brings_the_first_forward(ctx, display):
    browser, window = start_and_wait(ctx, display)
    try:
        rc = browser.run_another(["-nosplash", "http://127.0.0.1:9/dropped.html"])
        check(rc == 0, f"the second instance exited with {rc}")
        count = ctx.ctl(browser, "count").stdout.decode().strip()
        check(count == "1", f"{count} frames after the second start")
        # The second command line's URL is not handed on: the first still shows its page.
        check(window in browser.windows(driver.START_PAGE_TITLE), "the first window changed")
        ctx.shot(browser, window, "second-instance")
    finally:
        browser.kill()
        browser.stop_server()


@scenario
def network_message_only_when_winsock_is_wanted_and_missing(ctx, display):
    # velcor.dll does not exist, so asking for it makes the WinSock binding fail.
    ini = "[Services]\nUse_Velcor=yes\n"
    cases = [
        ((), ini, True),             # wanted and missing: message 20060
        (("-local",), ini, False),   # -local: not wanted, no message
        (("-local",), None, False),
        ((), None, False),           # WinSock binds: no message
    ]
    for extra, ini_text, expect in cases:
        browser, window = start_and_wait(ctx, display, extra, ini_text)
        try:
            time.sleep(1.0)
            result = ctx.ctl(browser, "errors")
            text = result.stdout.decode("latin-1") if result.returncode == 0 else ""
            shown = "could not initialize the network" in text
            label = " ".join(extra) or "network"
            check(shown == expect,
                  f"{label}, ini {ini_text!r}: message 20060 {'missing' if expect else 'shown'}"
                  f" (Errors window: {text!r})")
            if expect:
                ctx.shot(browser, list(browser.windows("^Errors$"))[0], "network-message")
        finally:
            browser.kill()
            browser.stop_server()


@scenario
def exit_saves_the_window_place_then_the_history(ctx, display):
    browser, window = start_and_wait(ctx, display)
    try:
        check(ctx.ctl(browser, "close").returncode == 0, "no frame to close")
        rc = browser.wait_exit(60)
        check(rc == 0, f"navora exited with {rc}")
    finally:
        browser.kill()
        browser.stop_server()
    ini = browser.read_ini()
    place = ini.get("Document Windows", {})
    check(all(k in place for k in ("width", "height", "x", "y")), f"[Document Windows] {place}")
    check(int(place["width"]) > 0 and int(place["height"]) > 0, f"[Document Windows] {place}")
    history = os.path.join(browser.windows_dir(), "globhist.htm")
    check(os.path.exists(history), "no global history written")
    text = open(history, encoding="latin-1").read()
    check("initial.htm" in text, "the start page is not in the history")
    check(os.stat(browser.ini_path()).st_mtime_ns <= os.stat(history).st_mtime_ns,
          "the history was written before the window place")


def window_text(ctx, browser, window_class, wait_ms=0):
    """The caption of the top-level window of the class (navctl text), None when there is
    none within the wait."""
    result = ctx.ctl(browser, "text", window_class, wait_ms)
    return result.stdout.decode("latin-1").rstrip("\r\n") if result.returncode == 0 else None


@scenario
def captions_show_the_full_product_name_and_class_names_the_short_one(ctx, display):
    browser = ctx.browser(display, args=())  # with the splash
    browser.start_server()
    ctx.fresh_prefix_files(browser)
    try:
        browser.start()
        # The splash is up for 3 s: navctl waits for it inside one process.
        splash = window_text(ctx, browser, "Quellin_Splash", 90000)
        check(splash == driver.FULL_NAME, f"splash text {splash!r}")
        window = browser.wait_window(driver.START_PAGE_TITLE, timeout=120)
        hidden = window_text(ctx, browser, "Quellin_Hidden")
        check(hidden == driver.FULL_NAME, f"hidden window caption {hidden!r}")
        title = ctx.ctl(browser, "title").stdout.decode("latin-1").strip()
        check(title == driver.FULL_NAME + " - [Welcome to Quellin]", f"frame caption {title!r}")
        driver.wait_until(lambda: window_text(ctx, browser, "Quellin_Splash") is None, 30,
                          what="the splash to close")
        ctx.shot(browser, window, "full-name-caption")
    finally:
        browser.kill()
        browser.stop_server()


def run_script(ctx, *args):
    """scripts/run without a display; the path of its screenshot, checked to be a PNG file of
    a plausible size and kept among the artifacts."""
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    result = subprocess.run([os.path.join(ctx.top, "scripts", "run"), *args], env=env,
                            capture_output=True, text=True, timeout=240)
    check(result.returncode == 0, f"scripts/run: {result.returncode}: {result.stderr[-1500:]}")
    path = result.stdout.strip().splitlines()[-1] if result.stdout.strip() else ""
    check(path.endswith(".png") and os.path.exists(path), f"no screenshot: {result.stdout!r}")
    with open(path, "rb") as f:
        check(f.read(8) == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG file")
    identify = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True,
                              text=True)
    if identify.returncode == 0:
        width, height = map(int, identify.stdout.split())
        check(width >= 200 and height >= 150, f"screenshot of {width}x{height}")
    kept = os.path.join(ctx.artifacts, "run-" + os.path.basename(path))
    os.replace(path, kept)
    return kept


@scenario
def run_without_a_display_takes_a_screenshot(ctx, display):
    run_script(ctx)


@scenario
def run_with_a_local_url_shows_that_page(ctx, display):
    with testsite.Site() as site:
        path = run_script(ctx, site.url("/"))
        check(site.count("/") == 1, f"requests: {site.requests}")
    # The page's heading is large black text: many more dark pixels than the toolbar alone.
    width, height, rows = driver.pixels(path)
    dark = sum(1 for row in rows[height // 4:] for r, g, b in row if max(r, g, b) < 80)
    check(dark > 500, f"only {dark} dark pixels below the bars: no page in {path}")


# ---- browsing a local site

DOC_WINDOW, STATUS_BAR, STOP_BUTTON, BACK_BUTTON, FORWARD_BUTTON = 32626, 32625, 43, 20, 21
TOOLBAR_INI = "[Main]\nShow Toolbar=yes\n"


def rect(ctx, browser, control):
    """The screen rectangle of a control of the frame (navctl rect)."""
    result = ctx.ctl(browser, "rect", control)
    check(result.returncode == 0, f"no window with control id {control}")
    return tuple(int(v) for v in result.stdout.split())


def grab(ctx, browser, control, name):
    return browser.grab(rect(ctx, browser, control),
                        os.path.join(ctx.artifacts, f"{name}-{driver.timestamp()}.png"))


def thumb_top(path):
    """The top row of the vertical scroll bar's thumb in a screenshot of the document window,
    below the bar's up arrow; None when the bar has no thumb."""
    width, height, rows = driver.pixels(path)
    arrow = 17
    column = [rows[y][width - 9] for y in range(arrow, height - arrow)]
    track = max(set(column), key=column.count)
    for y, colour in enumerate(column):
        if colour != track:
            return y
    return None


def load_typed_url(browser, url, title=None):
    """Tab from the frame to the URL bar, the URL typed over its text, Enter; the frame once
    its caption names the page (`title`), when one is given."""
    browser.key("Tab")
    time.sleep(0.3)
    browser.key("ctrl+a")
    browser.type(url)
    browser.key("Return")
    if title is not None:
        return browser.wait_page(title, timeout=60)


def browse(ctx, display, ini_text=None):
    """A browser at its start page with the focus in its frame."""
    browser, window = start_and_wait(ctx, display, ini_text=ini_text)
    browser.xdotool("windowfocus", "--sync", window)
    return browser, window


@scenario
def url_bar_loads_a_page_and_keys_and_scroll_bar_move_the_view(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display)
        try:
            window = load_typed_url(browser, site.url("/long.html"), testsite.LONG_TITLE)
            check(site.count("/long.html") == 1, f"requests: {site.requests}")
            time.sleep(1.0)
            ctx.shot(browser, window, "long-page")
            top = grab(ctx, browser, DOC_WINDOW, "scroll-top")
            check(thumb_top(top) == 0, "the thumb of a page shown from its top is not at the top")

            # Each step moves the thumb the given way from where it was: +1 down, -1 up.
            steps = [("Down", 1), ("Next", 1), ("End", 1), ("Up", -1), ("Prior", -1),
                     ("Home", -1)]
            last = 0
            for key, way in steps:
                browser.key(key)
                time.sleep(0.7)
                shot = grab(ctx, browser, DOC_WINDOW, f"scroll-{key}")
                now = thumb_top(shot)
                check(now is not None and (now - last) * way > 0,
                      f"{key}: the thumb went from {last} to {now}")
                last = now
            check(driver.same_image(top, shot), "Home does not show the page's top again")

            # The bar itself: its down arrow, then the track below the thumb (a page).
            left, top_edge, right, bottom = rect(ctx, browser, DOC_WINDOW)
            for name, y in (("arrow", bottom - 8), ("track", bottom - 30)):
                browser.click(right - 8, y)
                time.sleep(0.7)
                shot = grab(ctx, browser, DOC_WINDOW, f"scroll-bar-{name}")
                now = thumb_top(shot)
                check(now is not None and now > last,
                      f"a click on the bar's {name}: the thumb went from {last} to {now}")
                last = now
            check(not driver.same_image(top, shot), "the scroll bar did not move the view")
        finally:
            browser.kill()
            browser.stop_server()


@scenario
def links_back_forward_and_reload_follow_the_caption(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display, TOOLBAR_INI)
        try:
            load_typed_url(browser, site.url("/long.html"), testsite.LONG_TITLE)
            time.sleep(1.0)
            window = load_typed_url(browser, site.url("/second.html"), testsite.SECOND_TITLE)
            ctx.shot(browser, window, "second-page")
            steps = [
                ("Back by Ctrl+B", lambda: browser.key("ctrl+b"), testsite.LONG_TITLE),
                ("Forward button", lambda: click_control(ctx, browser, FORWARD_BUTTON),
                 testsite.SECOND_TITLE),
                ("Back button", lambda: click_control(ctx, browser, BACK_BUTTON),
                 testsite.LONG_TITLE),
                ("Forward command", lambda: ctx.ctl(browser, "command", 21),
                 testsite.SECOND_TITLE),
            ]
            for what, act, title in steps:
                time.sleep(0.5)
                act()
                try:
                    browser.wait_page(title, timeout=30)
                except driver.Timeout:
                    raise AssertionError(f"{what}: the caption is "
                                         f"{ctx.ctl(browser, 'title').stdout!r}, not {title!r}")
            before = site.count("/second.html")
            browser.key("ctrl+r")
            driver.wait_until(lambda: site.count("/second.html") > before, 30,
                              what="the reloaded page's request")
            browser.wait_page(testsite.SECOND_TITLE, timeout=30)
        finally:
            browser.kill()
            browser.stop_server()


def click_control(ctx, browser, control):
    left, top, right, bottom = rect(ctx, browser, control)
    browser.click((left + right) // 2, (top + bottom) // 2)


@scenario
def find_and_find_again_move_the_selection(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display)
        try:
            window = load_typed_url(browser, site.url("/long.html"), testsite.LONG_TITLE)
            time.sleep(1.0)
            before = grab(ctx, browser, DOC_WINDOW, "find-before")
            browser.key("ctrl+f")
            dialog = browser.wait_window("^Find$", timeout=30)
            browser.xdotool("windowfocus", "--sync", dialog)
            browser.type(testsite.FIND_WORD)
            browser.key("Return")
            driver.wait_until(lambda: not browser.windows("^Find$"), 30,
                              what="the Find dialog to close")
            time.sleep(1.0)
            first = grab(ctx, browser, DOC_WINDOW, "find-first")
            ctx.shot(browser, window, "find-first-frame")
            check(thumb_top(first) > thumb_top(before), "Find did not scroll to the match")
            browser.key("ctrl+g")
            time.sleep(1.0)
            second = grab(ctx, browser, DOC_WINDOW, "find-again")
            check(thumb_top(second) > thumb_top(first),
                  "Find Again did not move on to the next match")
            check(has_selection(first) and has_selection(second),
                  "no selected text is shown after Find")
        finally:
            browser.kill()
            browser.stop_server()


def has_selection(path):
    """Whether a document screenshot shows selected text: a run of the (blue) highlight colour
    at least a short word long, left of the scroll bar."""
    width, height, rows = driver.pixels(path)
    for row in rows:
        run = 0
        for r, g, b in row[:width - 20]:
            run = run + 1 if b > 180 and r < 120 else 0
            if run >= 20:
                return True
    return False


def gauge_pixels(path):
    """The number of gauge-bar (black) pixels in the right part of a status bar screenshot,
    on its middle row."""
    width, height, rows = driver.pixels(path)
    return sum(1 for colour in rows[height // 2][width - 110:] if colour == (0, 0, 0))


def start_slow_load(ctx, browser, site):
    load_typed_url(browser, site.url("/slow.html"))
    driver.wait_until(lambda: site.count("/slow.html") == 1, 30, what="the slow page's request")
    time.sleep(3.0)


@scenario
def exit_question_during_a_load_carries_the_full_product_name(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display)
        try:
            start_slow_load(ctx, browser, site)
            check(ctx.ctl(browser, "close").returncode == 0, "no frame to close")
            caption = window_text(ctx, browser, "#32770", 30000)
            check(caption == driver.FULL_NAME, f"exit question caption {caption!r}")
            time.sleep(1.0)
            browser.grab((0, 0, 1024, 768), os.path.join(
                ctx.artifacts, f"exit-question-{driver.timestamp()}.png"))
        finally:
            browser.kill()
            browser.stop_server()


@scenario
def slow_load_shows_the_gauge_and_stop_or_esc_ends_it(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display, TOOLBAR_INI)
        try:
            load_typed_url(browser, site.url("/long.html"), testsite.LONG_TITLE)
            time.sleep(1.0)
            idle = gauge_pixels(grab(ctx, browser, STATUS_BAR, "gauge-idle"))
            check(idle == 0, f"an idle window shows {idle} gauge pixels")
            stops = [("Stop button", lambda: click_control(ctx, browser, STOP_BUTTON)),
                     ("Esc", lambda: browser.key("Escape"))]
            for number, (what, stop) in enumerate(stops, 1):
                start_slow_load(ctx, browser, site)
                early = gauge_pixels(grab(ctx, browser, STATUS_BAR, f"gauge-early-{number}"))
                time.sleep(2.0)
                later = gauge_pixels(grab(ctx, browser, STATUS_BAR, f"gauge-later-{number}"))
                ctx.shot(browser, window, f"slow-load-{number}")
                check(0 < early < later, f"the gauge went from {early} to {later} pixels")
                check(site.aborted == number - 1, "the slow load ended by itself")
                stop()
                driver.wait_until(lambda: site.aborted == number, 30,
                                  what=f"{what} to end the load")
                time.sleep(1.0)
                after = gauge_pixels(grab(ctx, browser, STATUS_BAR, f"gauge-stopped-{number}"))
                check(after == 0, f"after {what} the gauge still shows {after} pixels")
                site.requests.clear()
        finally:
            browser.kill()
            browser.stop_server()


@scenario
def request_phase_drops_document_clicks_and_keys_but_takes_stop(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display, TOOLBAR_INI)
        try:
            # The long page stays in view while the next load waits for its first byte.
            load_typed_url(browser, site.url("/long.html"), testsite.LONG_TITLE)
            time.sleep(1.0)
            load_typed_url(browser, site.url("/stall.html"))
            driver.wait_until(lambda: site.count("/stall.html") == 1, 30,
                              what="the stalled page's request")
            time.sleep(1.0)
            left, top, right, bottom = rect(ctx, browser, DOC_WINDOW)
            before = grab(ctx, browser, DOC_WINDOW, "busy-before")
            check(thumb_top(before) == 0, "the long page is not shown from its top")
            # Dropped at busy level 3: a click on the page, a scroll key.
            for what, act in (("a click in the document", lambda: browser.click(left + 60,
                                                                                bottom - 60)),
                              ("Down", lambda: browser.key("Down")),
                              ("Page Down", lambda: browser.key("Next"))):
                act()
                time.sleep(0.7)
                now = grab(ctx, browser, DOC_WINDOW, "busy-dropped")
                check(thumb_top(now) == 0, f"{what} moved the view during the load")
                check(site.aborted == 0, f"{what} ended the load")
            # Taken: a click on the scroll bar's track below the thumb.
            browser.click(right - 8, bottom - 30)
            time.sleep(0.7)
            now = grab(ctx, browser, DOC_WINDOW, "busy-scroll-bar")
            check(thumb_top(now) not in (None, 0), "a click on the scroll bar did not scroll")
            check(site.aborted == 0, "a click on the scroll bar ended the load")
            # Taken: the Stop button.
            ctx.shot(browser, window, "busy-level-3")
            click_control(ctx, browser, STOP_BUTTON)
            driver.wait_until(lambda: site.aborted == 1, 30, what="Stop to end the load")
        finally:
            browser.kill()
            browser.stop_server()


# ---- reference pages

class HostServer:
    """A server of tests/browser/net/peers run with Debian's python3 (which has pyftpdlib):
    `script ROOT OUTDIR`, its port read from OUTDIR/port, stopped through OUTDIR/stop."""

    def __init__(self, ctx, script, name):
        self.dir = os.path.join(ctx.build, "test-artifacts-peers", name)
        shutil.rmtree(self.dir, ignore_errors=True)
        self.root = os.path.join(self.dir, "root")
        self.out = os.path.join(self.dir, "out")
        os.makedirs(self.root)
        os.makedirs(self.out)
        self.script = os.path.join(ctx.top, "tests", "browser", "net", "peers", script)

    def start(self):
        if not os.path.exists("/usr/bin/python3"):
            raise Skip("no /usr/bin/python3")
        self.process = subprocess.Popen(["/usr/bin/timeout", "120", "/usr/bin/python3",
                                         self.script, self.root, self.out],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 15
        while not os.path.exists(os.path.join(self.out, "port")):
            if time.time() > deadline or self.process.poll() is not None:
                raise Skip(f"{os.path.basename(self.script)} did not start")
            time.sleep(0.05)
        with open(os.path.join(self.out, "port")) as f:
            self.port = int(f.read())

    def stop(self):
        open(os.path.join(self.out, "stop"), "w").close()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


@scenario
def ftp_listing_and_gopher_menu_show_as_pages(ctx, display):
    ftp = HostServer(ctx, "pyftpd.py", "gui-ftp")
    os.makedirs(os.path.join(ftp.root, "pub"))
    for name in ("b.txt", "A.txt", "c.gif"):
        with open(os.path.join(ftp.root, "pub", name), "w") as f:
            f.write("x\n")
    gopher = HostServer(ctx, "gopherd.py", "gui-gopher")
    ftp.start()
    try:
        gopher.start()
        port = gopher.port
        with open(os.path.join(gopher.root, "gophermap"), "w") as f:
            f.write(f"0About this server\t/about.txt\t127.0.0.1\t{port}\n"
                    f"1Documents\t/docs\t127.0.0.1\t{port}\n"
                    f"7Search the index\t/find\t127.0.0.1\t{port}\n")
        with open(os.path.join(gopher.root, "about.txt"), "w") as f:
            f.write("about\n")
        browser, window = browse(ctx, display)
        try:
            window = load_typed_url(browser, f"ftp://127.0.0.1:{ftp.port}/pub", "pub directory")
            time.sleep(1.0)
            shot = ctx.shot(browser, window, "ftp-listing")
            width, height, rows = driver.pixels(shot)
            dark = sum(1 for row in rows[height // 4:] for r, g, b in row if max(r, g, b) < 80)
            check(dark > 300, f"only {dark} dark pixels: no listing in {shot}")
            browser.xdotool("windowfocus", "--sync", window)
            load_typed_url(browser, f"gopher://127.0.0.1:{port}/")
            window = browser.wait_window(
                driver.ANY_PAGE_TITLE, 60,
                accept=lambda c: "gopher://" in c and not re.match(driver.NO_DOCUMENT_TITLE, c))
            time.sleep(1.5)
            shot = ctx.shot(browser, window, "gopher-menu")
            width, height, rows = driver.pixels(shot)
            dark = sum(1 for row in rows[height // 4:] for r, g, b in row if max(r, g, b) < 80)
            check(dark > 300, f"only {dark} dark pixels: no menu in {shot}")
        finally:
            browser.kill()
            browser.stop_server()
    finally:
        ftp.stop()
        gopher.stop()


def settled_grab(browser, area, path, timeout=30):
    """A screenshot of a screen rectangle once three grabs in a row show the same pixels, so
    that a page still being drawn is not taken for the page."""
    end = time.monotonic() + timeout
    last, same = None, 0
    while True:
        browser.grab(area, path)
        pixels = driver.raw_pixels(path)
        same = same + 1 if pixels == last else 0
        if same == 2:
            return path
        if time.monotonic() >= end:
            raise driver.Timeout(f"{path} kept changing for {timeout} s")
        last = pixels


def stale_right_strip(path):
    """What is wrong with the strip at the document window's right edge, where a vertical bar
    would stand, in a screenshot of a page that needs none; "" when the strip shows the page's
    background as the left margin does. A strip not drawn anew keeps the page before."""
    width, height, rows = driver.pixels(path)
    for y in (6, height - 8):
        left, right = rows[y][6], rows[y][width - 8]
        if left != right:
            return f"at height {y} the right edge shows {right}, the left margin {left}"
    return ""


@scenario
def reference_pages_draw_like_their_pages(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display, render_pairs.INI)
        try:
            stamp = driver.timestamp()

            def shoot(path, title, name):
                load_typed_url(browser, site.url(path), title)
                return settled_grab(browser, area,
                                    os.path.join(ctx.artifacts, f"render-{name}-{stamp}.png"))

            # The blank page first: what no content looks like, and the visited link's target.
            load_typed_url(browser, site.url(render_pairs.BLANK), render_pairs.BLANK_TITLE)
            area = rect(ctx, browser, DOC_WINDOW)
            blank = shoot(render_pairs.BLANK, render_pairs.BLANK_TITLE, "blank")
            failures = []
            for pair in render_pairs.PAIRS:
                page = shoot(pair.path, pair.title, pair.name)
                reference = shoot(pair.reference_path, pair.reference_title,
                                  f"{pair.name}-reference")
                if driver.raw_pixels(page) == driver.raw_pixels(blank):
                    failures.append(f"{pair.name}: the page shows nothing ({page})")
                    continue
                for shot in (page, reference):
                    stale = stale_right_strip(shot)
                    if stale:
                        failures.append(f"{shot}: {stale}")
                if pair.background:
                    at = (4 * (area[2] - area[0]) + 4) * 3
                    seen = "#%02X%02X%02X" % tuple(driver.raw_pixels(page)[at:at + 3])
                    if seen != pair.background:
                        failures.append(f"{pair.name}: the background is {seen}, not "
                                        f"{pair.background} ({page})")
                diff = os.path.join(ctx.artifacts, f"render-{pair.name}-diff-{stamp}.png")
                count = driver.differing_pixels(page, reference, diff)
                if count:
                    failures.append(f"{pair.name} ({pair.checks}): {count} pixels differ from "
                                    f"the reference; {page}, {reference}, {diff}")
                else:
                    os.remove(diff)
            check(not failures, "\n".join(failures))
        finally:
            browser.kill()
            browser.stop_server()

@scenario
def select_lists_show_their_size_in_rows(ctx, display):
    with testsite.Site() as site:
        browser, window = browse(ctx, display, render_pairs.INI)
        try:
            pair = render_pairs.SELECT
            window = load_typed_url(browser, site.url(pair.path), pair.title)
            settled_grab(browser, rect(ctx, browser, DOC_WINDOW),
                         os.path.join(ctx.artifacts, f"select-{driver.timestamp()}.png"))
            result = ctx.ctl(browser, "lists")
            check(result.returncode == 0, "no document window")
            lists = [int(v) for v in result.stdout.split()]
            check(lists == [render_pairs.SELECT_ROWS, 5],
                  f"the list shows (rows, items) {lists}, not {render_pairs.SELECT_ROWS} of 5")
        finally:
            browser.kill()
            browser.stop_server()


import hotlist_gui  # noqa: E402
import agents_gui  # noqa: E402
scenarios_of(hotlist_gui, hotlist_gui.SCENARIOS)
scenarios_of(agents_gui, agents_gui.SCENARIOS)
import shell_windows_gui  # noqa: E402
shell_windows_gui.register(sys.modules[__name__])
import image_gui  # noqa: E402
image_gui.register(sys.modules[__name__])
import download_gui  # noqa: E402
download_gui.register(sys.modules[__name__])
import toolwin_gui  # noqa: E402
toolwin_gui.register(sys.modules[__name__])
import forms_gui  # noqa: E402
forms_gui.register(sys.modules[__name__])
import print_gui  # noqa: E402
print_gui.register(sys.modules[__name__])
import mouse_gui  # noqa: E402
mouse_gui.register(sys.modules[__name__])
import imagemap_gui  # noqa: E402
imagemap_gui.register(sys.modules[__name__])
import jpeg_gui  # noqa: E402
jpeg_gui.register(sys.modules[__name__])
import helpers_gui  # noqa: E402
helpers_gui.register(sys.modules[__name__])
import shell_setup_gui  # noqa: E402
shell_setup_gui.register(sys.modules[__name__])


def main():
    return scenarios.main(SCENARIOS, "gui_tests", Context, ["--navctl"],
                          lambda ctx: scenarios.shared_prefix(ctx.top), classname="gui")


if __name__ == "__main__":
    sys.exit(main())
