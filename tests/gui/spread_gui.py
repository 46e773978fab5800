#!/usr/bin/env python3
"""GUI scenarios of the spreadsheet grid: the spreadhost test program
(tests/platform/spread/spreadhost.cpp) on a virtual X display, driven with xdotool, in a Wine
X11 prefix of its own (so that other scenarios' wineservers are never shared). The host writes
its state (where the cells are, the active cell, the selection, the rows) to a file that the
scenarios read. Screenshots go to build/test-artifacts/gui/. Writes a GoogleTest-style XML
report for scripts/test to count."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402

SCENARIOS = []
HOST_TITLE = r"^Spread host$"


scenario = scenarios.registrar(SCENARIOS)


check = scenarios.check


def make_prefix(prefix):
    scenarios.make_prefix(prefix, ".navora-spread-ready-1")


class Context(scenarios.Context):
    def __init__(self, args):
        super().__init__(args, "gui", "wineprefix-x11-spread")
        self.host = args.host


class Host(driver.Browser):
    """One spreadhost process in the scenarios' prefix."""

    STATE = r"C:\spreadgui\state.txt"

    def __init__(self, ctx, display):
        super().__init__(ctx.top, ctx.build, display, [self.STATE], prefix=ctx.prefix)
        self.exe = ctx.host
        self.ctx = ctx
        self.state_path = os.path.join(ctx.prefix, "drive_c", "spreadgui", "state.txt")
        os.makedirs(os.path.dirname(self.state_path), exist_ok=True)
        for name in (self.state_path, self.state_path + ".new"):
            if os.path.exists(name):
                os.remove(name)

    def state(self):
        """{key: [words]} and the data rows (lists of cells) of the host's last state."""
        try:
            text = open(self.state_path, encoding="latin-1").read()
        except FileNotFoundError:
            return None
        head, _, rows = text.partition("rows\n")
        values = {}
        for line in head.splitlines():
            words = line.split(" ")
            values[words[0]] = words[1:]
        values["rows"] = [line.split("\t") for line in rows.splitlines()]
        return values

    def wait_state(self, predicate, what, timeout=20):
        def ready():
            s = self.state()
            return s if s and predicate(s) else None
        try:
            return driver.wait_until(ready, timeout, step=0.2, what=what)
        except driver.Timeout:
            raise AssertionError(f"timed out waiting for {what}; the host's state: {self.state()}")

    # Screen points of cells, by the geometry the host reports.
    def cell_box(self, s, col, row):
        colx = [int(v) for v in s["colx"]]
        left, right = colx[col], colx[col + 1]
        rowh = int(s["rowh"][0])
        top = row * rowh
        return left, top, right, top + rowh

    def screen_point(self, s, col, row):
        left, top, right, bottom = self.cell_box(s, col, row)
        ox, oy = (int(v) for v in s["origin"])
        return ox + (left + right) // 2, oy + (top + bottom) // 2

    def grab_grid(self, s, name):
        """The grid's window with its scroll bars; it has no border, so the picture's points
        are the grid's client points."""
        rect = tuple(int(v) for v in s["window"])
        check(list(rect[:2]) == [int(v) for v in s["origin"]], f"the grid has a border: {s}")
        return self.grab(rect, self.ctx.artifact(name))

    def drag(self, start, end):
        self.xdotool("mousemove", "--sync", *start, check=True)
        time.sleep(0.2)
        self.xdotool("mousedown", 1, check=True)
        time.sleep(0.2)
        self.xdotool("mousemove", "--sync", *end, check=True)
        time.sleep(0.2)
        self.xdotool("mouseup", 1, check=True)


def colour(s, index):
    return tuple(int(v) for v in s[f"colour{index}"])


COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_BTNFACE = 5, 13, 15


def background_at(image_rows, box):
    """The colour of a cell's background: a pixel right of its text, inside its grid lines."""
    left, top, right, bottom = box
    return image_rows[(top + bottom) // 2][right - 4]


def dark_pixels(image_rows, box):
    left, top, right, bottom = box
    return sum(1 for y in range(top + 1, bottom - 1) for x in range(left + 1, right - 1)
               if sum(image_rows[y][x]) < 200)


def start_host(ctx, display):
    host = Host(ctx, display)
    host.start_server()
    try:
        host.start()
        window = host.wait_window(HOST_TITLE, timeout=90)
        host.xdotool("windowfocus", "--sync", window)
        state = host.wait_state(lambda s: len(s["rows"]) == 9, "the host's filled grid")
    except Exception:
        host.kill()
        host.stop_server()
        raise
    return host, window, state


def data_column(s, col):
    return [row[col - 1] for row in s["rows"]]


@scenario
def spread_headers_and_a_dragged_block(ctx, display):
    host, window, s = start_host(ctx, display)
    try:
        shot = host.grab_grid(s, "spread-headers")
        _, _, image = driver.pixels(shot)
        for col, text in ((1, "Name"), (2, "Kind"), (3, "Size")):
            box = host.cell_box(s, col, 0)
            check(background_at(image, box) == colour(s, COLOR_BTNFACE),
                  f"the {text} header is not drawn as a header")
            check(dark_pixels(image, box) > 10, f"the {text} header shows no text")
        check(background_at(image, host.cell_box(s, 2, 3)) == colour(s, COLOR_WINDOW),
              "a data cell is not drawn on the window colour")
        check(dark_pixels(image, host.cell_box(s, 0, 3)) > 3, "row 3 shows no row number")
        # A drag from (1, 2) to (2, 4) selects that block and leaves (1, 2) active.
        host.drag(host.screen_point(s, 1, 2), host.screen_point(s, 2, 4))
        s = host.wait_state(lambda s: s["block"] == ["1", "2", "2", "4"], "the dragged block")
        check(s["active"] == ["1", "2"], f"the active cell is {s['active']}")
        shot = host.grab_grid(s, "spread-block")
        _, _, image = driver.pixels(shot)
        for col, row in ((1, 3), (2, 2), (2, 4)):
            check(background_at(image, host.cell_box(s, col, row)) == colour(s, COLOR_HIGHLIGHT),
                  f"cell {col},{row} of the block is not highlighted")
        for col, row in ((3, 3), (1, 5)):
            check(background_at(image, host.cell_box(s, col, row)) == colour(s, COLOR_WINDOW),
                  f"cell {col},{row} outside the block is highlighted")
    finally:
        host.kill()
        host.stop_server()


@scenario
def spread_in_place_edit_and_leave_cell(ctx, display):
    host, window, s = start_host(ctx, display)
    try:
        host.click(*host.screen_point(s, 1, 5))
        s = host.wait_state(lambda s: s["active"] == ["1", "5"], "the clicked cell active")
        check(s["last"] == ["CLICK", "1", "5"], f"the last event is {s['last']}")
        host.type("Zebra")
        s = host.wait_state(lambda s: s["editing"] == ["1"], "the cell's editor open")
        host.grab_grid(s, "spread-editing")
        host.key("Return")
        s = host.wait_state(lambda s: s["rows"][4][0] == "Zebra", "the edited text in the cell")
        check(s["editing"] == ["0"] and s["changed"] == ["1"], f"after Return: {s}")
        host.key("Down")
        s = host.wait_state(lambda s: s["active"] == ["1", "6"], "the move down")
        check(s["last"] == ["LEAVECELL", "1", "5", "1", "6", "0"],
              f"leaving the cell sent {s['last']}")
        check(s["changed"] == ["0"], "the changed flag stays for the next cell")
        # Escape drops an edit.
        host.type("gone")
        host.wait_state(lambda s: s["editing"] == ["1"], "the second edit")
        host.key("Escape")
        s = host.wait_state(lambda s: s["editing"] == ["0"], "the edit dropped")
        check(s["rows"][5][0] == "banana", f"Escape kept {s['rows'][5][0]!r}")
        shot = host.grab_grid(s, "spread-edited")
        _, _, image = driver.pixels(shot)
        check(dark_pixels(image, host.cell_box(s, 1, 5)) > 10, "the edited cell shows no text")
    finally:
        host.kill()
        host.stop_server()


@scenario
def spread_header_right_click_sorts(ctx, display):
    host, window, s = start_host(ctx, display)
    try:
        host.click(*host.screen_point(s, 2, 3))
        host.wait_state(lambda s: s["active"] == ["2", "3"], "the clicked cell active")
        host.click(*host.screen_point(s, 1, 0), button=3)
        names = ["apple", "banana", "birch", "carrot", "cherry", "maple", "oak", "turnip",
                 "walnut"]
        s = host.wait_state(lambda s: data_column(s, 1) == names, "the rows sorted by Name")
        check(s["last"][:4] == ["RIGHTCLICK", "0", "1", "-32767"], f"the event was {s['last']}")
        check(s["active"] == ["2", "3"], f"the sort moved the active cell to {s['active']}")
        check(data_column(s, 3) == ["3", "2", "18", "1", "4", "25", "30", "1", "12"],
              "the other cells did not go with their rows")
        host.grab_grid(s, "spread-sorted-by-name")
        host.click(*host.screen_point(s, 3, 0), button=3)
        s = host.wait_state(lambda s: data_column(s, 3) == ["1", "1", "2", "3", "4", "12", "18",
                                                            "25", "30"],
                            "the rows sorted by Size as numbers")
        check(data_column(s, 1)[:2] == ["carrot", "turnip"], "equal sizes changed their order")
        host.grab_grid(s, "spread-sorted-by-size")
    finally:
        host.kill()
        host.stop_server()


def main():
    return scenarios.main(SCENARIOS, "gui_spread", Context, ["--host"],
                          lambda ctx: make_prefix(ctx.prefix))


if __name__ == "__main__":
    sys.exit(main())
