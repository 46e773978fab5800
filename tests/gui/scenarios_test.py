#!/usr/bin/env python3
"""The GUI scripts' shared runner without a display: the outcome lines, the JUnit file and exit
code scripts/test reads, the check before each scenario, and the copy of the shared prefix.
Writes a GoogleTest-style XML report of its own (by hand, so that a fault of the runner's
writer cannot hide here)."""
import argparse
import contextlib
import io
import os
import sys
import tempfile
import traceback
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenarios  # noqa: E402

CASES = []
check = scenarios.check


def case(function):
    CASES.append(function)
    return function


def quiet_run(items, **kw):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        results = scenarios.run(items, ctx="ctx", display="display", **kw)
    return results, out.getvalue()


@case
def outcomes_lines_results_file_and_exit_code(tmp):
    seen = []

    def passes(ctx, display):
        seen.append((ctx, display))

    def fails(ctx, display):
        raise AssertionError("the box is empty\nsecond line")

    def skips(ctx, display):
        raise scenarios.Skip("no printer")

    def crashes(ctx, display):
        raise KeyError("x")

    results, out = quiet_run([passes, fails, (skips, "named_skip"), crashes])
    check(seen == [("ctx", "display")], f"the scenario got {seen}")
    check([r[:2] for r in results] == [("passes", "passed"), ("fails", "failed"),
                                         ("named_skip", "skipped"), ("crashes", "failed")],
          f"outcomes {results}")
    lines = [line for line in out.splitlines() if line.startswith("[")]
    for line, start in zip(lines, ["[passed ] passes (", "[failed ] fails (",
                                   "[skipped] named_skip (", "[failed ] crashes ("]):
        check(line.startswith(start) and line.endswith(" s)"), f"the line {line!r}")
    check(len(lines) == 4, f"printed {out!r}")
    check("Traceback" in out and "no printer" in out, "the details are not printed")

    path = os.path.join(tmp, "r.xml")
    check(scenarios.report(path, "gui_x", results, classname="gui") == 1,
          "a failure did not give exit code 1")
    suite = ET.parse(path).getroot().find("testsuite")
    check(suite.get("name") == "gui_x" and suite.get("tests") == "4", f"suite {suite.attrib}")
    cases = {c.get("name"): c for c in suite.iter("testcase")}
    check(all(c.get("classname") == "gui" for c in cases.values()), "the class name")
    check(cases["fails"].find("failure").get("message") == "the box is empty",
          "the failure message is not the first line")
    check(cases["named_skip"].get("result") == "skipped"
          and cases["named_skip"].find("skipped").get("message") == "no printer", "the skip")
    check(cases["passes"].find("failure") is None and cases["passes"].find("skipped") is None,
          "the pass")
    # Passed and skipped alone succeed; without a path nothing is written.
    check(scenarios.report(None, "gui_x", [r for r in results if r[1] != "failed"]) == 0,
          "no failure gave a non-zero exit code")
    scenarios.report(path + "2", "gui_y", results[:1])
    check(ET.parse(path + "2").getroot().find("testsuite/testcase").get("classname") == "gui_y",
          "the class name does not default to the suite's")


@case
def only_and_the_check_before_each_scenario(tmp):
    ran = []

    def alpha_one(ctx, display):
        ran.append("alpha_one")

    def beta(ctx, display):
        ran.append("beta")

    results, _ = quiet_run([alpha_one, beta], only="alpha")
    check(ran == ["alpha_one"] and len(results) == 1, f"--only ran {ran}")

    made = []
    table = [  # (missing, what make does, outcome, detail contains)
        (["xdotool", "import"], None, "skipped", "missing xdotool, import"),
        ([], lambda: "no wineboot", "failed", "the X11 prefix could not be made: no wineboot"),
        ([], lambda: "", "failed", "the X11 prefix could not be made"),
        ([], lambda: 1 / 0, "failed", "the X11 prefix could not be made: division by zero"),
        ([], lambda: made.append(1), "passed", ""),
    ]
    for missing, make, outcome, detail in table:
        ran.clear()
        before = scenarios.gate(missing, make or (lambda: made.append("made")))
        results, _ = quiet_run([beta, beta], before=before)
        check([r[1] for r in results] == [outcome] * 2, f"{missing} {detail}: {results}")
        check(detail in results[0][2], f"the detail {results[0][2]!r}")
        check(ran == (["beta"] * 2 if outcome == "passed" else []), f"ran {ran}")
    check(made == [1], f"make ran {made}: once, and not while tools were missing")




def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results")
    args = parser.parse_args()
    suite = ET.Element("testsuite", name="gui_scenarios_runner", tests=str(len(CASES)))
    failed = 0
    for function in CASES:
        element = ET.SubElement(suite, "testcase", name=function.__name__,
                                classname="gui_scenarios_runner")
        try:
            with tempfile.TemporaryDirectory() as tmp:
                function(tmp)
            print(f"[passed ] {function.__name__}")
        except Exception as e:
            failed += 1
            print(f"[failed ] {function.__name__}\n{traceback.format_exc()}")
            ET.SubElement(element, "failure", message=str(e).splitlines()[0] if str(e) else "")
    if args.results:
        root = ET.Element("testsuites")
        root.append(suite)
        ET.ElementTree(root).write(args.results)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
