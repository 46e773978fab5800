#!/usr/bin/env python3
"""GUI scenarios of the class library's framework tier: its test program mfcpad.exe (a frame
with a toolbar, a status bar and an edit view; tests/platform/mfc/mfcpad) on a virtual X
display, driven like the browser's scenarios (driver.py). The program's state is read with
mfcctl.exe, printed pages with ghostscript. Screenshots go to build/test-artifacts/gui-mfc/.

The scenarios run in a Wine prefix of their own (build/wineprefix-x11-mfc, made as
scripts/make-wineprefix makes the X11 one): the browser's scenarios, which run at the same time,
stop their prefix's wineserver and every program in it."""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402

SAMPLE_LINES = [f"Line {i:03d} of the sample" for i in range(1, 91)]
SAMPLE = "".join(line + "\r\n" for line in SAMPLE_LINES).encode()
IDLE_PROMPT = "For Help, press F1"


Skip = scenarios.Skip


check = scenarios.check


def make_prefix(top):
    """The scenarios' X11 prefix, made once."""
    prefix = os.path.join(top, "build", "wineprefix-x11-mfc")
    scenarios.make_prefix(prefix, ".navora-ready-4", fonts=True)
    return prefix


class Pad(driver.Browser):
    """mfcpad.exe in the scenarios' prefix."""

    def __init__(self, ctx, display, args=()):
        super().__init__(ctx.top, ctx.build, display, list(args), prefix=ctx.prefix)
        self.exe = ctx.mfcpad
        self.ctx = ctx

    def ctl(self, *args):
        """mfcctl's answer: the bytes it wrote, as text."""
        result = subprocess.run(["wine", self.ctx.mfcctl] + list(args), env=self.env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        return result.stdout.decode("latin-1")

    def status(self):
        return self.ctl("status").rstrip("\n")

    def in_preview(self):
        return self.ctl("preview").rstrip("\n") == "preview"

    def wait_status(self, text, timeout=20):
        return driver.wait_until(lambda: self.status() == text, timeout, step=0.3,
                                 what=f"the status text {text!r} (now {self.status()!r})")

    def caption(self, window):
        return self.xdotool("getwindowname", window).strip()

    def focus(self, window):
        self.xdotool("windowactivate", "--sync", window)
        time.sleep(0.4)

    def scratch(self, name=""):
        """A file of the scenario's folder C:\\mfc-gui: (Windows path, Unix path)."""
        unix = os.path.join(self.prefix, "drive_c", "mfc-gui")
        os.makedirs(unix, exist_ok=True)
        return "C:\\mfc-gui" + ("\\" + name if name else ""), os.path.join(unix, name)

    def ini(self):
        """The program's ini file ("mfcpad.INI" in the Windows directory), or ""."""
        for name in os.listdir(self.windows_dir()):
            if name.lower() == "mfcpad.ini":
                return open(os.path.join(self.windows_dir(), name), encoding="latin-1").read()
        return ""


class Context(scenarios.Context):
    def __init__(self, args):
        super().__init__(args, "gui-mfc")
        self.mfcpad = args.mfcpad
        self.mfcctl = args.mfcctl
        self.testprinter = args.testprinter

    def shot(self, pad, window, name):
        return pad.screenshot(window, self.artifact(name))


def start(ctx, display, args=()):
    pad = Pad(ctx, display, args)
    pad.start_server()
    for name in os.listdir(pad.windows_dir()):
        if name.lower() == "mfcpad.ini":
            os.remove(os.path.join(pad.windows_dir(), name))
    pad.start()
    return pad


def finish(pad):
    pad.kill()
    pad.stop_server()


def colour_count(path, predicate):
    return sum(1 for row in driver.pixels(path)[2] for p in row if predicate(p))


def scenario_open_type_and_save(ctx, display):
    pad = start(ctx, display)
    try:
        window = pad.wait_window(r"^MfcPad - Untitled$", timeout=90)
        pad.wait_status(IDLE_PROMPT)
        ctx.shot(pad, window, "mfc-frame-untitled")
        win_path, unix_path = pad.scratch("sample.txt")
        with open(unix_path, "wb") as f:
            f.write(SAMPLE)
        # File > Open: the Windows 3.1 dialog; the file's full path into its name field.
        pad.focus(window)
        pad.key("alt+f")
        time.sleep(0.8)
        menu_prompt = pad.status()
        geometry = dict(line.split("=") for line in
                        pad.xdotool("getwindowgeometry", "--shell", window).split() if "=" in line)
        x, y = int(geometry["X"]), int(geometry["Y"])
        w, h = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        pad.grab((x, y, x + w, y + h), os.path.join(ctx.artifacts,
                                                    f"mfc-file-menu-{driver.timestamp()}.png"))
        pad.key("o")
        dialog = pad.wait_window(r"^Open$", timeout=30)
        time.sleep(0.5)
        pad.type(win_path)
        ctx.shot(pad, dialog, "mfc-open-dialog")
        pad.key("Return")
        pad.wait_window(r"^MfcPad - sample.txt$", timeout=30)
        check(pad.ctl("text").encode("latin-1") == SAMPLE, "the view does not hold the file")
        # Typing goes in at the caret, at the start; the toolbar's Cut is greyed without a
        # selection.
        pad.focus(window)
        pad.type("Hello ")
        driver.wait_until(lambda: pad.ctl("text").startswith("Hello Line 001"), 10,
                          what="the typed text")
        shot = ctx.shot(pad, window, "mfc-typed")
        pad.key("ctrl+s")
        driver.wait_until(lambda: open(unix_path, "rb").read() == b"Hello " + SAMPLE, 20,
                          what="the saved bytes")
        check(not os.path.exists(unix_path + ".new"), "the temporary file stayed")
        # The open menu's first item is highlighted: its prompt is shown.
        check(menu_prompt == "Makes a new document", f"the File menu's prompt is {menu_prompt!r}")
        # Exit writes the recent-file list.
        pad.key("alt+F4")
        code = pad.wait_exit(30)
        check(code == 0, f"mfcpad ended with {code}")
        check("File1=" + win_path in pad.ini(), f"mfcpad.ini holds {pad.ini()!r}")
        check(colour_count(shot, lambda p: p == (0, 0, 0)) > 100, "no text drawn in the view")
    finally:
        finish(pad)


def install_printer(ctx, pad, hold=False):
    """The prefix's default printer: Wine's PostScript driver into job.ps, read by ghostscript
    into job.txt; job.done follows each job. With hold the port keeps the job (and so the
    program in its print loop) until the file "release" exists, at most 30 s."""
    if not shutil.which("gs"):
        raise Skip("ghostscript is not installed")
    _, unix_dir = pad.scratch()
    job, text, done, release = (os.path.join(unix_dir, n)
                                for n in ("job.ps", "job.txt", "job.done", "release"))
    for path in (job, text, done, release):
        if os.path.exists(path):
            os.remove(path)
    wait = (f"i=0; while [ ! -e {release} ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done; "
            if hold else "")
    port = (f"|cat > {job}; {wait}gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite "
            f"-sOutputFile={text} {job}; touch {done}")
    result = subprocess.run(["wine", ctx.testprinter, "install", port], env=pad.env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    check(result.returncode == 0, f"no test printer: {result.stderr}")
    return job, text, done, release


def open_sample(ctx, display):
    pad = Pad(ctx, display)
    win_path, unix_path = pad.scratch("sample.txt")
    with open(unix_path, "wb") as f:
        f.write(SAMPLE)
    pad = start(ctx, display, [win_path])
    window = pad.wait_window(r"^MfcPad - sample.txt$", timeout=90)
    pad.wait_status(IDLE_PROMPT)
    return pad, window


def scenario_print_to_postscript(ctx, display):
    pad, window = open_sample(ctx, display)
    try:
        job, text, done, release = install_printer(ctx, pad, hold=True)
        pad.focus(window)
        pad.key("ctrl+p")
        dialog = pad.wait_window(r"^Print$", timeout=30)
        time.sleep(0.5)
        ctx.shot(pad, dialog, "mfc-print-dialog")
        pad.xdotool("windowactivate", "--sync", dialog)
        pad.key("Return")
        # The printing dialog stays while the port holds the job.
        printing = pad.wait_window(r"^Printing$", timeout=30)
        time.sleep(1.0)
        ctx.shot(pad, printing, "mfc-printing-dialog")
        open(release, "w").close()
        driver.wait_until(lambda: os.path.exists(done), 60, what="the printed job")
        driver.wait_until(lambda: not pad.windows(r"^Printing$"), 20,
                          what="the printing dialog gone")
        ps = open(job, encoding="latin-1").read()
        pages = ps.count("%%Page:")
        check(pages == 2, f"{pages} pages printed for {len(SAMPLE_LINES)} lines")
        printed = open(text, encoding="utf-8", errors="replace").read().replace("\u00a0", " ")
        for line in (SAMPLE_LINES[0], SAMPLE_LINES[45], SAMPLE_LINES[-1]):
            check(line in printed, f"{line!r} is not on the pages: {printed[:300]!r}")
        pad.wait_status(IDLE_PROMPT)
        ctx.shot(pad, window, "mfc-after-print")
    finally:
        subprocess.run(["wine", ctx.testprinter, "remove"], env=pad.env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        finish(pad)


def scenario_print_preview(ctx, display):
    pad, window = open_sample(ctx, display)
    try:
        install_printer(ctx, pad)
        pad.focus(window)
        pad.key("alt+f")
        time.sleep(0.5)
        pad.key("v")
        driver.wait_until(pad.in_preview, 30, what="print preview")
        pad.wait_status("Page 1")
        time.sleep(1.0)
        first = ctx.shot(pad, window, "mfc-preview-page1")
        # The page: white paper with text on the work space's grey.
        white = colour_count(first, lambda p: p == (255, 255, 255))
        ink = colour_count(first, lambda p: max(p) < 100)
        check(white > 40000, f"{white} white pixels: no page shown")
        check(ink > 300, f"{ink} dark pixels: no text on the page")
        # Next Page, then Two Page shows both.
        pad.focus(window)
        pad.key("alt+n")
        pad.wait_status("Page 2")
        pad.key("alt+v")
        pad.wait_status("Page 1")
        pad.key("alt+t")
        pad.wait_status("Pages 1-2")
        time.sleep(1.0)
        ctx.shot(pad, window, "mfc-preview-two-pages")
        pad.key("Escape")
        driver.wait_until(lambda: not pad.in_preview(), 20, what="the view back")
        pad.wait_status(IDLE_PROMPT)
        time.sleep(0.5)
        ctx.shot(pad, window, "mfc-after-preview")
        check(pad.ctl("text").startswith(SAMPLE_LINES[0]), "the view lost its text")
    finally:
        subprocess.run(["wine", ctx.testprinter, "remove"], env=pad.env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        finish(pad)


SCENARIOS = [
    (scenario_open_type_and_save, "mfc_open_from_the_file_menu_type_and_save"),
    (scenario_print_to_postscript, "mfc_print_reaches_the_postscript_printer"),
    (scenario_print_preview, "mfc_print_preview_shows_the_pages"),
]


def main():
    return scenarios.main(SCENARIOS, "gui_mfc", Context, ["--mfcpad", "--mfcctl", "--testprinter"],
                          lambda ctx: setattr(ctx, "prefix", make_prefix(ctx.top)))


if __name__ == "__main__":
    sys.exit(main())
