"""What every GUI scenario script shares: its command line, the run of its scenarios with their
"[passed ]" lines, the JUnit file ctest and scripts/test read, and the Wine prefix it runs in.
A script's main() is usually main(SCENARIOS, suite name, Context, its options, its prefix maker);
one with more to set up calls parser(), gate(), run() and report() itself.
"""
import argparse
import os
import subprocess
import time
import traceback
import xml.etree.ElementTree as ET

import driver


class Skip(Exception):
    """Raised by a scenario that cannot run here; it is reported as skipped, not failed."""


def registrar(items):
    """A decorator that adds a scenario function to the list and returns it unchanged."""
    def scenario(function):
        items.append(function)
        return function
    return scenario


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def parser(*programs):
    """--top, --build, --results, --only and the given required options."""
    result = argparse.ArgumentParser()
    result.add_argument("--top", required=True)
    result.add_argument("--build", required=True)
    for option in programs:
        result.add_argument(option, required=True)
    result.add_argument("--results")
    result.add_argument("--only", help="run the scenarios whose name contains this text")
    return result


class Context:
    """The options every script's context holds, its screenshot folder and its prefix."""

    def __init__(self, args, artifacts, prefix=None):
        self.top = args.top
        self.build = args.build
        self.prefix = os.path.join(args.top, "build", prefix) if prefix else None
        self.artifacts = os.path.join(args.top, "build", "test-artifacts", artifacts)
        os.makedirs(self.artifacts, exist_ok=True)

    def artifact(self, name):
        """A new screenshot's path: the name and the time, in the screenshot folder."""
        return os.path.join(self.artifacts, f"{name}-{driver.timestamp()}.png")


def gate(missing, make=None):
    """The check run before each scenario: skipped when tools are missing, failed when the
    prefix could not be made. make() is tried once, only when no tool is missing; it returns
    None, or an error text, or raises."""
    error = None
    if not missing and make is not None:
        try:
            error = make()
        except Exception as e:  # reported by every scenario
            error = str(e)

    def before():
        if missing:
            raise Skip("missing " + ", ".join(missing))
        if error is not None:
            raise AssertionError("the X11 prefix could not be made: " + error)
    return before


def run(items, ctx, only=None, before=None, display=None):
    """Runs each scenario (a function, or a (function, name) pair) as function(ctx, display),
    whose name contains `only` when given, after before() when given; a failure is reported and
    the next one still runs. [(name, outcome, detail, seconds)]."""
    if display is None:
        with driver.Display() as display:
            return run(items, ctx, only, before, display)
    results = []
    for item in items:
        function, name = item if isinstance(item, tuple) else (item, item.__name__)
        if only and only not in name:
            continue
        started = time.monotonic()
        try:
            if before:
                before()
            function(ctx, display)
            outcome, detail = "passed", ""
        except Skip as e:
            outcome, detail = "skipped", str(e)
        except Exception as e:  # every failure is reported, the next scenario still runs
            outcome, detail = "failed", f"{e}\n{traceback.format_exc()}"
        elapsed = time.monotonic() - started
        print(f"[{outcome:^7}] {name} ({elapsed:.1f} s)")
        if detail:
            print(detail)
        results.append((name, outcome, detail, elapsed))
    return results


def write_results(path, suite, results, classname=None):
    """The results as a JUnit file of one test suite."""
    suites = ET.Element("testsuites")
    element = ET.SubElement(suites, "testsuite", name=suite, tests=str(len(results)))
    for name, outcome, detail, elapsed in results:
        case = ET.SubElement(element, "testcase", name=name, classname=classname or suite,
                             time=f"{elapsed:.2f}")
        if outcome == "failed":
            ET.SubElement(case, "failure", message=detail.splitlines()[0] if detail else "")
        elif outcome == "skipped":
            case.set("result", "skipped")
            ET.SubElement(case, "skipped", message=detail)
    ET.ElementTree(suites).write(path)


def report(path, suite, results, classname=None):
    """Writes the results when a path is given; the script's exit code."""
    if path:
        write_results(path, suite, results, classname)
    return 1 if any(outcome == "failed" for _, outcome, _, _ in results) else 0


def main(items, suite, context, options=(), prefix=None, classname=None):
    """Parses the command line, makes the context and, unless a tool is missing, the prefix
    (prefix(ctx): None or an error text), runs the scenarios and writes their results; the
    exit code."""
    args = parser(*options).parse_args()
    ctx = context(args)
    before = gate(driver.have_tools(), prefix and (lambda: prefix(ctx)))
    return report(args.results, suite, run(items, ctx, args.only, before), classname)


def wine_env(prefix, display=""):
    return dict(os.environ, WINEPREFIX=prefix, WINEARCH="win32", WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)


def make_prefix(prefix, marker, fonts=False):
    """A 32-bit X11 prefix of its own, made once (without a display, so that nothing shows);
    `marker` names the file that says it is ready. With `fonts` the usual faces map to the
    Liberation fonts, so that text measures alike on every machine."""
    ready = os.path.join(prefix, marker)
    if os.path.exists(ready):
        return
    env = wine_env(prefix)
    subprocess.run(["rm", "-rf", prefix], check=True)

    def wine(*args):
        subprocess.run(list(args), env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
    wine("wineboot", "--init")
    wine("wineserver", "-w")
    if fonts:
        for face, real in (("Courier New", "Liberation Mono"),
                           ("Times New Roman", "Liberation Serif"),
                           ("Arial", "Liberation Sans")):
            wine("wine", "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", face,
                 "/d", real, "/f")
    # A crashing program ends at once instead of waiting for a debugger.
    wine("wine", "reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug",
         "/v", "Debugger", "/d", "no-debugger.exe %ld %ld", "/f")
    wine("wineserver", "-w")
    wine("wineserver", "-k")
    open(ready, "w").close()


def shared_prefix(top):
    """Makes the shared X11 prefix (scripts/make-wineprefix x11) when it is not ready; None,
    or the error text."""
    make = subprocess.run([os.path.join(top, "scripts", "make-wineprefix"), "x11"],
                          capture_output=True, text=True, timeout=240)
    return make.stderr if make.returncode != 0 else None
