#!/usr/bin/env python3
"""GUI scenarios of the editor's dialogs: find and replace with their histories, the modeless
Find Next and Replace windows at the screen's top edge, Go to Line, the agent template, Choose
Color recolouring the view, Set Tab Stops, Run Agent, Page Setup, printing through the test
printer and print preview. quill.exe runs on a virtual X display in a Wine X11 prefix of its
own; editor_gui.py's helpers drive it, dialogctl.exe (tests/agents/editor/dialogctl.cpp) reads
its dialogs and sends the commands that have no menu item. Screenshots go to
build/test-artifacts/gui-editor-dialogs/. Writes a GoogleTest-style XML report."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402
import editor_gui as eg  # noqa: E402

SCENARIOS = []
check = eg.check

# Commands without a menu item (or reached here without one).
RUN_AGENT, COLORS, TAB_STOPS = 32777, 32798, 32779
PAGE_SETUP, PRINT_PREVIEW = 57605, 57608

FIND_COMBO, FIND_WHAT, REPLACE_WITH, GOTO_NUMBER, AGENT_NAME, TAB_EDIT = (
    1001, 1011, 1004, 1030, 129, 1022)
ELEMENT_LIST, COLOR_LIST = 1049, 1048

SEARCHED = b"alpha beta\r\nalpha gamma\r\nAlpha end\r\n"


scenario = scenarios.registrar(SCENARIOS)


class Context(eg.Context):
    def __init__(self, args):
        super().__init__(args, "gui-editor-dialogs", "wineprefix-x11-editor-dialogs")
        self.dialogctl = args.dialogctl
        self.testprinter = args.testprinter


class Editor(eg.Editor):
    def dctl(self, *args):
        result = subprocess.run(["wine", self.ctx.dialogctl] + [str(a) for a in args],
                                env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=60)
        return result.stdout.decode("latin-1").replace("\r\n", "\n")

    def command(self, nid):
        self.dctl("command", nid)

    def item(self, title, nid):
        return self.dctl("item", title, nid).rstrip("\n")

    def entries(self, title, nid):
        return [e for e in self.dctl("entries", title, nid).split("\n") if e]

    def rect(self, title):
        values = self.dctl("rect", title).split()
        return tuple(int(v) for v in values) if len(values) == 4 else None

    def dialog(self, title, timeout=20):
        """The dialog once it shows, with the X focus."""
        wid = self.wait_window("^" + re.escape(title) + "$", timeout=timeout)
        self.xdotool("windowfocus", "--sync", wid)
        time.sleep(0.3)
        return wid

    def gone(self, title):
        self.wait_for(lambda: not self.windows("^" + re.escape(title) + "$"), f"{title} closed")

    def screen(self, name):
        path = self.ctx.artifact(name)
        return self.grab((0, 0, 1024, 768), path)

    def column_pane(self, name):
        """The status bar's right end, where the line and column panes are."""
        left, top, right, bottom = (int(v) for v in self.dctl("statusrect").split())
        path = self.ctx.artifact(name)
        self.grab((right - 90, top, right, bottom), path)
        return driver.raw_pixels(path)


def start(ctx, display, data=None, name="dialogs.scr"):
    editor = Editor(ctx, display)
    args, title = [], eg.TITLE
    if data is not None:
        args = [editor.script("quillgui", name, data)]
        title = f"{eg.TITLE} - {name}"
    return eg.start_editor(ctx, display, args, re.escape(title), editor)


def finish(editor):
    editor.kill()
    editor.stop_server()


@scenario
def editor_find_and_replace_keep_their_histories_between_commands(ctx, display):
    editor, window = start(ctx, display, SEARCHED)
    try:
        editor.key("ctrl+Home", "ctrl+f")
        find = editor.dialog("Find Text")
        editor.type("alpha")
        editor.shot(find, "editor-find-text")
        editor.key("Return")
        editor.gone("Find Text")
        editor.wait_for(lambda: editor.selection() == (0, 5), "the first alpha selected")
        editor.dialog("Find Next")
        editor.key("Return")  # its default button, Find Next
        editor.wait_for(lambda: editor.selection() == (12, 17), "the second alpha selected")
        editor.key("Escape")
        editor.gone("Find Next")

        # The next Find shows the text and its history; a new text joins it.
        editor.key("ctrl+f")
        editor.dialog("Find Text")
        check(editor.item("Find Text", FIND_COMBO) == "alpha",
              f"Find shows {editor.item('Find Text', FIND_COMBO)!r}")
        check(editor.entries("Find Text", FIND_COMBO) == ["alpha"],
              f"the find history is {editor.dctl('entries', 'Find Text', FIND_COMBO)!r}")
        editor.type("gamma")
        editor.key("Return")
        editor.gone("Find Text")
        editor.wait_for(lambda: editor.selection() == (18, 23), "gamma selected")
        editor.dialog("Find Next")
        editor.key("Escape")
        editor.gone("Find Next")
        editor.key("ctrl+f")
        find = editor.dialog("Find Text")
        check(editor.entries("Find Text", FIND_COMBO) == ["gamma", "alpha"],
              f"the find history is {editor.entries('Find Text', FIND_COMBO)}")
        editor.key("alt+Down")
        time.sleep(0.5)
        editor.screen("editor-find-history")
        editor.key("Escape", "Escape")
        editor.gone("Find Text")

        # Replace keeps the same find history, and its own for the replacement.
        editor.key("ctrl+h")
        replace = editor.dialog("Replace Text")
        check(editor.item("Replace Text", FIND_WHAT) == "gamma", "Replace shows the find text")
        check(editor.entries("Replace Text", FIND_WHAT) == ["gamma", "alpha"],
              "Replace has the find history")
        editor.type("alpha")
        editor.key("Tab")
        editor.type("omega")
        editor.shot(replace, "editor-replace-text")
        editor.key("alt+r")  # Replace All
        editor.gone("Replace Text")
        expected = b"omega beta\r\nomega gamma\r\nAlpha end\r\n"
        editor.wait_text(expected)
        editor.key("ctrl+h")
        replace = editor.dialog("Replace Text")
        check(editor.entries("Replace Text", FIND_WHAT) == ["alpha", "gamma"],
              f"find history {editor.entries('Replace Text', FIND_WHAT)}")
        check(editor.entries("Replace Text", REPLACE_WITH) == ["omega"],
              f"replace history {editor.entries('Replace Text', REPLACE_WITH)}")
        editor.shot(replace, "editor-replace-history")
        editor.key("Escape")
        editor.gone("Replace Text")
        check(editor.text() == expected, "Cancel changed the script")
        editor.shot(window, "editor-after-replace-all")
    finally:
        finish(editor)


@scenario
def editor_find_next_and_replace_windows_open_at_the_screens_top_edge(ctx, display):
    editor, window = start(ctx, display, SEARCHED)
    try:
        editor.key("ctrl+Home", "ctrl+f")
        editor.dialog("Find Text")
        editor.type("beta")
        editor.key("Return")
        editor.dialog("Find Next")
        rect = editor.rect("Find Next")
        check(rect and rect[1] == 0, f"the Find Next window is at {rect}")
        editor.screen("editor-find-next-at-top")
        editor.key("Escape")
        editor.gone("Find Next")

        editor.key("ctrl+Home", "ctrl+h")
        editor.dialog("Replace Text")
        editor.type("alpha")
        editor.key("Tab")
        editor.type("ALPHA")
        editor.key("alt+f")  # Find Next
        editor.wait_for(lambda: editor.selection() == (0, 5), "the first alpha selected")
        replace = editor.dialog("Replace")
        rect = editor.rect("Replace")
        check(rect and rect[1] == 0, f"the Replace window is at {rect}")
        editor.shot(replace, "editor-replace-window")
        editor.key("alt+r")  # Replace: this one, then the next is selected
        editor.wait_text(SEARCHED.replace(b"alpha", b"ALPHA", 1))
        editor.wait_for(lambda: editor.selection() == (12, 17), "the next alpha selected")
        editor.screen("editor-replace-at-top")
        editor.key("alt+a")  # Replace All
        editor.wait_text(SEARCHED.replace(b"alpha", b"ALPHA"))
        editor.key("Escape")
        editor.gone("Replace")
    finally:
        finish(editor)


@scenario
def editor_go_to_line_with_0_and_a_number_past_the_end(ctx, display):
    lines = [b"line %d" % i for i in range(1, 81)]
    data = b"\r\n".join(lines)
    starts = [sum(len(x) + 2 for x in lines[:i]) for i in range(len(lines))]
    editor, window = start(ctx, display, data)
    try:
        for typed, line in (("30", 30), ("0", 1), ("999", 80)):
            editor.key("ctrl+g")
            goto = editor.dialog("Go to Line")
            editor.type(typed)
            if typed == "30":
                editor.shot(goto, "editor-go-to-line")
            editor.key("Return")
            editor.gone("Go to Line")
            at = starts[line - 1]
            editor.wait_for(lambda: editor.selection() == (at, at), f"line {line}'s start")
            first = int(editor.state()["first"])
            if line == 30:
                check(first == 29, f"line 30 is not at the top: first visible {first}")
            if line == 1:
                check(first == 0, f"line 1 is not at the top: first visible {first}")
            if line == 80:
                check(first > 29, "the last line was not brought into view")
        editor.shot(window, "editor-go-to-last-line")
    finally:
        finish(editor)


@scenario
def editor_template_dialog_inserts_the_skeleton(ctx, display):
    editor, window = start(ctx, display)
    try:
        editor.key("alt+t", "t")
        dialog = editor.dialog("Agent Creation Template")
        check(editor.item("Agent Creation Template", AGENT_NAME) == "Agent Name",
              "the dialog offers Agent Name")
        editor.shot(dialog, "editor-agent-template")
        editor.type("Courier")
        editor.key("Return")
        editor.gone("Agent Creation Template")
        editor.wait_for(lambda: editor.text().startswith(b":(mm, Courier,(\r\n\t:(pc,( \r\n"),
                        "the skeleton")
        check(editor.text().endswith(b"\t))\r\n))\r\n"), "the skeleton's end")
        check(editor.text().count(b"\r\n") == 24, "the skeleton has 24 lines")
        time.sleep(1)
        editor.shot(window, "editor-skeleton-inserted")
    finally:
        finish(editor)


@scenario
def editor_colour_changed_in_choose_color_recolours_the_view(ctx, display):
    editor, window = start(ctx, display, eg.DEMO)
    try:
        editor.wait_for(lambda: eg.coloured(editor), "the script's colours")
        comment_box = eg.character_boxes(editor, [(0, 22)])[0]
        editor.command(COLORS)
        dialog = editor.dialog("Choose Color")
        check(editor.dctl("selected", "Choose Color", ELEMENT_LIST).strip() == "0",
              "the first element is selected")
        check(editor.dctl("selected", "Choose Color", COLOR_LIST).strip() != "-1",
              "the comments' colour is selected in the list")
        editor.shot(dialog, "editor-choose-color")
        # Comments come first; one entry up from their green is maroon.
        editor.key("Tab", "Up")
        time.sleep(0.3)
        editor.shot(dialog, "editor-choose-color-maroon")
        editor.key("Return")
        editor.gone("Choose Color")
        maroon, green = (128, 0, 0), eg.COMMENT

        def recoloured():
            client, rows = editor.grab_client("editor-colours-after")
            return (eg.shows(rows, client, comment_box, maroon) and
                    not eg.shows(rows, client, comment_box, green))
        editor.wait_for(recoloured, "the comment in maroon")
        editor.shot(window, "editor-recoloured")
    finally:
        finish(editor)


@scenario
def editor_set_tab_stops_4_moves_the_column_pane_from_9_to_5(ctx, display):
    editor, window = start(ctx, display)
    try:
        editor.type("abcd")
        editor.wait_text(b"abcd")
        time.sleep(0.5)
        five = editor.column_pane("editor-column-5")
        editor.key("ctrl+a", "Tab")
        editor.type("x")
        editor.key("Left")
        editor.wait_text(b"\tx")
        time.sleep(0.5)
        nine = editor.column_pane("editor-column-9")
        check(nine != five, "a tab of 8 characters shows column 5")
        before = editor.positions(0, 1)
        editor.shot(window, "editor-tab-of-8")
        editor.key("alt+v", "t")
        dialog = editor.dialog("Set Tab Stops")
        check(editor.item("Set Tab Stops", TAB_EDIT) == "8", "the dialog shows 8 characters")
        editor.shot(dialog, "editor-set-tab-stops")
        editor.type("4")
        editor.key("Return")
        editor.gone("Set Tab Stops")
        editor.key("End", "Left")
        time.sleep(0.5)
        after = editor.positions(0, 1)
        check(after[1][0] - after[0][0] == (before[1][0] - before[0][0]) // 2,
              f"the tab's width went from {before} to {after}")
        check(editor.column_pane("editor-column-after-tab-stops") == five,
              "the column pane does not show 5")
        editor.shot(window, "editor-tab-of-4")
    finally:
        finish(editor)


@scenario
def editor_run_agent_dialog_keeps_its_list_while_the_editor_runs(ctx, display):
    editor, window = start(ctx, display)
    try:
        editor.command(RUN_AGENT)
        dialog = editor.dialog("Run Agent")
        editor.type("courier.stp")
        editor.key("alt+d")  # Add
        editor.key("Return")
        editor.gone("Run Agent")
        editor.command(RUN_AGENT)
        dialog = editor.dialog("Run Agent")
        editor.shot(dialog, "editor-run-agent")
        editor.key("Escape")
        editor.gone("Run Agent")
        check(editor.text() == b"", "Run Agent wrote into the script")
    finally:
        finish(editor)


def page_texts(spool):
    pages = []
    while os.path.exists(os.path.join(spool, f"page-{len(pages) + 1}.txt")):
        with open(os.path.join(spool, f"page-{len(pages) + 1}.txt"), "rb") as f:
            pages.append(f.read().decode("utf-8", "replace").replace("\u00a0", " "))
    return pages


@scenario
def editor_print_puts_the_page_setup_on_every_page_and_preview_opens_at_the_caret(ctx,
                                                                                  display):
    if not shutil.which("gs"):
        raise AssertionError("ghostscript is missing")
    spool = tempfile.mkdtemp(prefix="quill-print-")
    done = os.path.join(spool, "done")
    port = (f"|cat > {spool}/job.ps; gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite "
            f"-sOutputFile={spool}/page-%d.txt {spool}/job.ps; touch {done}")
    data = b"\r\n".join(b":(ps,line %d)" % i for i in range(1, 151))
    editor, window = start(ctx, display, data, "printed.scr")
    try:
        result = subprocess.run(["wine", ctx.testprinter, "install", port], env=editor.env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        check(result.returncode == 0, f"no test printer: {result.stderr}")
        editor.key("alt+f", "u")  # Page Setup
        setup = editor.dialog("Page Setup")
        editor.type("Notes")
        editor.key("Tab", "space")  # File Name
        editor.key("Tab", "Tab", "Tab")
        editor.type("Footer")
        editor.key("Tab", "Tab", "Tab", "space")  # Page Number
        editor.shot(setup, "editor-page-setup")
        editor.key("Return")
        editor.gone("Page Setup")

        editor.key("ctrl+p")
        printing = editor.dialog("Print")
        editor.shot(printing, "editor-print-dialog")
        editor.key("Return")
        editor.wait_for(lambda: os.path.exists(done), "the printed job", 60)
        pages = page_texts(spool)
        check(len(pages) >= 2, f"{len(pages)} pages printed")
        for number, text in enumerate(pages, 1):
            check("Notes" in text, f"page {number} has no header text")
            check("File: C:\\quillgui\\printed.scr" in text, f"page {number} has no file name")
            check("Footer" in text and f"Page: {number}" in text,
                  f"page {number} has no footer with its number")
        check(":(ps,line 1)" in pages[0] and ":(ps,line 150)" in pages[-1],
              "the script's first and last lines")

        # The caret on a line of the second page: preview opens there.
        editor.key("ctrl+g")
        editor.dialog("Go to Line")
        editor.type("70")
        editor.key("Return")
        editor.gone("Go to Line")
        editor.xdotool("windowfocus", "--sync", window)
        editor.key("alt+f", "v")
        editor.wait_for(lambda: editor.dctl("status").strip() == "Page 2",
                        "the preview at page 2")
        time.sleep(1)
        editor.shot(window, "editor-print-preview")
        editor.key("Escape")
        editor.wait_for(lambda: editor.dctl("status").strip() != "Page 2", "the preview closed")
        editor.shot(window, "editor-after-preview")
    finally:
        subprocess.run(["wine", ctx.testprinter, "remove"], env=editor.env,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        finish(editor)
        shutil.rmtree(spool, ignore_errors=True)


def main():
    return scenarios.main(SCENARIOS, "gui_editor_dialogs", Context,
                          ["--quill", "--quillctl", "--dialogctl", "--testprinter"],
                          lambda ctx: eg.make_prefix(ctx.prefix))


if __name__ == "__main__":
    sys.exit(main())
