"""GUI scenarios of the hotlist DLL's window and dialogs, run by gui_test.py (SCENARIOS).
They drive navora.exe as the other scenarios do and reach the hotlist window through the
hotctl helper (hotctl.cpp) in the same Wine prefix."""
import os
import subprocess
import time

import driver
import testsite

HOTLIST_TITLE = r"^Hotlist$"
ADD_URL = "Add URL to  Hotlist"
ADD_FOLDER = "Add Folder to  Hotlist"
FOLDERS, CONTENTS, STATUS = 1, 2, 3
ROW = 18  # row height of the tree control with the default GUI font and 16-pixel pictures


class Hot:
    """The hotlist window of a running browser, through hotctl."""

    def __init__(self, ctx, browser):
        self.ctx, self.browser = ctx, browser
        self.exe = os.path.join(ctx.build, "tests", "gui", "hotctl.exe")

    def run(self, *args):
        return subprocess.run(["wine", self.exe] + [str(a) for a in args], env=self.browser.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=60)

    def out(self, *args):
        return self.run(*args).stdout.decode("latin-1").strip()

    def visible(self):
        return self.run("visible").returncode == 0

    def rows(self, tree):
        text = self.out("rows", tree)
        return int(text) if text.isdigit() else -1

    def wait(self, predicate, what, timeout=20):
        return driver.wait_until(predicate, timeout, step=0.3, what=what)

    def wait_rows(self, tree, count):
        self.wait(lambda: self.rows(tree) == count, f"{count} rows in tree {tree}")

    def dialog(self, caption):
        """Waits for the dialog and returns its X window."""
        return self.browser.wait_window("^" + caption.replace("?", "\\?") + "$", timeout=30)

    def click_row(self, tree, place, level=0):
        """A click on the text of shown row `place` (rows at `level`)."""
        left, top, _, _ = map(int, self.out("rect", tree).split())
        self.browser.click(left + 1 + (level + 1) * ROW + 2 + 16 + 4 + 8,
                           top + 1 + place * ROW + ROW // 2)
        time.sleep(0.4)

    def shot(self, window, name):
        time.sleep(0.5)
        return self.ctx.shot(self.browser, window, name)


def hotlist_files(windows):
    return [os.path.join(windows, n) for n in ("nhotlist.htm", "nhotlist.bak")]


def start(gui, ctx, display, files=None):
    """A browser with no hotlist files (or the given {name: text}) in its Windows directory."""
    windows = ctx.browser(display).windows_dir()
    for path in hotlist_files(windows):
        if os.path.exists(path):
            os.remove(path)
    for name, text in (files or {}).items():
        with open(os.path.join(windows, name), "w", newline="\r\n") as f:
            f.write(text)
    browser, window = gui.browse(ctx, display)
    return browser, window, Hot(ctx, browser)


def open_hotlist(gui, ctx, browser, hot):
    gui.check(ctx.ctl(browser, "command", 24).returncode == 0, "no frame for Navigate > Hotlist")
    window = browser.wait_window(HOTLIST_TITLE, timeout=30)
    hot.wait(hot.visible, "the hotlist window")
    return window


def scenario_add_move_goto_and_save(gui, ctx, display):
    check = gui.check
    with testsite.Site() as site:
        browser, frame, hot = start(gui, ctx, display)
        try:
            url = site.url("/second.html")
            gui.load_typed_url(browser, url, testsite.SECOND_TITLE)
            window = open_hotlist(gui, ctx, browser, hot)
            check(hot.rows(FOLDERS) == 1 and hot.rows(CONTENTS) == 0,
                  "a first hotlist is not the empty root")
            hot.shot(window, "hotlist-empty")

            # Add Current fills the Add URL dialog with the page.
            ctx.ctl(browser, "command", 25)
            dialog = hot.dialog(ADD_URL)
            check(hot.out("dlgtext", ADD_URL, 1005) == testsite.SECOND_TITLE,
                  f"the title {hot.out('dlgtext', ADD_URL, 1005)!r}")
            check(hot.out("dlgtext", ADD_URL, 1006) == url, f"the URL {hot.out('dlgtext', ADD_URL, 1006)!r}")
            hot.shot(dialog, "hotlist-add-url")
            hot.run("press", ADD_URL, 1)
            hot.wait_rows(CONTENTS, 1)
            check(hot.out("text", STATUS) == url, "the added URL is not the selected one")

            # A folder beside it.
            hot.run("command", 40034)
            dialog = hot.dialog(ADD_FOLDER)
            hot.run("settext", ADD_FOLDER, 1002, "Later")
            hot.run("settext", ADD_FOLDER, 1004, "Read <soon> & then")
            hot.shot(dialog, "hotlist-add-folder")
            hot.run("press", ADD_FOLDER, 1)
            hot.wait_rows(CONTENTS, 2)
            hot.wait_rows(FOLDERS, 2)

            # The URL moves into the folder: selected, grabbed, the folder picked, Move.
            hot.click_row(CONTENTS, 0)
            hot.run("command", 40049)
            move = hot.dialog("Hotlist Items to Move")
            check(hot.out("dlgtext", "Hotlist Items to Move", 1016) == "Hotlist", "the source")
            browser.xdotool("windowmove", "--sync", move, 560, 440)  # off the folder tree
            time.sleep(0.5)
            hot.click_row(FOLDERS, 1, level=1)
            hot.wait(lambda: hot.out("dlgtext", "Hotlist Items to Move", 1017) == "Later",
                     "the destination")
            hot.shot(move, "hotlist-move")
            hot.run("press", "Hotlist Items to Move", 1)
            question = hot.dialog("Are You Sure?")
            hot.shot(question, "hotlist-move-question")
            hot.run("press", "Are You Sure?", 6)  # Yes
            hot.wait_rows(CONTENTS, 1)  # Later's contents: the moved URL
            hot.shot(window, "hotlist-moved")

            # Go to hands the entry to the browser, which leaves the page it went back to.
            ctx.ctl(browser, "command", 20)
            driver.wait_until(lambda: "Welcome" in ctx.ctl(browser, "title").stdout.decode(),
                              30, what="the start page again")
            hot.run("command", 40014)
            go = hot.dialog("Go to")
            check(hot.out("dlgtext", "Go to", 1006) == url, "Go to does not show the URL")
            hot.shot(go, "hotlist-goto")
            hot.run("press", "Go to", 1)
            browser.wait_page(testsite.SECOND_TITLE, timeout=30)
            hot.wait(lambda: not hot.visible(), "the hotlist window to hide")

            # Closed and opened again: the same window; Save writes the change.
            window = open_hotlist(gui, ctx, browser, hot)
            hot.run("command", 40015)  # Exit hides
            hot.wait(lambda: not hot.visible(), "Exit to hide the window")
            window = open_hotlist(gui, ctx, browser, hot)
            check(hot.rows(FOLDERS) == 2, "the reopened window lost its folder")
            hot.shot(window, "hotlist-reopened")
            hot.run("command", 40040)
            path = hotlist_files(browser.windows_dir())[0]
            hot.wait(lambda: os.path.exists(path), "nhotlist.htm")
            text = open(path, "rb").read().decode("latin-1")
            expect = (f"<title>Hotlist</title>\r\n\r\n<h1>Hotlist Page</h1>\r\n"
                      f"<ul><h3>Later</h3>Read &lt;soon&gt; &amp; then\r\n"
                      f"\t<li><a href=\"{url}\">{testsite.SECOND_TITLE}</a>\r\n</ul>\r\n")
            check(text == expect, f"nhotlist.htm holds {text!r}")
        finally:
            browser.kill()
            browser.stop_server()


SAVED = ("<title>Hotlist</title>\n\n<h1>Hotlist Page</h1>\n"
         "<a href=\"http://one.example/\">One</a><br>\n"
         "<a href=\"http://two.example/\">Two</a><br>\n"
         "<ul><h3>Box</h3>a box\n"
         "\t<li><a href=\"http://inside.example/\">Inside</a>\n"
         "</ul>\n")
NETSCAPE = ("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n"
            "<DL><p>\n    <DT><H3 ADD_DATE=\"1\">Imported</H3>\n    <DL><p>\n"
            "        <DT><A HREF=\"http://imported.example/\" ADD_DATE=\"2\">Far away</A>\n"
            "        <DD>dropped\n    </DL><p>\n    <HR>\n</DL>\n")


def scenario_edit_copy_delete_import(gui, ctx, display):
    check = gui.check
    browser, frame, hot = start(gui, ctx, display, {"nhotlist.htm": SAVED, "marks.htm": NETSCAPE})
    try:
        window = open_hotlist(gui, ctx, browser, hot)
        check(hot.rows(FOLDERS) == 2 and hot.rows(CONTENTS) == 3, "the saved hotlist")
        backup = hotlist_files(browser.windows_dir())[1]
        check(open(backup).read() == SAVED, "the file that read is not the backup")

        # Edit URL renames the selected entry.
        hot.click_row(CONTENTS, 1)
        hot.run("command", 40036)
        edit = hot.dialog("Edit Hotlist URL")
        check(hot.out("dlgtext", "Edit Hotlist URL", 1006) == "http://two.example/", "Edit URL")
        hot.run("settext", "Edit Hotlist URL", 1005, "Two & more")
        hot.shot(edit, "hotlist-edit-url")
        hot.run("press", "Edit Hotlist URL", 1)
        hot.wait(lambda: hot.out("text", STATUS) == "http://two.example/", "the edited entry")

        # Edit Folder on the current folder (the root), cancelled.
        hot.run("command", 40035)
        folder = hot.dialog("Edit Hotlist Folder")
        check(hot.out("dlgtext", "Edit Hotlist Folder", 1002) == "Hotlist", "Edit Folder")
        hot.shot(folder, "hotlist-edit-folder")
        hot.run("press", "Edit Hotlist Folder", 2)

        # Copy the renamed entry into Box.
        hot.click_row(CONTENTS, 1)
        hot.run("command", 40053)
        copy = hot.dialog("Hotlist Items to Copy")
        browser.xdotool("windowmove", "--sync", copy, 560, 440)
        time.sleep(0.5)
        hot.click_row(FOLDERS, 1, level=1)
        hot.wait(lambda: hot.out("dlgtext", "Hotlist Items to Copy", 1017) == "Box", "Box")
        hot.shot(copy, "hotlist-copy")
        hot.run("press", "Hotlist Items to Copy", 1)
        hot.dialog("Are You Sure?")
        hot.run("press", "Are You Sure?", 6)
        hot.wait_rows(CONTENTS, 2)  # Box: Inside and the copy

        # Delete the copy again, through the Delete dialog.
        hot.click_row(CONTENTS, 1)
        hot.run("command", 40038)
        delete = hot.dialog("Delete Items from Hotlist")
        hot.shot(delete, "hotlist-delete")
        hot.run("press", "Delete Items from Hotlist", 1)
        hot.wait_rows(CONTENTS, 1)

        # Import a Netscape file into Box.
        hot.run("command", 40012)
        imp = hot.dialog("Import Hotlist")
        path = "C:\\windows\\marks.htm"
        hot.run("settext", "Import Hotlist", 1018, path)
        hot.run("combo", "Import Hotlist", 1021, 1)
        hot.run("press", "Import Hotlist", 3)
        hot.wait(lambda: hot.out("dlgtext", "Import Hotlist", 1017) == "Box", "the import target")
        time.sleep(1.0)
        hot.shot(imp, "hotlist-import")
        hot.run("press", "Import Hotlist", 1)
        hot.wait_rows(CONTENTS, 2)
        hot.wait_rows(FOLDERS, 3)
        hot.shot(window, "hotlist-imported")

        hot.run("command", 40040)
        path = hotlist_files(browser.windows_dir())[0]
        hot.wait(lambda: "Imported" in open(path, "rb").read().decode("latin-1"), "the save")
        text = open(path, "rb").read().decode("latin-1")
        check("<a href=\"http://two.example/\">Two &amp; more</a><br>\r\n" in text, text)
        check("\t<ul><h3>Imported</h3>\r\n\t\t<li><a href=\"http://imported.example/\">"
              "Far away</a>\r\n\t</ul>\r\n" in text, text)
        check(text.count("Two &amp; more") == 1, "the deleted copy is still there")
    finally:
        browser.kill()
        browser.stop_server()


# The scenarios, each called with gui_test.py itself as `gui`, and their names.
SCENARIOS = [
    (scenario_add_move_goto_and_save, "hotlist_window_adds_moves_goes_to_and_saves"),
    (scenario_edit_copy_delete_import, "hotlist_dialogs_edit_copy_delete_and_import"),
]
