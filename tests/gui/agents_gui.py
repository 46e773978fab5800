"""GUI scenarios of the agent programs' shared classes, run by gui_test.py (SCENARIOS). They
drive the agentshow test program (tests/agents/common/agentshow.cpp) in the X11 Wine prefix."""
import os
import subprocess
import time

import driver

ROOT = r"Software\NavoraGuiAgentsTest"
LISTENER = r"^Agent listener:"
CONTROLS = r"^Agent controls:"


class Show(driver.Browser):
    """One agentshow process; the prefix's wineserver is shared with the others."""

    def __init__(self, ctx, display, mode):
        super().__init__(ctx.top, ctx.build, display, [mode])
        self.exe = os.path.join(ctx.build, "tests", "agents", "common", "agentshow.exe")

    def caption(self, window):
        return self.xdotool("getwindowname", window).strip()

    def wait_caption(self, window, text, timeout=20):
        return driver.wait_until(lambda: self.caption(window) == text, timeout, step=0.2,
                                 what=f"the caption {text!r} (now {self.caption(window)!r})")


def count_colour(path, colour):
    return sum(row.count(colour) for row in driver.pixels(path)[2])


def first_row(path, colour):
    """The first row of a band of the colour (five rows that hold it), or None; a selected
    item's one-pixel frame is no band."""
    rows = [row.count(colour) > 40 for row in driver.pixels(path)[2]]
    for y in range(len(rows) - 4):
        if all(rows[y:y + 5]):
            return y
    return None


def scenario_broadcasts_pass_a_hung_window(gui, ctx, display):
    listener = Show(ctx, display, "listen")
    hung = Show(ctx, display, "hang")
    listener.start_server()
    try:
        listener.start()
        window = listener.wait_window(LISTENER, timeout=60)
        hung.start()
        hung.wait_window(r"^Hung window$", timeout=60)
        started = time.monotonic()
        saved = subprocess.run(["wine", listener.exe, "save", ROOT], env=listener.env,
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        elapsed = time.monotonic() - started
        gui.check(saved.returncode == 0, f"the saves failed ({saved.returncode})")
        # Each broadcast waits at most its timeout for the hung window, whether or not the
        # system has marked it hung yet.
        gui.check(elapsed < 30, f"the saves took {elapsed:.1f} s with a hung window")
        gui.check(hung.process.poll() is None, "the hung window's program ended")
        # The manager's key has its flag bit; an agent's key is outside the table.
        listener.wait_caption(window, "Agent listener: 0,4 1,0")
        ctx.shot(listener, window, "agent-broadcast-listener")
    finally:
        hung.kill()
        listener.kill()
        subprocess.run(["wine", "reg", "delete", "HKCR\\" + ROOT, "/f"], env=listener.env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        listener.stop_server()


def scenario_colour_combo_and_numeric_edit(gui, ctx, display):
    show = Show(ctx, display, "dialog")
    show.start_server()
    try:
        show.start()
        dialog = show.wait_window(CONTROLS, timeout=60)
        show.wait_caption(dialog, "Agent controls: colour 0000FF, number 8, rejected 0")
        show.xdotool("windowfocus", "--sync", dialog)
        time.sleep(0.5)
        first = ctx.shot(show, dialog, "agent-controls-red")
        gui.check(count_colour(first, (255, 0, 0)) > 200, "the chosen red is not drawn")
        # The list is sorted by R+G+B, ties by the colour value: green follows red.
        show.key("Down")
        show.wait_caption(dialog, "Agent controls: colour 00FF00, number 8, rejected 0")
        # Tab selects the whole number: a letter is refused and leaves it, digits replace it,
        # and a third digit is refused by the 1..99 range's two characters.
        show.key("Tab")
        show.type("x")
        show.wait_caption(dialog, "Agent controls: colour 00FF00, number 8, rejected 1")
        show.type("427")
        show.wait_caption(dialog, "Agent controls: colour 00FF00, number 42, rejected 2")
        # The spin steps the number and gives the focus back to the edit, so the next Tab
        # reaches the spin again.
        show.key("Tab", "Up")
        show.wait_caption(dialog, "Agent controls: colour 00FF00, number 43, rejected 2")
        show.key("Tab", "Up")
        show.wait_caption(dialog, "Agent controls: colour 00FF00, number 44, rejected 2")
        second = ctx.shot(show, dialog, "agent-controls-green")
        gui.check(count_colour(second, (0, 255, 0)) > 200, "the chosen green is not drawn")
        # The dropped-down list draws every colour.
        show.key("shift+Tab", "F4")
        time.sleep(1.0)
        geometry = show.xdotool("getwindowgeometry", "--shell", dialog)
        values = dict(line.split("=") for line in geometry.split() if "=" in line)
        x, y = int(values["X"]), int(values["Y"])
        listed = show.grab((x, y, x + 420, y + 360),
                           os.path.join(ctx.artifacts, f"agent-controls-list-{driver.timestamp()}.png"))
        # Equal sums stand in the order of their colour values: olive, purple, teal, and
        # yellow, magenta, cyan.
        bands = [first_row(listed, colour) for colour in (
            (128, 128, 0), (128, 0, 128), (0, 128, 128), (255, 255, 0), (255, 0, 255),
            (0, 255, 255))]
        gui.check(None not in bands and bands == sorted(bands), f"colour bands at rows {bands}")
        show.key("Escape", "Escape")
        gui.check(show.wait_exit(30) == 0, "the dialog did not end with Esc")
    finally:
        show.kill()
        show.stop_server()


# The scenarios, each called with gui_test.py itself as `gui`, and their names.
SCENARIOS = [
    (scenario_broadcasts_pass_a_hung_window, "agent_registry_broadcasts_pass_a_hung_window"),
    (scenario_colour_combo_and_numeric_edit, "agent_colour_combo_and_numeric_edit_in_a_dialog"),
]
