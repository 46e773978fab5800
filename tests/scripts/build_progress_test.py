#!/usr/bin/env python3
"""scripts/build-progress, fed a build's output the way scripts/test feeds it: the progress
shows while the build still runs, the log keeps every line. Writes a GoogleTest-style XML
report for scripts/test to count."""
import argparse
import os
import select
import subprocess
import sys
import tempfile
import time
import traceback
import xml.etree.ElementTree as ET

CASES = []


def case(function):
    CASES.append(function)
    return function


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def start(top, log):
    return subprocess.Popen([os.path.join(top, "scripts", "build-progress"), "build", log],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE)


def read_line(process, timeout=10):
    """The next line the filter prints, waiting at most `timeout` seconds; None when none came."""
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    return process.stdout.readline().decode() if ready else None


@case
def progress_shows_while_the_build_runs_and_the_log_keeps_everything(top, tmp):
    log = os.path.join(tmp, "build.log")
    process = start(top, log)
    try:
        sent = []

        def send(text):
            sent.append(text)
            process.stdin.write(text.encode())
            process.stdin.flush()

        send("[1/40] Building CXX object a.obj\n")
        # The build goes on; its first step must already be on the screen.
        check(read_line(process) == "build: 1/40 steps (2%)\n", "no progress while it runs")
        for done in range(2, 41):
            send(f"[{done}/40] Building CXX object step{done}.obj\n")
            if done == 20:
                send("warning: a line that is not a step\n")
        process.stdin.close()
        shown = process.stdout.read().decode().splitlines()
        check(process.wait(10) == 0, "the filter failed")
    finally:
        if process.poll() is None:
            process.kill()
    # Once per tenth of the build, the last step included.
    expected = [f"build: {d}/40 steps ({100 * d // 40}%)" for d in (4, 8, 12, 16, 20, 24, 28,
                                                                     32, 36, 40)]
    check(shown == expected, f"shown {shown}")
    with open(log) as f:
        check(f.read() == "".join(sent), "the log differs from the build's output")


@case
def a_build_with_nothing_to_do_says_so(top, tmp):
    log = os.path.join(tmp, "build.log")
    result = subprocess.run([os.path.join(top, "scripts", "build-progress"), "build", log],
                            input=b"ninja: no work to do.\n", capture_output=True, timeout=30)
    check(result.returncode == 0, f"exit code {result.returncode}")
    check(result.stdout.decode() == "build: nothing to rebuild\n", f"shown {result.stdout!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--top", required=True)
    parser.add_argument("--results")
    args = parser.parse_args()
    results = []
    for function in CASES:
        started = time.monotonic()
        with tempfile.TemporaryDirectory() as tmp:
            try:
                function(args.top, tmp)
                outcome, detail = "passed", ""
            except Exception as e:
                outcome, detail = "failed", f"{e}\n{traceback.format_exc()}"
        elapsed = time.monotonic() - started
        print(f"[{outcome:^7}] {function.__name__} ({elapsed:.1f} s)")
        if detail:
            print(detail)
        results.append((function.__name__, outcome, detail, elapsed))
    if args.results:
        suites = ET.Element("testsuites")
        suite = ET.SubElement(suites, "testsuite", name="scripts_tests", tests=str(len(results)))
        for name, outcome, detail, elapsed in results:
            element = ET.SubElement(suite, "testcase", name=name, classname="scripts",
                                    time=f"{elapsed:.2f}")
            if outcome == "failed":
                ET.SubElement(element, "failure", message=detail.splitlines()[0])
        ET.ElementTree(suites).write(args.results)
    return 1 if any(r[1] == "failed" for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
