#!/usr/bin/env python3
"""GUI scenarios of the agent manager: zelmgr.exe on a virtual X display, driven with xdotool,
in a Wine X11 prefix of its own (build/wineprefix-x11-manager), so that other scenarios'
wineservers never stop it. Each scenario installs the agent registry tree with the tests'
installer (zelinstall.exe) and the programs the manager starts as copies of the argument-logging
stand-in (fakeagent.exe, which writes calls.log), then reads the manager's windows with mgrctl.exe.
Screenshots go to build/test-artifacts/gui-manager/. Writes a GoogleTest-style XML report for
scripts/test to count."""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402

ROOT = r"Software\TarvikSoftware\Wisplet"
FRAME_TITLE = r"^Wispen Manager$"
PROGRAMS = ["zeleng", "listener", "launcher", "quill", "wizard", "notepad", "viewer"]
IDLE_PROMPT = "For Help, press F1"
SCENARIOS = []

# Commands of the manager (agents/manager/resource.h and the library's ids).
ID_FILE_PRINT = 57607
ID_APP_EXIT = 57665
ID_APP_ABOUT = 57664
ID_PAGE_LOG, ID_PAGE_PREFERENCES = 32781, 32784
ID_PREFS_GLOBAL, ID_PREFS_LOG, ID_PREFS_ACCESS, ID_PREFS_AGENTS = 32785, 32786, 32787, 32788
ID_AGENT_WIZARD, ID_AGENT_NEW, ID_AGENT_EDIT, ID_AGENT_LAUNCH, ID_AGENT_SUSPEND = (
    32800, 32801, 32802, 32804, 32805)
PAGES = ["Log", "Agents", "Access", "Preferences"]
SUB_PAGES = ["Global Preferences", "Log Preferences", "Agents Preferences", "Access Preferences"]


scenario = scenarios.registrar(SCENARIOS)


check = scenarios.check


def make_prefix(prefix):
    scenarios.make_prefix(prefix, ".navora-manager-ready-1", fonts=True)


class Context(scenarios.Context):
    def __init__(self, args, artifacts="gui-manager", prefix="wineprefix-x11-manager"):
        super().__init__(args, artifacts, prefix)
        self.zelmgr = args.zelmgr
        self.fixtures = args.fixtures

    def fixture(self, name):
        return os.path.join(self.fixtures, name)


class Manager(driver.Browser):
    """zelmgr.exe copied to C:\\zelmgr with its spin library (and a password library when
    given), the stand-in programs in C:\\zelprogs, the agent tree installed for them."""

    def __init__(self, ctx, display, veldur=None):
        super().__init__(ctx.top, ctx.build, display, [], prefix=ctx.prefix)
        self.ctx = ctx
        self.drive = os.path.join(ctx.prefix, "drive_c")
        self.home = os.path.join(self.drive, "zelmgr")
        self.programs = os.path.join(self.drive, "zelprogs")
        for d in (self.home, self.programs):
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d)
        for name in ("zelmgr.exe", "muscroll.dll"):
            shutil.copy(os.path.join(os.path.dirname(ctx.zelmgr), name), self.home)
        if veldur:
            shutil.copy(ctx.fixture(os.path.join("veldur", veldur, "VELDUR.DLL")), self.home)
        for name in PROGRAMS:
            shutil.copy(ctx.fixture("fakeagent.exe"), os.path.join(self.programs, name + ".exe"))
        self.exe = os.path.join(self.home, "zelmgr.exe")
        self.listener = None

    # ---- the registry and the files
    def install(self, *options):
        result = subprocess.run(["wine", self.ctx.fixture("zelinstall.exe"), ROOT, r"C:\zelmgr",
                                 r"C:\zelprogs"] + list(options), env=self.env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        check(result.returncode == 0, f"the installer failed: {result.stderr!r}")

    def reg(self, path):
        """The default value of a key below the agent root, or None without the key."""
        result = subprocess.run(["wine", "reg", "query", "HKCR\\" + ROOT + "\\" + path, "/ve"],
                                env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=60)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode("latin-1").splitlines():
            if "REG_SZ" in line:
                return line.split("REG_SZ", 1)[1].strip()
        return ""

    def tree(self):
        """The tree below the agent root as reg shows it. A key without a value and one whose
        value is empty are the same to the agent programs (a REGEDIT text backup gives every key
        a value), so empty values are left out."""
        result = subprocess.run(["wine", "reg", "query", "HKCR\\" + ROOT, "/s"], env=self.env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        lines = result.stdout.decode("latin-1").splitlines()
        return "\n".join(line for line in lines if line.split() != ["(Default)", "REG_SZ"])

    def calls(self):
        """The stand-in's starts: [program, current directory, arguments...] each."""
        try:
            text = open(os.path.join(self.programs, "calls.log"), encoding="latin-1").read()
        except FileNotFoundError:
            return []
        return [line.split("\t") for line in text.splitlines()]

    def wait_call(self, program, timeout=30):
        def found():
            return [c for c in self.calls() if c[0] == program]
        return driver.wait_until(found, timeout, what=f"a start of {program}: {self.calls()}")

    def file(self, name):
        return os.path.join(self.home, name)

    # ---- the manager's windows
    def ctl(self, *args):
        result = subprocess.run(["wine", self.ctx.fixture("mgrctl.exe")] + [str(a) for a in args],
                                env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=60)
        return result.returncode, result.stdout.decode("latin-1")

    def state(self):
        """{key: words} of mgrctl's state, with "controls" {id: words}; None without a window."""
        code, out = self.ctl("state")
        if code != 0:
            return None
        state = {"controls": {}}
        for line in out.splitlines():
            key, _, rest = line.partition(" ")
            if key == "control":
                # id class enabled visible checked left top right bottom text
                words = rest.split(" ", 9)
                words += [""] * (10 - len(words))
                state["controls"][int(words[0])] = {
                    "class": words[1], "enabled": words[2] == "1", "visible": words[3] == "1",
                    "checked": words[4] == "1", "rect": tuple(int(v) for v in words[5:9]),
                    "text": words[9]}
            else:
                state[key] = rest
        return state

    def wait_state(self, predicate, what, timeout=30, step=0.3):
        def ready():
            s = self.state()
            return s if s and predicate(s) else None
        try:
            return driver.wait_until(ready, timeout, step=step, what=what)
        except driver.Timeout:
            raise AssertionError(f"timed out waiting for {what}; the state: {self.state()}")

    def point(self, *args):
        code, out = self.ctl(*args)
        check(code == 0, f"mgrctl {args} failed")
        x, y = out.split()
        return int(x), int(y)

    def box(self):
        return self.ctl("box")[1].split("\n")[0].strip()

    def shot_box(self, name):
        lines = self.ctl("box")[1].splitlines()
        check(len(lines) == 2, f"no message box to show: {lines}")
        return self.shot_rect(rect_of(lines[1].split(" ", 1)[1]), name)

    def wait_box(self, text, timeout=30):
        return driver.wait_until(lambda: self.box() == text, timeout,
                                 what=f"the message box {text!r} (now {self.box()!r})")

    def command(self, command_id):
        self.ctl("command", command_id)

    def launch(self, wait_frame=True):
        self.start()
        if wait_frame:
            window = self.wait_window(FRAME_TITLE, timeout=120)
            self.wait_state(lambda s: s["page"] == "Log", "the Log page")
            self.xdotool("windowactivate", "--sync", window)
            time.sleep(0.5)
            return window
        return None

    def start_listener(self):
        """A window that logs the agent messages it receives (KESTOR_...)."""
        path = os.path.join(self.drive, "messages.log")
        if os.path.exists(path):
            os.remove(path)
        self.listener = subprocess.Popen(["wine", self.ctx.fixture("fakeagent.exe"), "--listen",
                                          r"C:\messages.log"], env=self.env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        self.messages_path = path
        driver.wait_until(lambda: self.xdotool("search", "--name", "^FakeAgentListener$") or True,
                          5)
        time.sleep(2)

    def messages(self):
        try:
            return open(self.messages_path, encoding="latin-1").read().split("\n")[:-1]
        except FileNotFoundError:
            return []

    def close_manager(self, timeout=60):
        self.command(ID_APP_EXIT)
        return self.wait_exit(timeout)

    def shot(self, window, name):
        return self.screenshot(window, self.ctx.artifact(name))

    def shot_rect(self, rect, name):
        return self.grab(rect, self.ctx.artifact(name))

    def finish(self):
        self.kill()
        if self.listener and self.listener.poll() is None:
            self.listener.kill()
        self.stop_server()


def rect_of(words):
    return tuple(int(v) for v in words.split())


def begin(ctx, display, *options, veldur=None):
    m = Manager(ctx, display, veldur=veldur)
    m.start_server()
    m.install(*options)
    return m


def menu_items(m, name):
    """The open popup menu's items, read from its picture: for each item (a band of text rows)
    whether its check column is marked and whether its text is grey (None for the highlighted
    item)."""
    code, out = m.ctl("popup")
    check(code == 0, "no popup menu is open")
    shot = m.shot_rect(rect_of(out.split(" ", 1)[1]), name)
    width, height, rows = driver.pixels(shot)

    def ink(p, background):
        return sum(abs(a - b) for a, b in zip(p, background)) > 120

    # Inside the popup's border (3 pixels): the check column, then the texts from x 16 on.
    def text_row(y):
        background = rows[y][width - 5]
        return any(ink(rows[y][x], background) for x in range(16, width - 12))
    items, y = [], 2
    while y < height - 2:
        if not text_row(y):
            y += 1
            continue
        top = y
        while y < height - 2 and text_row(y):
            y += 1
        if y - top < 4:  # a separator's line
            continue
        band = rows[top:y]
        background = rows[(top + y) // 2][width - 5]
        marked = any(ink(row[x], background) for row in band for x in range(4, 14))
        darkest = min(sum(p) for row in band for p in row[16:width - 12])
        # The item the keyboard opened the menu on is highlighted: its text is light anyway.
        highlighted = sum(background) < 600
        items.append({"marked": marked, "grey": None if highlighted else darkest > 150})
    return items


def click_tab(m, strip, index):
    m.click(*m.point("tab", strip, index))


def centre(rect):
    return (rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2


def type_into(m, control, text):
    """The edit's text replaced by typing, as a user does."""
    m.click(*centre(control["rect"]))
    time.sleep(0.3)
    m.key("End", "shift+Home", "BackSpace")
    m.type(text)
    time.sleep(0.3)


@scenario
def manager_start_backs_up_once_and_a_second_start_only_activates_the_first(ctx, display):
    m = begin(ctx, display)
    try:
        window = m.launch()
        first = m.file("1sttime.reg")
        check(os.path.exists(first), "the first start wrote no 1sttime.reg")
        first_bytes = open(first, "rb").read()
        check(first_bytes.startswith(b"REGEDIT"), "1sttime.reg is no REGEDIT file")
        check(b"AgentMgr" in first_bytes, "1sttime.reg holds no AgentMgr record")
        check(m.reg(r"AgentMgr\properties\Running") == "Y", "Running is not Y while it runs")
        starts = {c[0]: c for c in m.wait_call("zeleng.exe") + m.wait_call("listener.exe")}
        check(starts["zeleng.exe"][2:] == [], f"the engine got {starts['zeleng.exe']}")
        check(starts["listener.exe"][2:] == ["-tListener"], f"the listener got {starts}")
        s = m.wait_state(lambda s: s["status"] == IDLE_PROMPT, "the idle prompt")
        m.shot(window, "manager-frame")

        # A second copy ends at once and leaves the first one's tree and backups alone; it
        # brings the first one's window back from an icon.
        m.ctl("minimize")
        m.wait_state(lambda s: s["frame"].split()[1] == "1", "the frame as an icon")
        tree = m.tree()
        m.run_another(timeout=60)
        m.wait_state(lambda s: s["frame"].startswith("1 0 "), "the first copy restored")
        check(len(m.windows(FRAME_TITLE)) == 1, "a second main window showed")
        check(open(first, "rb").read() == first_bytes, "the second start wrote 1sttime.reg")
        check(not os.path.exists(m.file("lasttime.reg")), "the second start wrote lasttime.reg")
        check(m.tree() == tree, "the second start changed the tree")
        check(m.reg(r"AgentMgr\properties\Running") == "Y", "the second start set Running")

        # Exit: lasttime.reg and Running N; the next start keeps 1sttime.reg.
        code = m.close_manager()
        check(code == 0, f"the manager ended with {code}")
        check(os.path.exists(m.file("lasttime.reg")), "the exit wrote no lasttime.reg")
        check(m.reg(r"AgentMgr\properties\Running") == "N", "Running is not N after the exit")
        m.launch()
        check(open(first, "rb").read() == first_bytes, "a later start rewrote 1sttime.reg")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_start_reports_a_missing_startup_record_and_starts_the_others(ctx, display):
    m = begin(ctx, display, "--missing-startup", "Ghost")
    try:
        m.launch(wait_frame=False)
        text = "Unable to find the registry entry for the following startup key:| Ghost"
        m.wait_box(text, timeout=120)
        m.shot_box("manager-startup-missing")
        m.ctl("answer", 1)
        m.wait_window(FRAME_TITLE, timeout=60)
        m.wait_state(lambda s: s["page"] == "Log", "the Log page")
        calls = m.wait_call("zeleng.exe") + m.wait_call("listener.exe")
        check(sorted(c[2:] for c in calls) == [[], ["-tListener"]], f"the starts: {calls}")
        check(all(c[1] == r"C:\zelmgr" for c in calls), f"the current directories: {calls}")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_new_wizard_and_suspend_start_programs_and_tell_the_engine(ctx, display):
    m = begin(ctx, display)
    try:
        m.start_listener()
        window = m.launch()
        driver.wait_until(lambda: "KESTOR_RESUME 0 0" in m.messages(), 20,
                          what=f"the resume message at start: {m.messages()}")
        m.command(ID_AGENT_NEW)
        quill = m.wait_call("quill.exe")
        check(quill[0][2:] == [], f"the editor got arguments: {quill}")
        m.command(ID_AGENT_WIZARD)
        wizard = m.wait_call("wizard.exe")
        check(wizard[0][2:] == ["-tWizard"], f"the wizard got {wizard}")
        before = len(m.messages())
        m.command(ID_AGENT_SUSPEND)
        driver.wait_until(lambda: m.messages()[before:] == ["KESTOR_PAUSE 0 0"], 20,
                          what=f"the pause: {m.messages()}")
        check(m.reg(r"Launcher\properties\RunAgents") == "N", "RunAgents is not N when suspended")
        # The Agent menu marks Suspend while agents are suspended; without agents Edit and
        # Launch are grey.
        m.key("alt+a")
        time.sleep(0.8)
        items = menu_items(m, "manager-agent-menu-suspended")
        m.key("Escape", "Escape")
        check(len(items) == 6, f"the Agent menu's items: {items}")
        check([i["marked"] for i in items] == [False] * 5 + [True], f"the marks: {items}")
        # Edit and Launch are grey while no agent is registered; Register is not.
        check([i["grey"] for i in items] == [None, False, True, False, True, False],
              f"the grey items: {items}")
        m.command(ID_AGENT_SUSPEND)
        driver.wait_until(lambda: m.messages()[before:] == ["KESTOR_PAUSE 0 0",
                                                            "KESTOR_RESUME 0 0"], 20,
                          what=f"the resume: {m.messages()}")
        check(m.reg(r"Launcher\properties\RunAgents") == "Y", "RunAgents is not Y again")
        m.close_manager()
        driver.wait_until(lambda: "KESTOR_SHUTDOWN 0 0" in m.messages(), 20,
                          what=f"the shutdown: {m.messages()}")
    finally:
        m.finish()


@scenario
def manager_tooltip_waits_then_follows_and_a_key_hides_it(ctx, display):
    m = begin(ctx, display)
    try:
        window = m.launch()
        m.xdotool("mousemove", "--sync", *m.point("button", 5))
        moved = time.monotonic()
        s = m.wait_state(lambda s: s["tooltip"].startswith("1 "), "the About tip", timeout=10)
        waited = time.monotonic() - moved
        check(s["tooltip"] == "1 About", f"the tip shows {s['tooltip']!r}")
        check(waited >= 0.9, f"the first tip came after {waited:.2f} s, before its delay")
        check(s["status"] == "Show the program's version and copyright",
              f"the status bar shows {s['status']!r}")
        tip = rect_of(s["tooltiprect"])
        frame = rect_of(s["framerect"])
        m.shot_rect((frame[0], frame[1], max(frame[2], tip[2]), max(frame[1] + 120, tip[3])),
                    "manager-tooltip")
        # The next tip follows after a short settle, not after the delay again: read often, it
        # is seen hidden once or twice, where the delay would have it seen hidden many times (a
        # slow machine reads less often, and that errs on the side of passing).
        seen = []
        m.xdotool("mousemove", "--sync", *m.point("button", 6))
        m.wait_state(lambda s: seen.append(s["tooltip"]) or s["tooltip"] == "1 Help",
                     "the next tip", timeout=10, step=0.05)
        check(sum(1 for t in seen if t.startswith("0")) < 3,
              f"the next tip waited for the delay again: {seen}")
        m.key("shift")
        m.wait_state(lambda s: s["tooltip"].startswith("0"), "the tip gone after a key", 10)
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_tabs_switch_with_the_radio_mark_on_the_page_menu(ctx, display):
    m = begin(ctx, display)
    try:
        window = m.launch()
        for index in (1, 2, 3, 0):
            click_tab(m, "main", index)
            m.wait_state(lambda s: s["page"] == PAGES[index], f"the {PAGES[index]} page")
            m.shot(window, f"manager-tab-{PAGES[index].lower()}")
            m.key("alt+p")
            time.sleep(0.8)
            items = menu_items(m, f"manager-page-menu-{PAGES[index].lower()}")
            prompt = m.state()["status"]
            m.key("Escape", "Escape")
            check(prompt == "Show the audit log", f"the Log item's prompt is {prompt!r}")
            check(len(items) == 5, f"the Page menu's items: {items}")
            check([i["marked"] for i in items[:4]] == [i == index for i in range(4)],
                  f"the Page menu's marks on {PAGES[index]}: {items}")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_preferences_open_on_the_sub_page_and_a_bad_value_keeps_the_page(ctx, display):
    m = begin(ctx, display)
    try:
        window = m.launch()
        m.command(ID_PREFS_LOG)
        m.wait_state(lambda s: s["page"] == "Preferences" and s["subpage"] == "Log Preferences",
                     "Preferences on the Log sub-page")
        click_tab(m, "sub", 2)
        s = m.wait_state(lambda s: s["subpage"] == "Agents Preferences", "the Agents sub-page")
        check(s["controls"][1119]["text"] == "10", f"the destinations show {s['controls'][1119]}")
        type_into(m, s["controls"][1119], "500")
        click_tab(m, "main", 0)
        m.wait_box("Type a number from 1 to 100.")
        m.shot_box("manager-range-message")
        m.ctl("answer", 1)
        m.wait_state(lambda s: s["page"] == "Preferences" and s["subpage"] == "Agents Preferences"
                     and m.box() == "-", "the page kept")
        check(m.reg(r"Launcher\properties\maxdest") == "10", "the bad value was stored")
        m.shot(window, "manager-bad-value-kept")
        # A good value leaves the page.
        s = m.state()
        type_into(m, s["controls"][1119], "25")
        click_tab(m, "main", 0)
        m.wait_state(lambda s: s["page"] == "Log", "the Log page after a good value")
        check(m.reg(r"Launcher\properties\maxdest") == "25", "the good value was not stored")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_each_preference_sub_page_writes_its_value(ctx, display):
    m = begin(ctx, display)
    try:
        window = m.launch()
        m.command(ID_PREFS_GLOBAL)
        s = m.wait_state(lambda s: s["subpage"] == "Global Preferences", "the Global sub-page")
        m.shot(window, "manager-prefs-global")
        c = s["controls"]
        # Without the password library both password controls are grey, the rest works.
        check(not c[1080]["enabled"] and not c[1085]["enabled"], f"the password controls: {c}")
        check(c[1086]["enabled"] and c[1086]["checked"], f"Animate icons: {c[1086]}")
        check(not c[1084]["enabled"], "Restore Previous Setup without lasttime.reg")
        check(not c[1083]["visible"], "Create Custom Install shows without unsupported")
        m.click(*centre(c[1086]["rect"]))
        driver.wait_until(lambda: m.reg(r"ZelEng\properties\animation") == "n", 20,
                          what="Animation n")
        for index, name, test in ((1, "log", "logtotmsg"), (2, "agents", "persist"),
                                  (3, "access", "acctrace")):
            click_tab(m, "sub", index)
            s = m.wait_state(lambda s: s["subpage"] == SUB_PAGES[index],
                             f"the {SUB_PAGES[index]} sub-page")
            m.shot(window, f"manager-prefs-{name}")
            c = s["controls"]
            if name == "log":
                check(c[1094]["text"] == "500", f"the count shows {c[1094]}")
                type_into(m, c[1094], "250")
                m.key("Tab")
                driver.wait_until(lambda: m.reg(r"AgentMgr\properties\logtotmsg") == "250", 20,
                                  what="logtotmsg 250")
            elif name == "agents":
                m.click(*centre(c[1118]["rect"]))
                driver.wait_until(lambda: m.reg(r"Launcher\properties\persist") == "1", 20,
                                  what="persist 1")
            else:
                m.click(*centre(c[1106]["rect"]))
                driver.wait_until(lambda: m.reg(r"AgentMgr\properties\acctrace") == "1", 20,
                                  what="acctrace 1")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_password_library_beside_the_program_enables_its_controls(ctx, display):
    m = begin(ctx, display, veldur="both")
    try:
        window = m.launch()
        m.command(ID_PREFS_GLOBAL)
        s = m.wait_state(lambda s: s["subpage"] == "Global Preferences", "the Global sub-page")
        c = s["controls"]
        check(c[1080]["enabled"] and c[1085]["enabled"], f"the password controls: {c}")
        m.shot(window, "manager-prefs-global-password")
        m.click(*centre(c[1080]["rect"]))
        driver.wait_until(lambda: m.reg(r"AgentMgr\properties\tabstop") == "8", 20,
                          what="tabstop 8")
        m.click(*centre(c[1085]["rect"]))
        log = os.path.join(m.home, "veldur.log")
        driver.wait_until(lambda: os.path.exists(log) and "Establish_PW" in open(log).read(), 20,
                          what="the password library's Establish_PW")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_about_box_animates_its_icon(ctx, display):
    m = begin(ctx, display)
    try:
        m.launch()
        m.command(ID_APP_ABOUT)
        dialog = m.wait_window("^About Wispen Manager$", timeout=30)
        time.sleep(0.5)
        m.shot(dialog, "manager-about")
        code, out = m.ctl("dialog", "About Wispen Manager")
        check(code == 0, "mgrctl finds no About box")
        icon = [line.split() for line in out.splitlines() if line.startswith("control 1200 ")]
        check(icon, f"no icon control: {out}")
        rect = tuple(int(v) for v in icon[0][6:10])
        pictures = set()
        with tempfile.TemporaryDirectory() as tmp:
            for i in range(12):
                path = m.grab(rect, os.path.join(tmp, f"icon{i}.png"))
                pictures.add(driver.raw_pixels(path))
                time.sleep(0.2)
        check(len(pictures) >= 3, f"the icon showed {len(pictures)} pictures in 2.4 s")
        m.key("Return")
        driver.wait_until(lambda: not m.windows("^About Wispen Manager$"), 20,
                          what="the About box closed")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_backups_survive_a_failed_exit_export_and_a_damaged_restore(ctx, display):
    m = begin(ctx, display)
    try:
        m.launch()
        m.close_manager()
        last = m.file("lasttime.reg")
        old = open(last, "rb").read()
        check(old.startswith(b"REGEDIT"), "the exit wrote no backup")
        # The next exit cannot replace the file another program holds: the old one stays.
        m.launch()
        m.command(ID_AGENT_SUSPEND)  # a change the next backup would hold
        driver.wait_until(lambda: m.reg(r"Launcher\properties\RunAgents") == "N", 20,
                          what="RunAgents N")
        holder = subprocess.Popen(["wine", ctx.fixture("mgrctl.exe"), "hold", r"C:\zelmgr\lasttime.reg",
                                   "40"], env=m.env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        check(holder.stdout.readline().strip() == b"held", "the backup could not be held")
        m.close_manager()
        holder.kill()
        check(open(last, "rb").read() == old, "the failed export changed lasttime.reg")
        check(not os.path.exists(last + ".new"), "the failed export left lasttime.reg.new")
        # A damaged backup restored from the Global page leaves the tree as it was.
        m.launch()
        m.command(ID_PREFS_GLOBAL)
        s = m.wait_state(lambda s: s["subpage"] == "Global Preferences", "the Global sub-page")
        check(s["controls"][1084]["enabled"], "Restore Previous Setup is grey with a backup")
        tree = m.tree()
        with open(last, "wb") as f:
            f.write(b"REGEDIT\n;  01/02/96 10:00:00\nHKEY_NOWHERE\\damaged = yes\n")
        m.click(*centre(s["controls"][1084]["rect"]))
        time.sleep(1)
        m.wait_state(lambda s: s["subpage"] == "Global Preferences" and m.box() == "-",
                     "the restore done", timeout=120)
        after = m.tree()
        if after != tree:
            import difflib
            diff = "\n".join(difflib.unified_diff(tree.splitlines(), after.splitlines(),
                                                   lineterm="", n=1))
            raise AssertionError(f"the damaged restore changed the tree:\n{diff[:3000]}")
        check(not os.path.exists(m.file("safety.reg")), "the safety export stayed")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_start_lists_the_missing_components_under_its_splash_and_ends(ctx, display):
    # A library beside the program and a control the program carries count as present.
    m = begin(ctx, display, "--required", "ZZMISSING.DLL", "--required", "muscroll.dll",
              "--required", "SSPP20.VBX", "--required", "ABSENT.EXE")
    try:
        m.launch(wait_frame=False)
        title = "Wispen Manager - Missing Components"
        dialog = m.wait_window(f"^{title}$", timeout=120)
        time.sleep(0.5)
        m.shot(dialog, "manager-missing-components")
        code, out = m.ctl("dialog", title)
        check(code == 0, "mgrctl finds no Missing Components dialog")
        lists = [line.split(" ", 10) for line in out.splitlines()
                 if line.startswith("control 1002 ")]
        check(lists and lists[0][10] == "ABSENT.EXE|ZZMISSING.DLL",
              f"the missing components listed: {out}")
        # The splash stays up behind the dialog while the start runs.
        splash = m.ctl("splash")[1].split()
        check(splash[0] == "splashrect", f"no splash window while starting: {splash}")
        m.ctl("move", title, 0, 0)
        time.sleep(1)
        m.shot_rect(rect_of(" ".join(splash[1:])), "manager-splash")
        m.ctl("press", title, 1)
        code = m.wait_exit(60)
        check(not m.windows(FRAME_TITLE), "a main window showed after the missing components")
        check(m.reg(r"AgentMgr\properties\Running") != "Y", "Running is Y after a failed start")
    finally:
        m.finish()


@scenario
def manager_unsupported_shows_the_font_groups_and_custom_install(ctx, display):
    m = begin(ctx, display, "--property", "AgentMgr", "unsupported", "1")
    try:
        window = m.launch()
        m.command(ID_PREFS_GLOBAL)
        s = m.wait_state(lambda s: s["subpage"] == "Global Preferences", "the Global sub-page")
        check(s["controls"][1083]["visible"], "Create Custom Install hidden with unsupported")
        m.shot(window, "manager-prefs-global-unsupported")
        m.click(*centre(s["controls"][1083]["rect"]))
        title = "Create Custom Install"
        dialog = m.wait_window(f"^{title}$", timeout=30)
        time.sleep(0.5)
        m.shot(dialog, "manager-custom-install")
        m.ctl("press", title, 2)
        driver.wait_until(lambda: not m.windows(f"^{title}$"), 20, what="Custom Install closed")
        # The Log sub-page's font group, and its Font button's dialog that stores the choice.
        click_tab(m, "sub", 1)
        s = m.wait_state(lambda s: s["subpage"] == "Log Preferences", "the Log sub-page")
        c = s["controls"]
        check(all(c[i]["visible"] for i in (1091, 1092, 1093)), f"the font group: {c}")
        check(c[1091]["text"] == "MS Sans Serif" and c[1092]["text"] == "8",
              f"the page font shown: {c[1091]}, {c[1092]}")
        m.shot(window, "manager-prefs-log-unsupported")
        m.click(*centre(c[1093]["rect"]))
        font = m.wait_window("^Font$", timeout=30)
        time.sleep(0.5)
        m.shot(font, "manager-font-dialog")
        m.ctl("press", "Font", 1)
        driver.wait_until(lambda: m.reg(r"AgentMgr\properties\logfontsize") is not None, 20,
                          what="the chosen font stored")
        s = m.wait_state(lambda s: s["controls"][1092]["text"] == m.reg(
            r"AgentMgr\properties\logfontsize"), "the chosen size shown")
        check(s["controls"][1091]["text"] == m.reg(r"AgentMgr\properties\logfontname"),
              f"the chosen face shown: {s['controls'][1091]}")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_start_with_shift_and_ctrl_asks_to_reinitialise_the_tree(ctx, display):
    m = begin(ctx, display)
    question = "Reintialize registry entries for Wispen Manager?"
    holder = None

    def start_with_keys_held():
        # Wine learns of keys through its own windows: they go down while one has the focus.
        notepad = m.wait_window("Notepad", timeout=60)
        m.xdotool("mousemove", "--window", notepad, 40, 40)
        m.xdotool("windowfocus", "--sync", notepad)
        time.sleep(0.5)
        m.xdotool("keydown", "shift", "ctrl")
        try:
            m.launch(wait_frame=False)
            m.wait_box(question, timeout=120)
        finally:
            m.xdotool("keyup", "shift", "ctrl")

    try:
        m.launch()
        m.close_manager()
        first = m.tree()
        subprocess.run(["wine", "reg", "add", "HKCR\\" + ROOT + r"\Extra", "/ve", "/d", "later",
                        "/f"], env=m.env, stdin=subprocess.DEVNULL, capture_output=True,
                       timeout=60)
        check(m.tree() != first, "the change did not reach the tree")
        holder = subprocess.Popen(["wine", "notepad"], env=m.env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Cancel goes on with the normal start and leaves the tree.
        start_with_keys_held()
        m.shot_box("manager-reinitialise")
        m.ctl("answer", 2)
        m.wait_window(FRAME_TITLE, timeout=60)
        m.wait_state(lambda s: s["page"] == "Log", "the Log page after Cancel")
        check(m.reg("Extra") == "later", "Cancel restored the tree")
        m.close_manager()
        # OK puts the tree of the first start back.
        start_with_keys_held()
        m.ctl("answer", 1)
        m.wait_window(FRAME_TITLE, timeout=60)
        m.wait_state(lambda s: s["page"] == "Log", "the Log page after OK")
        check(m.reg("Extra") is None, "OK left the later key")
        m.close_manager()
    finally:
        m.xdotool("keyup", "shift", "ctrl")
        if holder and holder.poll() is None:
            holder.kill()
        m.finish()

def main():
    return scenarios.main(SCENARIOS, "gui_manager", Context, ["--zelmgr", "--fixtures"],
                          lambda ctx: make_prefix(ctx.prefix))


if __name__ == "__main__":
    sys.exit(main())
