"""GUI scenarios of the History tool window, the Preferences dialog, the
toolbar's tooltips and the globe, run by gui_test.py (register())."""
import os
import time

import driver

import testsite

YELLOW = bytes((255, 255, 132))  # the tip's background
GLOBE = 336  # the globe's control id in the URL bar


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

    @scenario
    def preferences_change_the_home_page_and_link_colour_and_keep_them_across_a_restart(ctx, display):
        with testsite.Site() as site:
            home = site.url("/second.html")
            browser, window = gui.browse(ctx, display)
            try:
                check(ctx.ctl(browser, "command", 18).returncode == 0, "Preferences not sent")
                prefs = browser.wait_window(r"^Preferences$", timeout=30)
                time.sleep(0.5)
                ctx.shot(browser, prefs, "preferences")
                browser.xdotool("windowactivate", "--sync", prefs)
                browser.key("alt+h")  # the home page field, its text selected
                time.sleep(0.2)
                browser.type(home)
                browser.key("alt+l")  # the link colour's Set... button
                time.sleep(0.2)
                browser.key("space")
                picker = browser.wait_window(r"^Link Color$", timeout=30)
                time.sleep(0.5)
                ctx.shot(browser, picker, "link-color")
                browser.key("Tab")  # from blue, the current colour, to magenta
                browser.key("space")
                browser.key("Return")
                driver.wait_until(lambda: not browser.windows(r"^Link Color$") or None, 20,
                                  what="the picker closed")
                browser.key("alt+b")  # the cache directory's Browse...
                chooser = browser.wait_window(r"^Select Directory$", timeout=30)
                time.sleep(0.5)
                ctx.shot(browser, chooser, "select-directory")
                browser.key("Escape")
                driver.wait_until(lambda: not browser.windows(r"^Select Directory$") or None, 20,
                                  what="Select Directory closed")
                confirm_and_check(browser, home)
            finally:
                browser.kill()
                browser.stop_server()
            # A new run reads both back: the home page is its first page, the dialog shows
            # them and OK writes them unchanged.
            browser = ctx.browser(display)
            browser.start_server()
            try:
                browser.start()
                browser.wait_window(testsite.SECOND_TITLE, timeout=120)
                time.sleep(1.0)
                check(ctx.ctl(browser, "command", 18).returncode == 0, "Preferences not sent")
                prefs = browser.wait_window(r"^Preferences$", timeout=30)
                time.sleep(0.5)
                ctx.shot(browser, prefs, "preferences-after-restart")
                browser.xdotool("windowactivate", "--sync", prefs)
                confirm_and_check(browser, home)
            finally:
                browser.kill()
                browser.stop_server()

    def confirm_and_check(browser, home):
        """OK from the home page field; the ini file then holds both settings."""
        browser.key("alt+h")
        browser.key("Return")
        driver.wait_until(lambda: not browser.windows(r"^Preferences$") or None, 20,
                          what="Preferences closed")
        settings = browser.read_ini()
        check(settings.get("Main", {}).get("Home Page") == home, f"[Main] {settings.get('Main')}")
        check(settings.get("Settings", {}).get("Anchor Color") == "255,0,255",
              f"[Settings] {settings.get('Settings')}")

    @scenario
    def a_tooltip_appears_over_a_toolbar_button_after_the_delay_and_goes_again(ctx, display):
        browser, window = gui.browse(ctx, display, gui.TOOLBAR_INI)
        try:
            left, top, right, bottom = gui.rect(ctx, browser, gui.BACK_BUTTON)
            x, y = (left + right) // 2, (top + bottom) // 2
            browser.xdotool("windowactivate", "--sync", window)
            browser.xdotool("mousemove", "--sync", x - 3, y - 3)
            browser.xdotool("mousemove", "--sync", x, y)
            area = (x - 4, y + 12, x + 160, y + 44)
            path = os.path.join(ctx.artifacts, f"tooltip-{driver.timestamp()}.png")

            def tip_shown():
                browser.grab(area, path)
                return YELLOW in driver.raw_pixels(path) or None

            driver.wait_until(tip_shown, 15, what="the tooltip under the Back button")
            browser.grab((max(0, x - 120), max(0, y - 40), x + 200, y + 60),
                         os.path.join(ctx.artifacts, f"tooltip-context-{driver.timestamp()}.png"))
            driver.wait_until(lambda: not tip_shown() or None, 20, what="the tooltip hidden again")
        finally:
            browser.kill()
            browser.stop_server()

    @scenario
    def the_globe_turns_during_a_slow_load_and_stops_after_it(ctx, display):
        with testsite.Site() as site:
            browser, window = gui.browse(ctx, display)
            try:
                globe = gui.rect(ctx, browser, GLOBE)
                path = os.path.join(ctx.artifacts, f"globe-{driver.timestamp()}.png")

                def picture():
                    browser.grab(globe, path)
                    return driver.raw_pixels(path)

                still = picture()
                gui.start_slow_load(ctx, browser, site)
                frames = set()
                driver.wait_until(lambda: (frames.add(picture()), len(frames) >= 3)[1] or None, 20,
                                  what="three different globe frames during the load")
                ctx.shot(browser, window, "globe-turning")
                browser.key("Escape")
                driver.wait_until(lambda: site.aborted == 1, 30, what="Esc to end the load")
                driver.wait_until(lambda: picture() == still or None, 10,
                                  what="the globe back at its first frame")
                time.sleep(0.5)
                check(picture() == still, "the globe kept turning after the load")
            finally:
                browser.kill()
                browser.stop_server()
