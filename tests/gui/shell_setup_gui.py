"""GUI scenarios of the shell as a new user meets it: the button bar's faces and their greying
while a page arrives, the start and help pages, and where the save dialogs start; run by
gui_test.py (register())."""
import glob
import os
import re
import shutil
import subprocess
import time

import driver

import testsite

RES = os.path.join("browser", "shell", "res")
# The button bar's buttons by command: (name, up bitmap, disabled bitmap).
BUTTONS = {
    22: ("Home", 20486, 20488), 3: ("Open URL", 20504, 20506), 4: ("Open Local", 20513, 20515),
    27: ("Reload", 20492, 20494), 26: ("Load Images", 20516, 20518), 15: ("Find", 20483, 20485),
    16: ("Find Again", 20510, 20512), 7: ("Print", 20489, 20491), 6: ("Save As", 20519, 20521),
    24: ("Hotlist", 20498, 20500), 25: ("Add to Hotlist", 20495, 20497),
    30: ("Help", 20501, 20503), 43: ("Stop", 20507, 20509),
}
FACE = (192, 192, 192)
SELECT_ALL, COPY, HELP = 14, 12, 30
MENU_NAMES = ("File", "Edit", "Navigate", "Window", "Help", "Options", "View", "Tools")


def rgb_of_bitmap(path):
    return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=60).stdout


def register(gui):
    scenario, check = gui.scenario, gui.check

    def face(ctx, browser, command, name):
        """The screenshot of a button's face (inside its one-border frame) and its pixels."""
        left, top, right, bottom = gui.rect(ctx, browser, command)
        path = os.path.join(ctx.artifacts, f"face-{name}-{command}-{driver.timestamp()}.png")
        browser.grab((left + 1, top + 1, right - 1, bottom - 1), path)
        return path, driver.raw_pixels(path)

    def bitmap(ctx, rid):
        return rgb_of_bitmap(os.path.join(ctx.top, RES, f"tb{rid}.bmp"))

    def shown_states(ctx, browser, commands, label):
        """{command: "enabled" or "disabled" or "?"} by the face each button shows."""
        states = {}
        for command in commands:
            _, up, disabled = BUTTONS[command]
            _, pixels = face(ctx, browser, command, label)
            states[command] = ("enabled" if pixels == bitmap(ctx, up) else
                               "disabled" if pixels == bitmap(ctx, disabled) else "?")
        return states

    @scenario
    def button_bar_faces_are_pictures(ctx, display):
        with testsite.Site() as site:
            browser, window = gui.browse(ctx, display, gui.TOOLBAR_INI)
            try:
                gui.load_typed_url(browser, site.url("/second.html"), testsite.SECOND_TITLE)
                time.sleep(1.0)
                gui.grab(ctx, browser, 32629, "button-bar")  # the bar itself, to look at
                faces = {}
                for command, (name, up, disabled) in BUTTONS.items():
                    path, pixels = face(ctx, browser, command, "idle")
                    check(pixels in (bitmap(ctx, up), bitmap(ctx, disabled)),
                          f"{name}: the face shown ({path}) is neither of its bitmaps")
                    faces[command] = pixels
                    if pixels != bitmap(ctx, up):
                        continue
                    # A picture, not a word: colours inside the bevel, not one ink.
                    width, height, rows = driver.pixels(path)
                    inside = {rows[y][x] for y in range(2, height - 2) for x in range(2, width - 2)}
                    inside.discard(FACE)
                    check(len(inside) >= 2, f"{name}: the face holds only {sorted(inside)} ({path})")
                same = [BUTTONS[a][0] + " and " + BUTTONS[b][0] for a in faces for b in faces
                        if a < b and faces[a] == faces[b]]
                check(not same, f"faces alike: {same}")
            finally:
                browser.kill()
                browser.stop_server()

    @scenario
    def button_bar_greys_by_the_busy_level_while_a_page_arrives(ctx, display):
        with testsite.Site() as site:
            browser, window = gui.browse(ctx, display, gui.TOOLBAR_INI)
            try:
                gui.load_typed_url(browser, site.url("/slow.html"))
                # The page is laid out and current while the rest of it arrives: busy level 2,
                # where the Navigate menu has Home, Reload and Add Current enabled.
                window = browser.wait_page(testsite.SLOW_TITLE, timeout=60)
                time.sleep(3.0)
                check(site.aborted == 0, "the slow page ended early")
                expected = {22: "enabled", 27: "enabled", 25: "enabled", 43: "enabled",
                            6: "disabled", 7: "disabled", 15: "disabled"}
                try:
                    driver.wait_until(lambda: shown_states(ctx, browser, expected, "arriving")
                                      == expected, 10, what="the button bar of level 2")
                except driver.Timeout:
                    shown = shown_states(ctx, browser, expected, "arriving")
                    wrong = {BUTTONS[c][0]: s for c, s in shown.items() if s != expected[c]}
                    raise AssertionError(f"while the page arrives the bar shows {wrong}") from None
                finally:
                    ctx.shot(browser, window, "button-bar-arriving")
            finally:
                browser.kill()
                browser.stop_server()

    def page_text(ctx, browser):
        """The shown page's text as Select All and Copy put it on the clipboard, its line breaks
        and runs of blanks made single blanks."""
        for command in (SELECT_ALL, COPY):
            check(ctx.ctl(browser, "command", command).returncode == 0, f"{command} not sent")
            time.sleep(0.5)
        result = ctx.ctl(browser, "clipboard")
        check(result.returncode == 0, "nothing copied")
        return " ".join(result.stdout.decode("latin-1").split())

    def menu_items(ctx):
        """{popup: [items]} of the frame's menu bar, read from its resource script."""
        items, popup = {}, None
        with open(os.path.join(ctx.top, "browser", "shell", "menus.rc"), encoding="latin-1") as f:
            for line in f:
                m = re.match(r'\s*POPUP "([^"]*)"', line)
                if m:
                    popup = m.group(1).replace("&", "")
                    items[popup] = []
                m = re.match(r'\s*MENUITEM "([^"]*)"', line)
                if m and popup:
                    items[popup].append(m.group(1).split("\\t")[0].replace("&", "").rstrip("."))
        return items

    def faults_of(text, items):
        """What a page says that this program does not do."""
        faults = []
        for m in re.finditer(r"\b(%s), ([A-Z][\w ]*)" % "|".join(MENU_NAMES), text):
            popup, rest = m.group(1), m.group(2)
            if not any(re.match(re.escape(item) + r"\b", rest) for item in items.get(popup, [])):
                faults.append(f"names the menu command '{popup}, {rest}'")
        if not re.search(r"\bEsc\b", text):
            faults.append("does not say that Esc stops a load")
        if "Stop" in text and "Show Toolbar" not in text:
            faults.append("speaks of the Stop button, hidden by default, without Show Toolbar")
        return faults

    @scenario
    def start_and_help_pages_describe_this_program(ctx, display):
        browser, window = gui.browse(ctx, display)
        try:
            items = menu_items(ctx)
            check("Preferences" in items.get("Edit", []), f"menus.rc read as {items}")
            faults = []
            ctx.shot(browser, window, "start-page")
            faults += [f"the start page {f}" for f in faults_of(page_text(ctx, browser), items)]
            check(ctx.ctl(browser, "command", HELP).returncode == 0, "Help not sent")
            window = browser.wait_page("Quellin Help", timeout=60)
            time.sleep(1.0)
            ctx.shot(browser, window, "help-page")
            faults += [f"the help page {f}" for f in faults_of(page_text(ctx, browser), items)]
            check(not faults, "; ".join(faults))
        finally:
            browser.kill()
            browser.stop_server()

    def documents_dir(browser):
        """The Unix directory of the prefix user's documents folder."""
        found = [d for d in glob.glob(os.path.join(browser.prefix, "drive_c", "users", "*",
                                                   "Documents"))
                 if os.sep + "Public" + os.sep not in d]
        check(found, "the prefix has no documents folder")
        return os.path.realpath(found[0])

    def save_as(browser, typed):
        browser.key("ctrl+s")
        dialog = browser.wait_window(r"^Save As$", timeout=30)
        time.sleep(0.7)
        browser.xdotool("windowactivate", "--sync", dialog)
        browser.key("Home", "shift+End")
        browser.type(typed)
        browser.key("Return")
        driver.wait_until(lambda: not browser.windows(r"^Save As$") or None, 20,
                          what="the Save As dialog closed")

    @scenario
    def save_dialogs_start_in_the_documents_folder_then_where_the_last_save_went(ctx, display):
        with testsite.Site() as site:
            browser, window = gui.browse(ctx, display)
            stamp = driver.timestamp()
            documents = documents_dir(browser)
            folder = os.path.join(browser.prefix, "drive_c", f"navora-saves-{stamp}")
            os.makedirs(folder)
            names = [f"navora-save-{stamp}-{n}.htm" for n in (1, 2, 3)]
            expected = [os.path.join(documents, names[0]), os.path.join(folder, names[1]),
                        os.path.join(folder, names[2])]
            # Where a save that went wrong may have gone.
            places = [documents, folder, browser.windows_dir(),
                      os.path.join(ctx.build, "navora")]
            try:
                window = gui.load_typed_url(browser, site.url("/second.html"),
                                            testsite.SECOND_TITLE)
                time.sleep(1.0)
                steps = [(names[0], "the documents folder"),
                         (f"C:\\navora-saves-{stamp}\\{names[1]}", "the folder typed"),
                         (names[2], "the folder of the last save")]
                for (typed, where), path in zip(steps, expected):
                    browser.xdotool("windowactivate", "--sync", window)
                    save_as(browser, typed)
                    try:
                        driver.wait_until(lambda: os.path.exists(path), 20, what=path)
                    except driver.Timeout:
                        name = os.path.basename(path)
                        found = [p for p in (os.path.join(d, name) for d in places)
                                 if os.path.exists(p)]
                        raise AssertionError(f"{name} is not in {where} but in {found}") from None
            finally:
                browser.kill()
                browser.stop_server()
                for name in names:
                    for place in places:
                        if os.path.exists(os.path.join(place, name)):
                            os.remove(os.path.join(place, name))
                shutil.rmtree(folder, ignore_errors=True)
