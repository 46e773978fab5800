#!/usr/bin/env python3
"""GUI scenarios of navora.exe on a virtual X display (see driver.py). Each scenario is a
function taking a Context; add one with @scenario. Screenshots are kept under
build/test-artifacts/gui/. Writes a GoogleTest-style XML report for scripts/test to count."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time
import traceback
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402

SCENARIOS = []


def scenario(function):
    SCENARIOS.append(function)
    return function


class Skip(Exception):
    pass


class Context:
    def __init__(self, args):
        self.top = args.top
        self.build = args.build
        self.navctl = args.navctl
        self.artifacts = os.path.join(args.top, "build", "test-artifacts", "gui")
        os.makedirs(self.artifacts, exist_ok=True)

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
        return browser.screenshot(window, os.path.join(self.artifacts,
                                                       f"{name}-{driver.timestamp()}.png"))

    def ctl(self, browser, *args):
        return browser.navctl(*args, navctl=self.navctl)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def start_and_wait(ctx, display, extra=(), ini_text=None, title=driver.START_PAGE_TITLE):
    browser = ctx.browser(display)
    browser.start_server()
    ctx.fresh_prefix_files(browser, ini_text)
    browser.start(extra)
    window = browser.wait_window(title, timeout=120)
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


@scenario
def run_without_a_display_takes_a_screenshot(ctx, display):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    result = subprocess.run([os.path.join(ctx.top, "scripts", "run")], env=env,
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--top", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--navctl", required=True)
    parser.add_argument("--results")
    parser.add_argument("--only", help="run the scenarios whose name contains this text")
    args = parser.parse_args()
    ctx = Context(args)
    missing = driver.have_tools()
    make = subprocess.run([os.path.join(args.top, "scripts", "make-wineprefix"), "x11"],
                          capture_output=True, text=True, timeout=240)
    results = []
    with driver.Display() as display:
        for function in SCENARIOS:
            if args.only and args.only not in function.__name__:
                continue
            started = time.monotonic()
            try:
                if missing:
                    raise Skip("missing " + ", ".join(missing))
                if make.returncode != 0:
                    raise AssertionError("the X11 prefix could not be made: " + make.stderr)
                function(ctx, display)
                outcome, detail = "passed", ""
            except Skip as e:
                outcome, detail = "skipped", str(e)
            except Exception as e:  # every failure is reported, the next scenario still runs
                outcome, detail = "failed", f"{e}\n{traceback.format_exc()}"
            elapsed = time.monotonic() - started
            print(f"[{outcome:^7}] {function.__name__} ({elapsed:.1f} s)")
            if detail:
                print(detail)
            results.append((function.__name__, outcome, detail, elapsed))
    if args.results:
        suites = ET.Element("testsuites")
        suite = ET.SubElement(suites, "testsuite", name="gui_tests", tests=str(len(results)))
        for name, outcome, detail, elapsed in results:
            case = ET.SubElement(suite, "testcase", name=name, classname="gui",
                                 time=f"{elapsed:.2f}")
            if outcome == "failed":
                ET.SubElement(case, "failure", message=detail.splitlines()[0] if detail else "")
            elif outcome == "skipped":
                case.set("result", "skipped")
                ET.SubElement(case, "skipped", message=detail)
        ET.ElementTree(suites).write(args.results)
    return 1 if any(r[1] == "failed" for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
