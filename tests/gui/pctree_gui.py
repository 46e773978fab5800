#!/usr/bin/env python3
"""GUI scenarios of the PCTREE tree control on a virtual X display, driven as driver.py drives
the browser: the host program (tests/platform/pctree/pctree_host.cpp) shows two trees used as
the agent manager uses them. The host reports what it shows in its caption and in a state file
(counts, the drop place, and where each shown line is on the screen), and every screenshot goes
to build/test-artifacts/gui/. Runs in a Wine prefix of its own (build/wineprefix-x11-pctree), so
it can run beside the other GUI tests, whose scenarios stop their prefix's wineserver. Writes a
GoogleTest-style XML report for scripts/test to count."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402

CAPTION = r"^PCTREE host:"
READY_MARK = ".navora-ready-pctree-1"


def make_prefix(prefix):
    scenarios.make_prefix(prefix, READY_MARK)


class Host(driver.Browser):
    """One pctree_host process with its state file."""

    def __init__(self, ctx, display):
        self.state_file = os.path.join(ctx.scratch, "state.txt")
        super().__init__(ctx.top, ctx.build, display, ["Z:" + self.state_file.replace("/", "\\")],
                         prefix=ctx.prefix)
        self.exe = ctx.host

    def state(self):
        """{"caption": {name: int}, "source"/"target": {text: line}}; {} before the first."""
        try:
            text = open(self.state_file, encoding="latin-1").read()
        except FileNotFoundError:
            return {}
        state = {"source": {}, "target": {}, "lines": {"source": [], "target": []}}
        for line in text.splitlines():
            if line.startswith("PCTREE host:"):
                words = line[len("PCTREE host:"):].split()
                state["caption"] = {words[i]: int(words[i + 1]) for i in range(0, len(words), 2)}
            elif line.startswith("target_sel "):
                state["target_sel"] = int(line.split()[1])
            elif line.startswith("height "):
                state["height"] = int(line.split()[1])
            elif line.startswith("colours "):
                state["colours"] = [tuple(int(v) for v in c.split(","))
                                    for c in line.split()[1:]]
            elif line.startswith("line "):
                _, tree, place, level, x, button, y, grayed, label = line.split(" ", 8)
                entry = {"place": int(place), "level": int(level), "x": int(x),
                         "button": int(button), "y": int(y), "grayed": grayed == "1",
                         "text": label}
                state[tree][label] = entry
                state["lines"][tree].append(label)
        return state

    def wait_state(self, what, predicate, timeout=20):
        """The state once the predicate holds for it."""
        def ready():
            s = self.state()
            return s if s and "caption" in s and predicate(s) else None
        try:
            return driver.wait_until(ready, timeout, step=0.2, what=what)
        except driver.Timeout:
            raise driver.Timeout(f"timed out waiting for {what}; state now {self.state()}")

    def wait_counts(self, what, **counts):
        return self.wait_state(what, lambda s: all(s["caption"].get(k) == v
                                                   for k, v in counts.items()))

    def line(self, tree, text):
        entry = self.state()[tree].get(text)
        if entry is None:
            raise AssertionError(f"no shown line {text!r} in the {tree} tree: "
                                 f"{self.state()['lines'][tree]}")
        return entry

    def move(self, x, y):
        self.xdotool("mousemove", "--sync", x, y, check=True)
        time.sleep(0.15)

    def click_line(self, tree, text, keys=(), on_button=False):
        entry = self.line(tree, text)
        self.move(entry["button"] if on_button else entry["x"], entry["y"])
        for key in keys:
            self.xdotool("keydown", key, check=True)
        self.xdotool("click", 1, check=True)
        for key in keys:
            self.xdotool("keyup", key, check=True)
        time.sleep(0.3)


class Context(scenarios.Context):
    def __init__(self, args):
        super().__init__(args, "gui", "wineprefix-x11-pctree")
        self.host = args.host
        self.scratch = None

    def shot(self, host, window, name):
        time.sleep(0.4)
        return host.screenshot(window, self.artifact(name))


check = scenarios.check


def count_colour(path, colour, box=None):
    """Pixels of one colour in the screenshot (or in its box: left, top, right, bottom)."""
    width, height, rows = driver.pixels(path)
    left, top, right, bottom = box or (0, 0, width, height)
    return sum(row[left:right].count(colour) for row in rows[top:bottom])


def start(ctx, display):
    host = Host(ctx, display)
    host.start_server()
    host.start()
    window = host.wait_window(CAPTION, timeout=90)
    host.wait_state("the host's first state", lambda s: s["lines"]["source"])
    return host, window


def window_origin(host, window):
    """The screen position of the X window (screenshots are of the window alone)."""
    out = host.xdotool("getwindowgeometry", "--shell", window)
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"])


def tree_of_pictures_selection_drag_and_delete(ctx, display):
    host, window = start(ctx, display)
    try:
        s = host.state()
        check(s["lines"]["source"] == ["my resources", "System (C:)", "agents", "docs", "drafts",
                                       "letters", "temp", "windows", "Data (D:)", "Net (N:)"],
              f"the resource lines {s['lines']['source']}")
        check(s["lines"]["target"] == ["agent access", "Read only [r]", "C:\\windows\\",
                                       "Write only [w]", "Read and write [rw]"],
              f"the class lines {s['lines']['target']}")
        check(s["source"]["windows"]["grayed"], "the granted folder is not grey")
        start_shot = ctx.shot(host, window, "pctree-start")
        # The pictures are drawn: the drive's green light and the folders' yellow.
        check(count_colour(start_shot, (0, 200, 0)) > 0, "no fixed-drive picture")
        check(count_colour(start_shot, (230, 190, 40)) > 200, "no folder pictures")

        # The plus box of a closed folder opens it; a drive's first opening reads its folders.
        host.click_line("source", "temp", on_button=True)
        host.wait_state("temp opened", lambda s: "cache" in s["source"])
        host.click_line("source", "Data (D:)", on_button=True)
        host.wait_state("the D: folders", lambda s: "photos" in s["source"])
        # ... and the minus box of an open one closes it again.
        host.click_line("source", "docs", on_button=True)
        host.wait_state("docs closed", lambda s: "drafts" not in s["source"])
        host.click_line("source", "docs", on_button=True)
        host.wait_state("docs open", lambda s: "drafts" in s["source"])
        ctx.shot(host, window, "pctree-opened")

        # Several nodes selected with Ctrl, the granted one among them.
        host.click_line("source", "agents")
        host.wait_counts("one selected", sel=1)
        for text in ("drafts", "cache", "windows"):
            host.click_line("source", text, keys=("ctrl",))
        host.wait_counts("four selected", sel=4)
        selected_shot = ctx.shot(host, window, "pctree-selected")
        highlight, text_colour, grey = host.state()["colours"]
        # Four text boxes are marked, each at least the height of a line and a word wide.
        h = host.state()["height"]
        check(count_colour(selected_shot, highlight) > 4 * h * 25, "no selection highlight")

        # A drag of the selection onto the read-write class: pressed on a selected node, moved
        # past the drag distance, held over the class (the drop highlight), released.
        drafts = host.line("source", "drafts")
        target = host.line("target", "Read and write [rw]")
        host.move(drafts["x"], drafts["y"])
        host.xdotool("mousedown", 1, check=True)
        for step in range(1, 9):
            host.move(drafts["x"] + (target["x"] - drafts["x"]) * step // 8,
                      drafts["y"] + (target["y"] - drafts["y"]) * step // 8)
        s = host.wait_counts("the drop place on the class", drags=1,
                             drop=target["place"], sel=4)
        drag_shot = ctx.shot(host, window, "pctree-drag")
        # The frame: a band of the text colour along the class line's top edge, from its
        # picture over its text.
        left, top = window_origin(host, window)
        line_top = target["y"] - h // 2
        band = (target["x"] - left - 38, line_top - top - 1, target["x"] - left + 40,
                line_top - top + 3)
        check(count_colour(drag_shot, text_colour, band) >= 100, "no drop frame on the class")
        host.xdotool("mouseup", 1, check=True)
        # Three were granted (the grey one is skipped) and greyed; the drop frame went.
        s = host.wait_counts("the drop", granted=4, gray=4, drop=-1)
        for text in ("C:\\agents\\", "C:\\docs\\drafts\\", "C:\\temp\\cache\\"):
            check(text in s["target"], f"{text} not granted: {s['lines']['target']}")
        check(s["lines"]["target"].index("C:\\agents\\")
              > s["lines"]["target"].index("Read and write [rw]"), "granted into another class")
        for text in ("agents", "drafts", "cache", "windows"):
            check(s["source"][text]["grayed"], f"{text} is not grey after the drop")
        ctx.shot(host, window, "pctree-dropped")

        # Delete of a granted node un-greys its resource; a class refuses (only a beep).
        host.click_line("target", "C:\\docs\\drafts\\")
        host.wait_state("the granted node selected", lambda s: s.get("target_sel") == 1)
        host.xdotool("windowfocus", "--sync", window)
        host.key("Delete")
        s = host.wait_counts("the delete", deleted=1, granted=3, gray=3)
        check(not s["source"]["drafts"]["grayed"], "drafts is still grey")
        check("C:\\docs\\drafts\\" not in s["target"], "the deleted node is still shown")
        host.click_line("target", "Write only [w]")
        host.key("Delete")
        time.sleep(0.5)
        check(host.state()["caption"]["granted"] == 3, "a class was deleted")
        ctx.shot(host, window, "pctree-deleted")

        # Held still on a node, the drag starts after the time-out; Escape cancels it.
        letters = host.line("source", "letters")
        host.move(letters["x"], letters["y"])
        host.xdotool("mousedown", 1, check=True)
        host.wait_counts("a drag by time", drags=2, sel=1)
        host.key("Escape")
        host.xdotool("mouseup", 1, check=True)
        s = host.wait_counts("the cancelled drag", drop=-1, granted=3)
        check(not s["source"]["letters"]["grayed"], "a cancelled drag granted")
    finally:
        host.kill()
        host.stop_server()


SCENARIOS = [tree_of_pictures_selection_drag_and_delete]


def main():
    args = scenarios.parser("--host").parse_args()
    ctx = Context(args)
    missing = driver.have_tools()

    def before():
        if missing:
            raise RuntimeError("missing " + ", ".join(missing))
        make_prefix(ctx.prefix)
    with tempfile.TemporaryDirectory() as scratch:
        ctx.scratch = scratch
        results = scenarios.run(SCENARIOS, ctx, args.only, before)
    return scenarios.report(args.results, "gui_pctree", results)


if __name__ == "__main__":
    sys.exit(main())
