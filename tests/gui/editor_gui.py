#!/usr/bin/env python3
"""GUI scenarios of the agent-script editor: quill.exe on a virtual X display, driven with
xdotool, in a Wine X11 prefix of its own (so that other scenarios' wineservers are never
shared). quillctl.exe (tests/agents/editor/quillctl.cpp) reads the editor's text, selection
and character places from another process and records the editor broadcasts. Screenshots go
to build/test-artifacts/gui/. Writes a GoogleTest-style XML report for scripts/test to count."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402

SCENARIOS = []
TITLE = "Wispen Visual Editor"

# The view's default colours.
PRIMITIVE, SUFFIX, COMMENT, TWIDDLE, TEXT = ((255, 0, 0), (0, 0, 255), (0, 128, 0),
                                             (128, 128, 0), (0, 0, 0))

# Toolbars: control ids, and their entries ("b" button, "s" separator) in order.
ENVIRONMENT_BAR = 0xE800
FAMILY_BAR = 111
PRIMITIVE_BAR = 110

DEMO = (b"<* greets the world *>\r\n"
        b":(s,greeting,<Hello>)\r\n"
        b":(ai,1)\r\n"
        b":(o,:(r,greeting))")


scenario = scenarios.registrar(SCENARIOS)


check = scenarios.check


def make_prefix(prefix):
    scenarios.make_prefix(prefix, ".navora-editor-ready-1")


class Context(scenarios.Context):
    def __init__(self, args, artifacts="gui", prefix="wineprefix-x11-editor"):
        super().__init__(args, artifacts, prefix)
        self.quill = args.quill
        self.quillctl = args.quillctl


class Editor(driver.Browser):
    """quill.exe processes in the scenarios' prefix, with their scripts under C:\\quillgui."""

    def __init__(self, ctx, display):
        super().__init__(ctx.top, ctx.build, display, [], prefix=ctx.prefix)
        self.exe = ctx.quill
        self.ctx = ctx
        self.drive_c = os.path.join(ctx.prefix, "drive_c")
        self.others = []

    # ---- files
    def script(self, folder, name, data):
        """A script file; its Windows path."""
        os.makedirs(os.path.join(self.drive_c, folder), exist_ok=True)
        with open(os.path.join(self.drive_c, folder, name), "wb") as f:
            f.write(data)
        return "C:\\" + folder + "\\" + name

    def read(self, windows_path):
        with open(os.path.join(self.drive_c, *windows_path[3:].split("\\")), "rb") as f:
            return f.read()

    # ---- processes
    def start_another(self, args):
        p = subprocess.Popen(["wine", self.exe] + list(args), env=self.env,
                             cwd=os.path.dirname(self.exe), stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.others.append(p)
        return p

    def kill(self):
        super().kill()
        for p in self.others:
            if p.poll() is None:
                p.kill()
                p.wait(10)

    def ctl(self, *args):
        result = subprocess.run(["wine", self.ctx.quillctl] + [str(a) for a in args],
                                env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=60)
        return result.stdout.decode("latin-1")

    def state(self):
        values = {}
        for line in self.ctl("state").splitlines():
            key, _, rest = line.partition(" ")
            values[key] = rest
        return values

    def text(self):
        return self.ctl("text").encode("latin-1")

    def selection(self):
        return tuple(int(v) for v in self.state()["selection"].split())

    def positions(self, *indices):
        return [tuple(int(v) for v in line.split())
                for line in self.ctl("pos", *indices).splitlines()]

    def click_button(self, bar, index, kinds="b" * 40):
        x, y = (int(v) for v in self.ctl("button", bar, index, ",".join(kinds)).split())
        self.click(x, y)

    def wait_for(self, predicate, what, timeout=20):
        try:
            return driver.wait_until(predicate, timeout, step=0.2, what=what)
        except driver.Timeout:
            raise AssertionError(f"timed out waiting for {what}; the editor: {self.state()}")

    def wait_text(self, expected, timeout=20):
        return self.wait_for(lambda: self.text() == expected, f"the text {expected!r}", timeout)

    def shot(self, window, name):
        return self.screenshot(window, self.ctx.artifact(name))

    def grab_client(self, name):
        client = tuple(int(v) for v in self.state()["client"].split())
        path = self.grab(client, self.ctx.artifact(name))
        return client, driver.pixels(path)[2]


def start_editor(ctx, display, args=(), title=TITLE, editor=None):
    """The editor (a new Editor unless one is given) started with the arguments, and its
    window, whose title matches the regex `title`."""
    editor = editor or Editor(ctx, display)
    editor.start_server()
    try:
        editor.start(list(args))
        window = editor.wait_window("^" + title + "$", timeout=90)
        editor.xdotool("windowfocus", "--sync", window)
    except Exception:
        editor.kill()
        editor.stop_server()
        raise
    return editor, window


def shows(rows, client, box, colour):
    """Whether a pixel in the screen box (left, top, right, bottom) is at least half the colour
    on the white background (glyph edges are smoothed)."""
    left, top, right, bottom = box
    k = max(range(3), key=lambda c: abs(255 - colour[c]))
    for y in range(top - client[1], bottom - client[1]):
        for x in range(left - client[0], right - client[0]):
            p = rows[y][x]
            mix = (255 - p[k]) / (255 - colour[k])
            if 0.5 <= mix <= 1.01 and all(abs(p[c] - (255 + (colour[c] - 255) * mix)) <= 4
                                          for c in range(3)):
                return True
    return False


def character_boxes(editor, ranges):
    """Screen boxes of character ranges (first index, index after the last) of one line each."""
    indices = []
    for a, b in ranges:
        indices += [a, b]
    points = editor.positions(*indices)
    line_height = editor.positions(0, len(DEMO.split(b"\r\n")[0]) + 2)
    height = line_height[1][1] - line_height[0][1]
    return [(points[2 * i][0], points[2 * i][1], points[2 * i + 1][0],
             points[2 * i][1] + height) for i in range(len(ranges))]


# The demo's pieces: (first index, index after) of each, by line starts 0, 24, 47, 56.
DEMO_PIECES = [
    ((0, 22), COMMENT),       # <* greets the world *>
    ((26, 27), PRIMITIVE),    # s
    ((37, 44), TWIDDLE),      # <Hello>
    ((49, 50), PRIMITIVE),    # a
    ((50, 51), SUFFIX),       # i
    ((28, 36), TEXT),         # greeting
]


def coloured(editor):
    client, rows = editor.grab_client("editor-colours-check")
    boxes = character_boxes(editor, [r for r, _ in DEMO_PIECES])
    return all(shows(rows, client, box, colour) and
               (colour == TEXT or not shows(rows, client, box, TEXT))
               for box, (_, colour) in zip(boxes, DEMO_PIECES))


@scenario
def editor_opens_scripts_from_the_command_line_coloured(ctx, display):
    for folder, name, title in (("quillgui", "demo.scr", "demo.scr"),
                                ("quill gui", "my demo.scr", "my demo.scr")):
        editor = Editor(ctx, display)
        path = editor.script(folder, name, DEMO)
        # A path with blanks arrives quoted on the command line, as the manager starts it.
        editor, window = start_editor(ctx, display, [path], f"{TITLE} - {title}")
        try:
            check(editor.text() == DEMO, f"the editor shows {editor.text()!r}")
            editor.wait_for(lambda: coloured(editor), "the script's colours")
            editor.shot(window, f"editor-opened-{name.replace(' ', '-')}")
            # A highlight (the group before the caret, for a moment, read-only), then the colours
            # come back.
            editor.key("ctrl+End")
            editor.key("alt+d", "p")
            # Backwards from the last ")" the caret goes to its "(" (line 4 starts at 56).
            editor.wait_for(lambda: editor.selection() == (57, 57) and
                            editor.state()["readonly"] == "0", "the highlight's end")
            editor.wait_for(lambda: coloured(editor), "the colours after the highlight")
            editor.shot(window, "editor-after-highlight")
        finally:
            editor.kill()
            editor.stop_server()


@scenario
def editor_primitive_buttons_insert_templates_and_families_change_the_bar(ctx, display):
    editor, window = start_editor(ctx, display)
    try:
        editor.shot(window, "editor-new")
        editor.click_button(PRIMITIVE_BAR, 0)  # Delete
        editor.wait_text(b":(d, , )")
        check(editor.selection() == (4, 4), f"the caret is at {editor.selection()}")
        editor.shot(window, "editor-primitive-delete")
        editor.click_button(FAMILY_BAR, 2)  # File
        time.sleep(0.5)
        editor.click_button(PRIMITIVE_BAR, 0)  # File Create
        editor.wait_text(b":(d,:(fg, , ) , )")
        check(editor.selection() == (9, 9), f"the caret is at {editor.selection()}")
        editor.shot(window, "editor-family-file")
    finally:
        editor.kill()
        editor.stop_server()


@scenario
def editor_f2_completes_a_call_and_check_syntax_finds_the_parenthesis(ctx, display):
    editor, window = start_editor(ctx, display)
    try:
        editor.type(":(fo")
        editor.wait_text(b":(fo")
        editor.key("F2")
        editor.wait_text(b":(fo, , )")
        check(editor.selection() == (5, 5), f"the caret is at {editor.selection()}")
        editor.key("ctrl+a")
        editor.type(":(s,(a")
        editor.wait_text(b":(s,(a")
        editor.key("alt+d", "c")
        boxes = editor.wait_for(lambda: [w for w in editor.windows("^" + TITLE + "$")
                                         if w != window], "the message box")
        editor.shot(boxes[0], "editor-check-syntax-message")
        editor.key("Return")
        editor.wait_for(lambda: len(editor.windows("^" + TITLE + "$")) == 1, "the box closed")
        check(editor.selection() == (5, 5), f"the caret is at {editor.selection()}")
    finally:
        editor.kill()
        editor.stop_server()


@scenario
def editor_save_writes_the_exact_bytes(ctx, display):
    editor = Editor(ctx, display)
    path = editor.script("quillgui", "saved.scr", DEMO)
    editor, window = start_editor(ctx, display, [path], f"{TITLE} - saved.scr")
    try:
        editor.key("ctrl+End", "Return")
        editor.type(":(g)")
        editor.wait_text(DEMO + b"\r\n:(g)")
        editor.key("ctrl+s")
        editor.wait_for(lambda: editor.read(path) == DEMO + b"\r\n:(g)", "the saved file")
        check(not os.path.exists(os.path.join(editor.drive_c, "quillgui", "saved.scr.new")),
              "a .new file was left behind")
        # The typed ")" showed its group for a moment.
        editor.wait_for(lambda: editor.state()["readonly"] == "0", "the highlight's end")
        editor.shot(window, "editor-saved")
    finally:
        editor.kill()
        editor.stop_server()


@scenario
def editor_second_instance_is_refused_and_a_listener_hears_start_and_end(ctx, display):
    editor = Editor(ctx, display)
    path = editor.script("quillgui", "locked.scr", DEMO)
    editor.start_server()
    heard = os.path.join(editor.drive_c, "quillgui", "heard.txt")
    if os.path.exists(heard):
        os.remove(heard)
    listener = subprocess.Popen(["wine", ctx.quillctl, "listen", r"C:\quillgui\heard.txt"],
                                env=editor.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        driver.wait_until(lambda: os.path.exists(heard) and "READY" in open(heard).read(), 60,
                          what="the listener")
        editor.start([path])
        window = editor.wait_window(f"^{TITLE} - locked.scr$", timeout=90)
        lines = lambda: open(heard).read().splitlines()  # noqa: E731
        editor.wait_for(lambda: any(line.startswith("START ") for line in lines()),
                        "KESTOR_EDITOR_START")
        start = [line for line in lines() if line.startswith("START ")][0].split(" ")
        check(start[1] == path and start[2] == "1", f"START carried {start}")
        check(int(start[3]) == int(editor.state()["frame"]), "START named another window")
        # A second editor on the script: message 191, and it ends.
        second = editor.start_another([path])
        refusal = editor.wait_for(lambda: [w for w in editor.windows("^" + TITLE + "$")],
                                  "the second editor's message")
        editor.shot(refusal[0], "editor-already-edited")
        editor.xdotool("windowfocus", "--sync", refusal[0])
        editor.key("Return")
        editor.wait_for(lambda: second.poll() is not None, "the second editor's end", 30)
        check(editor.process.poll() is None, "the first editor ended too")
        check(editor.state()["caption"] == f"{TITLE} - locked.scr", "the first editor changed")
        # The first one closes: END.
        editor.ctl("close")
        editor.wait_for(lambda: editor.process.poll() is not None, "the editor's end", 30)
        editor.wait_for(lambda: lines()[-1].startswith("END "), "KESTOR_EDITOR_END")
        check(sum(line.startswith("START ") for line in lines()) == 1,
              f"the listener heard {lines()}")
        del window
    finally:
        listener.kill()
        editor.kill()
        editor.stop_server()


@scenario
def editor_open_dialog_opens_a_script_and_the_view_menu_works(ctx, display):
    editor = Editor(ctx, display)
    path = editor.script("quillgui", "chosen.scr", DEMO)
    editor.script("quillgui", "startup.stp", b":(g)")
    editor, window = start_editor(ctx, display)
    try:
        editor.key("ctrl+o")
        dialog = editor.wait_window("^Open File$", timeout=20)
        editor.xdotool("windowfocus", "--sync", dialog)
        editor.shot(dialog, "editor-open-dialog")
        editor.type(path)
        editor.key("Return")
        editor.wait_window(f"^{TITLE} - chosen.scr$", timeout=20)
        check(editor.text() == DEMO, f"the editor shows {editor.text()!r}")
        # The families toolbar goes and comes back; the font dialog opens on the script's font.
        editor.key("alt+v", "f")
        time.sleep(0.5)
        editor.shot(window, "editor-without-families")
        editor.key("alt+v", "f")
        editor.key("alt+v", "o")
        font = editor.wait_window("^Font$", timeout=20)
        editor.shot(font, "editor-font-dialog")
        editor.key("Escape")
        editor.wait_for(lambda: not editor.windows("^Font$"), "the font dialog closed")
        editor.shot(window, "editor-families-back")
    finally:
        editor.kill()
        editor.stop_server()


@scenario
def editor_about_box_animates(ctx, display):
    editor, window = start_editor(ctx, display)
    try:
        editor.key("alt+h", "a")
        about = editor.wait_window("^About Wispen Visual Editor$", timeout=20)
        time.sleep(0.5)
        first = editor.shot(about, "editor-about")
        frames = {driver.raw_pixels(first)}
        end = time.monotonic() + 15
        while len(frames) < 3 and time.monotonic() < end:
            time.sleep(0.3)
            frames.add(driver.raw_pixels(editor.shot(about, "editor-about-frame")))
        check(len(frames) >= 3, "the About box's icon does not move")
        editor.key("Return")
        editor.wait_for(lambda: not editor.windows("^About Wispen Visual Editor$"),
                        "the About box closed")
    finally:
        editor.kill()
        editor.stop_server()


def main():
    return scenarios.main(SCENARIOS, "gui_editor", Context, ["--quill", "--quillctl"],
                          lambda ctx: make_prefix(ctx.prefix))


if __name__ == "__main__":
    sys.exit(main())
