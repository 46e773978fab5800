"""GUI scenarios of printing: Page Setup from the File menu keeping its values across a restart,
the cancel dialog of a job, the printer that scripts/run gives its prefix and the printer lines
of Support Information, run by gui_test.py (register())."""
import glob
import os
import re
import shutil
import tempfile
import time

import driver

PRINT = 7  # the File menu's commands
PAGE_SETUP = 8
# The dialog's edits: margins left, right, top, bottom; header left, right; footer left, right.
EDITS = (1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080)
TYPED = ("1", "0.5", "1.25", "abc", "Head &u", "&p/&P", "&T", "x" * 64)
SHOWN = ("1.00", "0.50", "1.25", "0.00", "Head &u", "&p/&P", "&T", "x" * 64)
STORED = {"margin_left": "1.000000", "margin_top": "1.250000", "margin_right": "0.500000",
          "margin_bottom": "0.000000", "header_left": "Head &u", "header_right": "&p/&P",
          "footer_left": "&T", "footer_right": "x" * 64}
DEFAULTS = ("0.75", "0.75", "0.75", "0.75", "&w", "Page &p of &P", "&D", "&t")


def register(gui):
    scenario, check = gui.scenario, gui.check

    def open_from_file_menu(browser, window):
        browser.xdotool("windowactivate", "--sync", window)
        browser.key("alt+f")
        time.sleep(0.3)
        browser.key("g")
        dialog = browser.wait_window(r"^Page Setup$", timeout=30)
        time.sleep(0.5)
        return dialog

    def shown(ctx, browser):
        values = []
        for control in EDITS:
            result = ctx.ctl(browser, "dlgtext", "Page Setup", control)
            check(result.returncode == 0, "no Page Setup dialog")
            values.append(result.stdout.decode("latin-1").rstrip("\r\n"))
        return tuple(values)

    def x_window_at(browser, left, top, right, bottom):
        """The mapped X window that lies within a window's screen rectangle (the dialog has no
        caption to find it by): the largest, its frame being Wine's own."""
        found = []
        for wid in browser.xdotool("search", "--onlyvisible", "--name", ".*").split():
            geometry = browser.xdotool("getwindowgeometry", "--shell", wid)
            g = dict(line.split("=", 1) for line in geometry.split())
            x, y, w, h = (int(g[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
            if left <= x and top <= y and x + w <= right and y + h <= bottom:
                found.append((w * h, wid))
        check(found, "no X window for the cancel dialog")
        return max(found)[1]

    def closed(browser):
        driver.wait_until(lambda: not browser.windows(r"^Page Setup$") or None, 20,
                          what="Page Setup closed")

    @scenario
    def page_setup_from_the_file_menu_keeps_its_values_across_a_restart(ctx, display):
        browser, window = gui.browse(ctx, display)
        try:
            dialog = open_from_file_menu(browser, window)
            ctx.shot(browser, dialog, "page-setup-defaults")
            check(shown(ctx, browser) == DEFAULTS, f"defaults {shown(ctx, browser)}")
            # The command again while it is open brings the same dialog forward.
            check(ctx.ctl(browser, "command", PAGE_SETUP).returncode == 0, "command not sent")
            time.sleep(0.5)
            check(len(browser.windows(r"^Page Setup$")) == 1, "a second Page Setup dialog")
            browser.xdotool("windowactivate", "--sync", dialog)
            # The focus starts in Left with its text selected; Tab selects each next edit's.
            for i, text in enumerate(TYPED):
                if i:
                    browser.key("Tab")
                browser.type(text)
            ctx.shot(browser, dialog, "page-setup-typed")
            browser.key("Return")
            closed(browser)
            # Stored as the dialog goes, which may be just after its window has gone.
            driver.wait_until(lambda: browser.read_ini().get("PageSetup"), 20,
                              what="[PageSetup] written")
            stored = browser.read_ini().get("PageSetup", {})
            check(stored == STORED and list(stored) == list(STORED), f"[PageSetup] {stored}")
        finally:
            browser.kill()
            browser.stop_server()
        browser, window = gui.start_again(ctx, display)
        try:
            dialog = open_from_file_menu(browser, window)
            ctx.shot(browser, dialog, "page-setup-after-restart")
            check(shown(ctx, browser) == SHOWN, f"after the restart {shown(ctx, browser)}")
            # Cancel keeps the record and the file as they are.
            browser.xdotool("windowactivate", "--sync", dialog)
            browser.key("BackSpace")
            browser.key("Escape")
            closed(browser)
            check(browser.read_ini().get("PageSetup", {}) == STORED, "Cancel changed the file")
        finally:
            browser.kill()
            browser.stop_server()

    @scenario
    def a_print_job_shows_its_cancel_dialog(ctx, display):
        printer = os.path.join(os.path.dirname(ctx.navctl), "testprinter.exe")
        spool = tempfile.mkdtemp(prefix="navora-print-")
        job, release = os.path.join(spool, "job.ps"), os.path.join(spool, "release")
        # The port keeps the job in the driver until the scenario has seen its dialog (at most
        # 30 s), so the dialog stays up.
        port = (f"|cat > {job}; i=0; while [ ! -e {release} ] && [ $i -lt 300 ]; "
                f"do sleep 0.1; i=$((i+1)); done")
        browser, window = gui.browse(ctx, display)
        try:
            result = browser.navctl("install", port, navctl=printer)
            check(result.returncode == 0, f"no test printer: {result.stderr}")
            check(ctx.ctl(browser, "command", PRINT).returncode == 0, "Print not sent")
            dialog = browser.wait_window(r"^Print$", timeout=30)
            time.sleep(0.5)
            ctx.shot(browser, dialog, "print-dialog")
            browser.xdotool("windowactivate", "--sync", dialog)
            browser.key("Return")
            seen = []

            def on_its_page():
                result = ctx.ctl(browser, "printing", 1000)
                lines = result.stdout.decode("latin-1").splitlines()
                seen[:] = lines
                return result.returncode == 0 and lines[2:] == ["Page 1 of 1..."]
            driver.wait_until(on_its_page, 30, what="the cancel dialog on page 1")
            left, top, right, bottom = (int(v) for v in seen[0].split())
            time.sleep(0.5)
            ctx.shot(browser, x_window_at(browser, left, top, right, bottom),
                     "print-cancel-dialog")
            open(release, "w").close()
            driver.wait_until(lambda: ctx.ctl(browser, "printing").returncode == 1, 40,
                              what="the cancel dialog gone")
            check("%%Page: 1" in open(job, encoding="latin-1").read(), "the page was not printed")
        finally:
            open(release, "w").close()
            browser.navctl("remove", navctl=printer)
            browser.kill()
            browser.stop_server()
            shutil.rmtree(spool, ignore_errors=True)

    def print_and_wait(ctx, browser, job_done, what):
        """File > Print, the Print dialog confirmed, until job_done() says the job is out."""
        check(ctx.ctl(browser, "command", PRINT).returncode == 0, "Print not sent")
        try:
            dialog = browser.wait_window(r"^Print$", timeout=30)
        except driver.Timeout:
            shown = browser.windows(".+")
            raise AssertionError(f"no Print dialog; the windows are {sorted(shown.values())}")
        time.sleep(0.5)
        ctx.shot(browser, dialog, f"print-dialog-{what}")
        # Without a printer a message box of that caption says so (its text is control 0xFFFF).
        said = ctx.ctl(browser, "dlgtext", "Print", 0xFFFF).stdout.decode("latin-1").strip()
        check("install" not in said, f"File > Print says: {said}")
        browser.xdotool("windowactivate", "--sync", dialog)
        browser.key("Return")
        driver.wait_until(job_done, 60, what=f"the {what} job written")

    @scenario
    def printing_works_in_the_prefix_that_run_makes(ctx, display):
        # The prefix as a user's first scripts/run leaves it.
        gui.run_script(ctx)
        out = os.path.join(ctx.top, "build", "print")
        before = set(glob.glob(os.path.join(out, "*.ps")))

        def new_jobs():
            return sorted(set(glob.glob(os.path.join(out, "*.ps"))) - before)

        def printed():
            jobs = new_jobs()
            return jobs and "%%EOF" in open(jobs[0], encoding="latin-1").read()
        browser, window = gui.browse(ctx, display)
        try:
            print_and_wait(ctx, browser, printed, "file")
            check(len(new_jobs()) == 1, f"jobs written: {new_jobs()}")
            check("%%Page: 1" in open(new_jobs()[0], encoding="latin-1").read(),
                  "the page was not printed")
        finally:
            browser.kill()
            browser.stop_server()
            for job in new_jobs():
                os.remove(job)

    def support_printer_text(ctx, browser, name):
        """Support Information's Printer Support text, the dialog opened from About and both
        closed again."""
        check(ctx.ctl(browser, "command", 31).returncode == 0, "About not sent")
        about = browser.wait_window(r"^About Tarvik Quellin 16$", timeout=30)
        time.sleep(0.5)
        browser.xdotool("windowactivate", "--sync", about)
        browser.key("alt+s")
        support = browser.wait_window(r"^Support Information$", timeout=30)
        time.sleep(0.5)
        ctx.shot(browser, support, f"support-information-{name}")
        result = ctx.ctl(browser, "dlgtext", "Support Information", 997)
        check(result.returncode == 0, "no Printer Support text")
        browser.xdotool("windowactivate", "--sync", support)
        browser.key("Return")
        driver.wait_until(lambda: not browser.windows(r"^Support Information$") or None, 20,
                          what="Support Information closed")
        browser.xdotool("windowactivate", "--sync", about)
        browser.key("Return")
        driver.wait_until(lambda: not browser.windows(r"^About Tarvik Quellin 16$") or None, 20,
                          what="About closed")
        return result.stdout.decode("latin-1").replace("\r", "").rstrip("\n")

    @scenario
    def support_information_shows_the_printer_chosen_for_printing(ctx, display):
        printer = os.path.join(os.path.dirname(ctx.navctl), "testprinter.exe")
        spool = tempfile.mkdtemp(prefix="navora-print-")
        job = os.path.join(spool, "job.ps")
        browser, window = gui.browse(ctx, display)
        try:
            text = support_printer_text(ctx, browser, "before-printing")
            check(text == "[No printer currently set up in Quellin]", f"before printing: {text!r}")
            result = browser.navctl("install", f"|cat > {job}", navctl=printer)
            check(result.returncode == 0, f"no test printer: {result.stderr}")
            print_and_wait(ctx, browser, lambda: os.path.exists(job) and "%%EOF" in open(
                job, encoding="latin-1").read(), "test")
            lines = support_printer_text(ctx, browser, "after-printing").split("\n")
            patterns = [r"\[[^,\]]+,Test PostScript Printer,[^\]]+\]",
                        r"\[ver 0x[0-9a-f]{8}\]\[tech 2\]\[text 0x[0-9a-f]{8}\]",
                        r"\[cap 0x[0-9a-f]{8}\]( [A-Z0-9_]+)+"]
            check(len(lines) == 3 and all(re.fullmatch(p, line) for p, line in
                                          zip(patterns, lines)), f"after printing: {lines}")
        finally:
            browser.navctl("remove", navctl=printer)
            browser.kill()
            browser.stop_server()
            shutil.rmtree(spool, ignore_errors=True)
