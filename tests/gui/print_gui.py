"""GUI scenarios of printing: Page Setup from the File menu keeping its values across a restart,
and the cancel dialog of a job, run by gui_test.py (register())."""
import time

import driver

PAGE_SETUP = 8  # the File menu's command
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
        browser = ctx.browser(display)
        browser.start_server()
        try:
            browser.start()
            window = browser.wait_window(driver.START_PAGE_TITLE, timeout=120)
            time.sleep(1.0)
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
