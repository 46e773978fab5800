#!/usr/bin/env python3
"""GUI scenarios of the agent programs' control kits on a virtual X display (see driver.py):
the tab strips, the spin control stepping an edit, the LED display and the 3D dialog look,
each shown by its host program from tests/platform/<kit>/ in the X11 Wine prefix. Screenshots
are kept under build/test-artifacts/kits/; writes a GoogleTest-style XML report."""
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402

SCENARIOS = []


scenario = scenarios.registrar(SCENARIOS)


Skip = scenarios.Skip


check = scenarios.check


class Host(driver.Browser):
    """One host program of a kit, started with its arguments."""

    def __init__(self, ctx, display, exe, args=()):
        super().__init__(ctx.top, ctx.build, display, list(args), prefix=ctx.prefix)
        self.exe = exe

    def caption(self, window):
        return self.xdotool("getwindowname", window).strip()

    def wait_caption(self, window, text, timeout=20):
        return driver.wait_until(lambda: self.caption(window) == text, timeout, step=0.2,
                                 what=f"the caption {text!r} (now {self.caption(window)!r})")

    def point(self, x, y):
        """The pointer to a screen point (xdotool's --sync would wait in vain for a motion
        when the pointer is there already)."""
        self.xdotool("mousemove", x, y, check=True)
        time.sleep(0.2)

    def click(self, x, y, button=1):
        self.point(x, y)
        self.xdotool("click", button, check=True)

    def geometry(self, window):
        """(left, top, right, bottom) of the window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", window)
        v = dict(line.split("=") for line in out.split() if "=" in line)
        x, y, w, h = int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])
        return x, y, x + w, y + h


class Context(scenarios.Context):
    def __init__(self, args):
        super().__init__(args, "kits", "wineprefix-x11-kits")
        self.hosts = {kit: os.path.abspath(getattr(args, kit))
                      for kit in ("tabpro", "muscroll", "led", "ctl3d")}

    def host(self, display, kit, args=()):
        return Host(self, display, self.hosts[kit], args)

    def grab(self, host, rect, name):
        return host.grab(rect, self.artifact(name))


def wine_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Picture:
    """A screenshot of a screen rectangle, read as pixels in screen coordinates."""

    def __init__(self, path, origin):
        self.path = path
        self.left, self.top = origin
        self.width, self.height, self.rows = driver.pixels(path)

    def at(self, x, y):
        return self.rows[y - self.top][x - self.left]

    def where(self, box, test):
        """The points of a screen box whose colour passes the test."""
        left, top, right, bottom = box
        return [(x, y) for y in range(max(top, self.top), min(bottom, self.top + self.height))
                for x in range(max(left, self.left), min(right, self.left + self.width))
                if test(self.at(x, y))]


def dark(colour):
    return max(colour) < 70


def extent(points):
    """(width, height) of the points' bounding box."""
    if not points:
        return 0, 0
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


# ---- the tab strips

def read_boxes(path):
    """{(strip, index): (left, top, right, bottom)} from the host's box file."""
    boxes = {}
    with open(path) as f:
        for line in f:
            strip, index, *box = line.split()
            boxes[(strip, int(index))] = tuple(int(v) for v in box)
    return boxes


def middle(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


@scenario
def tab_strips_with_rows_turned_captions_and_a_refused_tab(ctx, display):
    tmp = tempfile.mkdtemp()
    boxes_file = os.path.join(tmp, "boxes.txt")
    show = ctx.host(display, "tabpro", [wine_path(boxes_file)])
    show.start_server()
    try:
        show.start()
        window = show.wait_window(r"^Tab strips: ", timeout=60)
        show.wait_caption(window, "Tab strips: top 0, side 0, refused 0")
        driver.wait_until(lambda: os.path.exists(boxes_file), 20, what="the tab boxes")
        time.sleep(0.5)
        frame = show.geometry(window)
        start = Picture(ctx.grab(show, frame, "kits-tabs-start"), frame[:2])
        boxes = read_boxes(boxes_file)
        # Straight captions run across their tab, turned ones down it.
        for strip, index, turned in (("top", 1, False), ("side", 1, True)):
            w, h = extent(start.where(boxes[(strip, index)], dark))
            check(w > 0 and (h > w) == turned,
                  f"the {strip} strip's caption of tab {index} covers {w} x {h}")

        # A tab of the far row comes to the front with its coloured picture.
        far = boxes[("top", 4)]
        show.click(*middle(far))
        show.wait_caption(window, "Tab strips: top 4, side 0, refused 0")
        time.sleep(0.5)
        boxes = read_boxes(boxes_file)
        near = boxes[("top", 4)]
        check(near[1] > far[1], f"tab 4 moved from {far} to {near}, not next to the page")
        moved = Picture(ctx.grab(show, frame, "kits-tabs-back-row"), frame[:2])
        purple = moved.where(near, lambda c: c == (150, 0, 150))
        check(len(purple) > 60, f"the active picture has {len(purple)} pixels in {near}")

        # The Locked tab refuses: the active tab stays.
        show.click(*middle(boxes[("top", 5)]))
        show.wait_caption(window, "Tab strips: top 4, side 0, refused 1")
        # A tab of the side strip's other column.
        show.click(*middle(boxes[("side", 4)]))
        show.wait_caption(window, "Tab strips: top 4, side 4, refused 1")
        time.sleep(0.5)
        boxes = read_boxes(boxes_file)
        side = Picture(ctx.grab(show, frame, "kits-tabs-side"), frame[:2])
        purple = side.where(boxes[("side", 4)], lambda c: c == (150, 0, 150))
        check(len(purple) > 60, f"the side tab's picture has {len(purple)} pixels")
        show.click(*middle(boxes[("side", 5)]))
        show.wait_caption(window, "Tab strips: top 4, side 4, refused 2")
    finally:
        show.kill()
        show.stop_server()


# ---- the spin control

def spin_boxes(path):
    boxes = {}
    with open(path) as f:
        for line in f:
            name, *box = line.split()
            boxes[name] = tuple(int(v) for v in box)
    return boxes


def arrow(box, up):
    """A point on the up (upper quarter) or down (lower quarter) arrow of a spin's box."""
    x = (box[0] + box[2]) // 2
    return x, (box[1] + (box[3] - box[1]) // 4) if up else (box[3] - (box[3] - box[1]) // 4 - 1)


@scenario
def spin_control_steps_its_numeric_edit_within_the_range(ctx, display):
    tmp = tempfile.mkdtemp()
    boxes_file = os.path.join(tmp, "spins.txt")
    show = ctx.host(display, "muscroll", [wine_path(boxes_file)])
    show.start_server()
    caption = "Spin: messages {}, destinations {}, refused {}"
    try:
        show.start()
        window = show.wait_window(r"^Spin: ", timeout=60)
        show.wait_caption(window, caption.format(100, 99, 0))
        driver.wait_until(lambda: os.path.exists(boxes_file), 20, what="the spin boxes")
        spins = spin_boxes(boxes_file)
        frame = show.geometry(window)
        ctx.grab(show, frame, "kits-spin-start")
        # Each click steps the edit it is the buddy of; past the range's end the edit refuses
        # the step and keeps its number.
        steps = [
            ("destinations", True, (100, 100, 0)),
            ("destinations", True, (100, 100, 1)),
            ("destinations", False, (100, 99, 1)),
            ("messages", False, (100, 99, 2)),
            ("messages", True, (101, 99, 2)),
        ]
        for name, up, state in steps:
            show.click(*arrow(spins[name], up))
            show.wait_caption(window, caption.format(*state))
        # The focus is in the stepped edit; Tab reaches its spin, whose Up key steps again.
        show.key("Tab", "Up")
        show.wait_caption(window, caption.format(102, 99, 2))
        # Held down, the arrow repeats until it is let go.
        x, y = arrow(spins["messages"], True)
        show.point(x, y)
        show.xdotool("mousedown", "1", check=True)
        try:
            driver.wait_until(lambda: int(show.caption(window).split()[2].rstrip(",")) >= 106,
                              20, step=0.1, what="repeated steps")
        finally:
            show.xdotool("mouseup", "1", check=True)
        time.sleep(0.5)
        held = show.caption(window)
        time.sleep(1.0)
        check(show.caption(window) == held, f"steps went on after the release: {held!r}")
        ctx.grab(show, frame, "kits-spin-stepped")
        show.key("Escape")
        check(show.wait_exit(30) == 0, "the dialog did not end with Esc")
    finally:
        show.kill()
        show.stop_server()


# ---- the LED display

SEGMENT_DIGITS = {0x3F: "0", 0x06: "1", 0x5B: "2", 0x4F: "3", 0x66: "4", 0x6D: "5", 0x7D: "6",
                  0x07: "7", 0x7F: "8", 0x6F: "9", 0x40: "-", 0x00: "_"}


def lit(colour):
    r, g, b = colour
    return r > 180 and g < 120 and b < 120


def read_leds(shot, path):
    """{display: text} read from the screenshot's pixels at the segment centres the host
    wrote: each digit from its lit segments, a colon from its two lit dots."""
    texts = {}
    with open(path) as f:
        for line in f:
            name, _, char, *coords = line.split()
            points = [(int(coords[i]), int(coords[i + 1])) for i in range(0, 14, 2)]
            if char == ":":
                seen = ":" if lit(shot.at(*points[0])) and lit(shot.at(*points[1])) else "?"
            else:
                mask = sum(1 << s for s, p in enumerate(points) if lit(shot.at(*p)))
                seen = SEGMENT_DIGITS.get(mask, "?")
            texts[name] = texts.get(name, "") + seen
    return texts


@scenario
def led_displays_show_the_days_and_the_time_and_count_on(ctx, display):
    tmp = tempfile.mkdtemp()
    cells = os.path.join(tmp, "cells.txt")
    show = ctx.host(display, "led", [wine_path(cells), "3", "23", "59"])
    show.start_server()
    try:
        show.start()
        window = show.wait_window(r"^LED: ", timeout=60)
        for caption, expected, name in (
                ("LED: 3 days 23:59", {"days": "3", "time": "23:59"}, "kits-led"),
                ("LED: 4 days 0:00", {"days": "4", "time": "0:00"}, "kits-led-next-day")):
            if caption != "LED: 3 days 23:59":
                show.xdotool("windowfocus", "--sync", window)
                show.key("space")
            show.wait_caption(window, caption)
            time.sleep(0.5)
            frame = show.geometry(window)
            shot = Picture(ctx.grab(show, frame, name), frame[:2])
            seen = read_leds(shot, cells)
            check(seen == expected, f"{caption}: the displays read {seen}")
    finally:
        show.kill()
        show.stop_server()


# ---- the 3D dialog look

def rgb(text):
    value = int(text, 16)
    return value >> 16, (value >> 8) & 255, value & 255


@scenario
def dialog_controls_made_by_code_get_the_sunken_3d_edge(ctx, display):
    for mode, caption in (("on", "Find Text: list sunken"), ("off", "Find Text: list flat")):
        tmp = tempfile.mkdtemp()
        box_file = os.path.join(tmp, "list.txt")
        show = ctx.host(display, "ctl3d", [wine_path(box_file), mode])
        show.start_server()
        try:
            show.start()
            window = show.wait_window(r"^Find Text", timeout=60)
            show.wait_caption(window, caption)
            driver.wait_until(lambda: os.path.exists(box_file), 20, what="the list's box")
            time.sleep(0.5)
            with open(box_file) as f:
                _, *fields = f.read().split()
            left, top, right, bottom = (int(v) for v in fields[:4])
            shadow, dark = rgb(fields[4]), rgb(fields[5])
            frame = show.geometry(window)
            shot = Picture(ctx.grab(show, frame, f"kits-3d-{mode}"), frame[:2])
            middle_y = (top + bottom) // 2
            edge = (shot.at(left, middle_y), shot.at(left + 1, middle_y))
            if mode == "on":
                # The sunken edge: shadow outside, dark shadow inside, on the left and the top.
                check(edge == (shadow, dark), f"the list's left edge is {edge}, not sunken")
                top_edge = (shot.at((left + right) // 2, top), shot.at((left + right) // 2, top + 1))
                check(top_edge == (shadow, dark), f"the list's top edge is {top_edge}")
            else:
                # A flat one-pixel border with the list's background right inside it.
                check(edge[0] != edge[1] and min(edge[1]) > 200,
                      f"without the 3D calls the list's left edge is {edge}, not flat")
            show.xdotool("windowfocus", "--sync", window)
            show.key("Escape")
            check(show.wait_exit(30) == 0, "the dialog did not end with Esc")
        finally:
            show.kill()
            show.stop_server()


def main():
    parser = scenarios.parser()
    for kit in ("tabpro", "muscroll", "led", "ctl3d"):
        parser.add_argument("--" + kit, required=True, help=f"the {kit} host program")
    args = parser.parse_args()
    ctx = Context(args)

    # A prefix of their own, made as the other programs' scenarios make theirs: a copy of the
    # shared one could catch the browser's scenarios writing their registry into it.
    def make():
        scenarios.make_prefix(ctx.prefix, ".navora-kits-ready-1", fonts=True)
    results = scenarios.run(SCENARIOS, ctx, args.only, scenarios.gate(driver.have_tools(), make))
    return scenarios.report(args.results, "gui_kits", results)


if __name__ == "__main__":
    sys.exit(main())
