"""GUI scenario of downloads to disk, run by gui_test.py (register()): a type the browser cannot
show opens the Unhandled File Type dialog, whose Save As writes the served bytes; a type with a
configured helper is written to the temporary directory (here the Windows directory) under a
name that never replaces a file there, and the helper (tests/browser/net/argslog.exe, which logs
its command line) is started on it."""
import hashlib
import http.server
import os
import threading
import time

import driver

SERVED = bytes((n * 37 + 11) % 256 for n in range(5000))
HOSTILE = b"[boot]\r\nshell=hostile.exe\r\n"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def do_GET(self):
        self.server.requests.append(self.path)
        if self.path == "/files/data.bin":
            body, kind = SERVED, "application/octet-stream"
        elif self.path.startswith("/danger/"):
            body, kind = HOSTILE, "application/x-danger"
        else:
            self.send_error(404)
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server:
    def __enter__(self):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.requests = []
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()

    def url(self, path):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}{path}"


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def wine_path(unix):
    return "Z:" + unix.replace("/", "\\")


CMD_OPEN_URL = 3
IDC_PROMPT_EDIT = 522


def load_url(gui, ctx, browser, url):
    """File > Open URL, the URL typed into its prompt, Enter. What was typed is read back from the
    prompt before Enter, and typed again when keys were lost (a busy display drops them now and
    then), and Enter is pressed again while the prompt stays open."""
    gui.check(ctx.ctl(browser, "command", CMD_OPEN_URL).returncode == 0, "no frame")
    prompt = browser.wait_window("^Open URL$", timeout=30)

    def typed():
        return ctx.ctl(browser, "dlgtext", "Open URL", IDC_PROMPT_EDIT).stdout.decode(
            "latin-1").strip()

    def within(predicate, seconds):
        try:
            return driver.wait_until(predicate, seconds)
        except driver.Timeout:
            return False

    for _ in range(3):
        browser.xdotool("windowactivate", "--sync", prompt)
        time.sleep(0.5)
        browser.key("End", "shift+Home")
        browser.type(url)
        # A loaded display takes its time over the keys: wait until the text is the URL or has
        # stopped changing for a second.
        seen = [None, time.monotonic()]

        def settled():
            now = typed()
            if now != seen[0]:
                seen[:] = [now, time.monotonic()]
            return now == url or time.monotonic() - seen[1] > 1.0
        if within(settled, 20) and typed() == url:
            break
    gui.check(typed() == url, f"the prompt holds {typed()!r}, not the URL")
    for _ in range(3):
        browser.key("Return")
        if within(lambda: not browser.windows("^Open URL$"), 10):
            return
        browser.xdotool("windowactivate", "--sync", prompt)
    gui.check(False, "the Open URL prompt stayed open")


def scenario_save_and_helper_downloads(gui, ctx, display):
    helper = os.path.join(ctx.build, "tests", "browser", "net", "argslog.exe")
    if not os.path.exists(helper):
        raise gui.Skip("argslog.exe is not built")
    log = os.path.join(ctx.artifacts, f"argslog-{driver.timestamp()}.txt")
    ini = ("[Viewers]\nTYPE0=application/x-danger\n"
           f"application/x-danger={wine_path(helper)} %s\n")
    with Server() as site:
        browser = ctx.browser(display)
        browser.env["ARGSLOG_FILE"] = wine_path(log)
        browser.start_server()
        ctx.fresh_prefix_files(browser, ini)
        saved = os.path.join(browser.prefix, "drive_c", "saved-data.bin")
        if os.path.exists(saved):
            os.remove(saved)
        windows = browser.windows_dir()
        win_ini = os.path.join(windows, "win.ini")
        made = [saved]
        try:
            browser.start()
            window = browser.wait_window(driver.START_PAGE_TITLE, timeout=120)
            time.sleep(1.0)
            browser.xdotool("windowfocus", "--sync", window)

            # An octet stream: the question, then Save As to a file of the user's choice.
            load_url(gui, ctx, browser, site.url("/files/data.bin"))
            dialog = browser.wait_window("^Unhandled File Type$", timeout=60)
            time.sleep(1.0)
            ctx.shot(browser, dialog, "unhandled-file-type")
            browser.xdotool("windowactivate", "--sync", dialog)
            browser.key("Return")  # Save As... is the default button
            save_as = browser.wait_window("^Save As$", timeout=30)
            browser.xdotool("windowactivate", "--sync", save_as)
            time.sleep(0.8)
            ctx.shot(browser, save_as, "unhandled-save-as")
            browser.key("End", "shift+Home")
            browser.type("C:\\saved-data.bin")
            browser.key("Return")
            driver.wait_until(lambda: os.path.exists(saved) and
                              os.path.getsize(saved) == len(SERVED), 30,
                              what="the saved file")
            time.sleep(0.5)
            gui.check(open(saved, "rb").read() == SERVED, "the saved file differs from the served one")
            gui.check(not browser.windows("^Unhandled File Type$"), "the dialog stayed open")

            # A helper's type, with names that would replace files of the Windows directory.
            before = {name: digest(os.path.join(windows, name)) for name in ("win.ini",)}
            for n, name in enumerate(("..%5C..%5Cwin.ini", "navora.ini"), start=1):
                ini_digest = digest(browser.ini_path())
                load_url(gui, ctx, browser, site.url("/danger/" + name))
                driver.wait_until(lambda: os.path.exists(log) and
                                  open(log, "rb").read().count(b"\n") >= n, 30,
                                  what=f"the helper's start for {name} "
                                       f"(requests {site.httpd.requests})")
                line = open(log, encoding="latin-1").read().splitlines()[n - 1]
                path = line.split(" ")[-1]
                base = path.split("\\")[-1]
                gui.check(path.lower().startswith("c:\\windows\\") and base.lower().startswith("kvt")
                          and base.lower().endswith(".ini"), f"{name}: the helper got {line!r}")
                written = os.path.join(windows, base)
                made.append(written)
                gui.check(open(written, "rb").read() == HOSTILE, f"{name}: {written} holds other bytes")
                gui.check(digest(browser.ini_path()) == ini_digest, f"{name}: navora.ini changed")
            gui.check(digest(win_ini) == before["win.ini"], "win.ini changed")
        finally:
            browser.kill()
            browser.stop_server()
            for path in made:
                if os.path.exists(path):
                    os.remove(path)


def register(gui):
    """Adds the scenario to gui_test.py's list; `gui` is that module."""
    def run(ctx, display):
        return scenario_save_and_helper_downloads(gui, ctx, display)
    run.__name__ = "unhandled_type_saves_and_helpers_get_safe_names"
    gui.scenario(run)
