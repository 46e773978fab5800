"""GUI scenarios of the History tool window, run by gui_test.py (register())."""
import time

import testsite


def register(gui):
    scenario, check = gui.scenario, gui.check

    @scenario
    def history_window_lists_visited_pages_and_go_to_loads_one(ctx, display):
        with testsite.Site() as site:
            browser, window = gui.browse(ctx, display, gui.TOOLBAR_INI)
            try:
                gui.load_typed_url(browser, site.url("/long.html"), testsite.LONG_TITLE)
                time.sleep(1.0)
                gui.load_typed_url(browser, site.url("/second.html"), testsite.SECOND_TITLE)
                check(ctx.ctl(browser, "command", 23).returncode == 0, "History not sent")
                history = browser.wait_window(r"^History$", timeout=30)
                time.sleep(0.5)
                ctx.shot(browser, history, "history-window")
                # Newest first: line 0 is the page on screen, line 1 the one before it.
                browser.xdotool("windowactivate", "--sync", history)
                browser.key("Down")
                time.sleep(0.3)
                ctx.shot(browser, history, "history-window-second-line")
                browser.key("alt+g")
                browser.wait_page(testsite.LONG_TITLE, timeout=30)
            finally:
                browser.kill()
                browser.stop_server()
