#!/usr/bin/env python3
"""GUI scenarios of the agent manager's Access page and of its Insert Object command: zelmgr.exe
on a virtual X display, driven with xdotool as tests/gui/manager_gui.py drives it (whose
installer, stand-ins and reader this file uses), in a Wine X11 prefix of its own
(build/wineprefix-x11-manager-access). The trees are PCTREE controls, whose nodes no other
program can read: their lines are found from the control's place on the screen and its fixed
line height, and what they show is read from screenshots. Screenshots go to
build/test-artifacts/gui-manager-access/. Writes a GoogleTest-style XML report for
scripts/test to count."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402
import manager_gui  # noqa: E402
from manager_gui import check  # noqa: E402

SCENARIOS = []
ID_PAGE_ACCESS = 32783
ID_OLE_INSERT_NEW = 57856
# Controls of the Access page (agents/manager/accessres.h).
IDC_RESOURCE_TREE, IDC_ACCESS_TREE, IDC_SAVE_ACCESS, IDC_ACCESS_GROUP = 1010, 1014, 1018, 1011
# The tree control's node lines: 21 pixels, an indent of 28 per level, two 28-pixel pictures.
LINE, INDENT = 21, 28
ACCESS_HEADER = "// access file - created by the Agent Manager - please do not modify by hand!\r\n"
FAILED_TO_CREATE = ("Failed to create object.  Make sure the object is entered in the system "
                    "registry.")
# An insertable class whose server is nowhere.
TEST_CLSID = "{6C1F3A52-9D4E-4B27-A8E1-2F5B7C9D0E13}"


scenario = scenarios.registrar(SCENARIOS)


class Context(manager_gui.Context):
    def __init__(self, args):
        super().__init__(args, "gui-manager-access", "wineprefix-x11-manager-access")


def page_state(m):
    """{"page": caption, id: {"class", "enabled", "visible", "rect", "text"}} of the shown page."""
    result = subprocess.run(["wine", m.ctx.fixture("accessctl.exe"), "state"], env=m.env,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if result.returncode != 0:
        return None
    state = {}
    for line in result.stdout.decode("latin-1").splitlines():
        key, _, rest = line.partition(" ")
        if key == "page":
            state["page"] = rest
        elif key == "control":
            words = rest.split(" ", 8)
            words += [""] * (9 - len(words))
            state[int(words[0])] = {"class": words[1], "enabled": words[2] == "1",
                                    "visible": words[3] == "1",
                                    "rect": tuple(int(v) for v in words[4:8]), "text": words[8]}
    return state


def wait_page(m, predicate, what, timeout=30):
    def ready():
        s = page_state(m)
        return s if s and predicate(s) else None
    try:
        return driver.wait_until(ready, timeout, step=0.3, what=what)
    except driver.Timeout:
        raise AssertionError(f"timed out waiting for {what}; the page: {page_state(m)}")


def line_point(tree_rect, place, level, pictures=1):
    """A screen point on a shown line of a tree, on its text, clear of the expand button."""
    left, top = tree_rect[0] + 1, tree_rect[1] + 1  # inside the border
    return left + level * INDENT + INDENT + pictures * INDENT + 20, top + place * LINE + LINE // 2


def text_ink(shot, place, level, pictures=1):
    """The dark pixels of a line's text in a screenshot of its tree: (black, grey) counts."""
    width, height, rows = driver.pixels(shot)
    x0 = 1 + level * INDENT + INDENT + pictures * INDENT + 2
    y0 = 1 + place * LINE
    black = grey = 0
    for y in range(y0 + 3, y0 + LINE - 3):
        for x in range(x0, x0 + 100):
            if not (0 <= y < height and 0 <= x < width):
                continue
            r, g, b = rows[y][x][:3]
            if max(r, g, b) < 60:
                black += 1
            elif 100 <= r <= 200 and abs(r - g) < 12 and abs(r - b) < 12:
                grey += 1
    return black, grey


def tree_shots(m, window, state, name):
    """The frame's screenshot for the record, and one of each tree to read."""
    m.shot(window, name)
    return (m.shot_rect(state[IDC_RESOURCE_TREE]["rect"], name + "-resources"),
            m.shot_rect(state[IDC_ACCESS_TREE]["rect"], name + "-access"))


def drag(m, start, end):
    """A left-button drag from one screen point to another, in steps, as a hand makes it."""
    m.xdotool("mousemove", "--sync", *start, check=True)
    time.sleep(0.3)
    m.xdotool("mousedown", 1, check=True)
    x, y = start
    for step in range(1, 5):  # past the drag distance (one line)
        m.xdotool("mousemove", "--sync", x + 6 * step, y + 8 * step, check=True)
        time.sleep(0.1)
    time.sleep(0.6)
    for step in range(1, 11):
        px = x + (end[0] - x) * step // 10
        py = y + (end[1] - y) * step // 10
        m.xdotool("mousemove", "--sync", px, py, check=True)
        time.sleep(0.12)
    time.sleep(0.8)
    m.xdotool("mouseup", 1, check=True)
    time.sleep(0.8)


def open_access_page(m):
    window = m.launch()
    m.command(ID_PAGE_ACCESS)
    state = wait_page(m, lambda s: s.get("page") == "Access" and IDC_RESOURCE_TREE in s,
                      "the Access page")
    time.sleep(1.0)
    return window, state


@scenario
def manager_access_page_grants_a_dragged_directory_saves_it_and_delete_ungreys_it(ctx, display):
    m = manager_gui.begin(ctx, display)
    grant = os.path.join(m.drive, "0grant")  # a directory the lstrcmp order puts first on C:
    os.makedirs(grant, exist_ok=True)
    zla = m.file("default.zla")
    try:
        window, state = open_access_page(m)
        check(not state[IDC_SAVE_ACCESS]["enabled"], "Save is enabled before any change")
        check(state[IDC_ACCESS_GROUP]["text"] == "default", f"the group shown: {state}")
        check(not os.path.exists(zla), "a fresh set-up has no default.zla")
        resources = state[IDC_RESOURCE_TREE]["rect"]
        access = state[IDC_ACCESS_TREE]["rect"]
        res_shot, acc_shot = tree_shots(m, window, state, "access-page")
        # The root and the three classes; the resource tree's root and its drives (two
        # pictures: the rights and the drive).
        for place in range(4):
            black, _ = text_ink(acc_shot, place, 0 if place == 0 else 1)
            check(black > 10, f"no text on line {place} of the access tree")
        check(text_ink(res_shot, 0, 0)[0] > 10, "no root in the resource tree")
        check(text_ink(res_shot, 1, 1, 2)[0] > 10, "no drive in the resource tree")

        # C: opens on a double click; its first directory is the one made here.
        m.xdotool("mousemove", "--sync", *line_point(resources, 1, 1, 2), check=True)
        m.xdotool("click", "--repeat", 2, "--delay", 80, 1, check=True)
        time.sleep(1.5)
        res_shot, acc_shot = tree_shots(m, window, state, "access-drive-opened")
        check(text_ink(res_shot, 2, 2, 2)[0] > 10, "the drive shows no directories when opened")

        # Dragged onto the "[rw]" class ("Read and write", line 2 of the access tree).
        drag(m, line_point(resources, 2, 2, 2), line_point(access, 2, 1))
        state = wait_page(m, lambda s: s[IDC_SAVE_ACCESS]["enabled"], "Save enabled by the drop")
        m.click(*line_point(resources, 0, 0))  # the selection off the granted line
        time.sleep(0.8)
        res_shot, acc_shot = tree_shots(m, window, state, "access-granted")
        black, grey = text_ink(res_shot, 2, 2, 2)
        check(grey > 10 and black < 5, f"the granted directory is not greyed ({black}, {grey})")
        check(text_ink(acc_shot, 3, 2)[0] > 10, "the class shows no granted directory")

        m.click(*manager_gui.centre(state[IDC_SAVE_ACCESS]["rect"]))
        wait_page(m, lambda s: not s[IDC_SAVE_ACCESS]["enabled"], "Save disabled by saving")
        text = open(zla, "rb").read().decode("latin-1")
        check(text == ACCESS_HEADER + "[rw]\r\nC:\\0grant\\\r\n[end]\r\n",
              f"default.zla holds {text!r}")

        # Delete of the granted node: ungreyed in the resource tree, Save on again.
        m.click(*line_point(access, 3, 2))
        time.sleep(0.5)
        m.key("Delete")
        state = wait_page(m, lambda s: s[IDC_SAVE_ACCESS]["enabled"],
                          "Save enabled by the deletion")
        m.click(*line_point(resources, 0, 0))
        time.sleep(0.8)
        res_shot, acc_shot = tree_shots(m, window, state, "access-deleted")
        black, grey = text_ink(res_shot, 2, 2, 2)
        check(black > 10 and grey < 5, f"the deleted grant stays greyed ({black}, {grey})")
        check(text_ink(acc_shot, 3, 1)[0] > 10 and text_ink(acc_shot, 4, 1)[0] == 0,
              "the class still shows the grant")
        check(open(zla, "rb").read().decode("latin-1") == text, "Delete alone wrote the file")
        check(m.close_manager() == 0, "the manager did not end well")
    finally:
        m.finish()


def add_class(m, path, value=None):
    args = ["wine", "reg", "add", "HKCR\\" + path, "/f"]
    if value is not None:
        args += ["/ve", "/d", value]
    subprocess.run(args, env=m.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120, check=True)


@scenario
def manager_insert_object_opens_the_dialog_and_a_class_that_cannot_be_made_gives_message_102(
        ctx, display):
    m = manager_gui.begin(ctx, display)
    clsid = "CLSID\\" + TEST_CLSID
    try:
        add_class(m, clsid, "A Tarvik test object")
        add_class(m, clsid + "\\Insertable")
        add_class(m, clsid + "\\LocalServer32", r"C:\nowhere\tarvikobj.exe")
        window = m.launch()
        # Cancel changes nothing.
        m.command(ID_OLE_INSERT_NEW)
        dialog = m.wait_window("^Insert Object$", timeout=60)
        time.sleep(1.0)
        m.shot(dialog, "insert-object")
        m.key("Escape")
        driver.wait_until(lambda: not m.windows("^Insert Object$"), 30, what="the dialog to close")
        check(m.box() == "-", f"Cancel showed {m.box()!r}")

        # Through the Edit menu, OK on the test class: it cannot be made.
        m.xdotool("windowactivate", "--sync", window)
        m.key("alt+e")
        time.sleep(0.8)
        m.key("n")
        dialog = m.wait_window("^Insert Object$", timeout=60)
        time.sleep(1.0)
        m.key("Home")  # the first class of the list: the test's
        time.sleep(0.5)
        m.shot(dialog, "insert-object-chosen")
        m.key("Return")
        m.wait_box(FAILED_TO_CREATE, timeout=90)
        m.shot_box("insert-object-failed")
        m.ctl("answer", 1)
        driver.wait_until(lambda: m.box() == "-", 30, what="the message box to close")
        check(m.state() is not None, "the manager is gone")
        check(m.close_manager() == 0, "the manager did not end well")
    finally:
        subprocess.run(["wine", "reg", "delete", "HKCR\\" + clsid, "/f"], env=m.env,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        m.finish()


def main():
    return scenarios.main(SCENARIOS, "gui_manager_access", Context, ["--zelmgr", "--fixtures"],
                          lambda ctx: manager_gui.make_prefix(ctx.prefix))


if __name__ == "__main__":
    sys.exit(main())
