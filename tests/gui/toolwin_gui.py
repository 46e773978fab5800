"""GUI scenarios of the History and Hotlist tool windows, the Preferences dialog, the
toolbar's tooltips and the globe, run by gui_test.py (register())."""
import os
import time

import driver

import testsite

YELLOW = bytes((255, 255, 132))  # the tip's background
GLOBE = 336  # the globe's control id in the URL bar
CMD_OPEN_URL, CMD_HISTORY = 3, 23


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

        # Written as the dialog goes, which may be just after its window has gone.
        def stored():
            settings = browser.read_ini()
            return (settings.get("Main", {}).get("Home Page") == home
                    and settings.get("Settings", {}).get("Anchor Color") == "255,0,255")
        try:
            driver.wait_until(stored, 10, what="the settings in navora.ini")
        except driver.Timeout:
            pass
        settings = browser.read_ini()
        check(settings.get("Main", {}).get("Home Page") == home, f"[Main] {settings.get('Main')}")
        check(settings.get("Settings", {}).get("Anchor Color") == "255,0,255",
              f"[Settings] {settings.get('Settings')}")

    def tip_state(ctx, browser):
        """(visible, (left, top, right, bottom)) of the "Quellin_ToolTip" popup itself."""
        result = ctx.ctl(browser, "shown", "Quellin_ToolTip")
        check(result.returncode == 0, "no tooltip window")
        values = [int(v) for v in result.stdout.split()]
        return values[0] == 1, tuple(values[1:])

    @scenario
    def a_tooltip_appears_over_a_toolbar_button_after_the_delay_and_goes_again(ctx, display):
        browser, window = gui.browse(ctx, display, gui.TOOLBAR_INI)
        try:
            # The button bar's Open URL from rest, then the URL bar's Back.
            for number, control in enumerate((CMD_OPEN_URL, gui.BACK_BUTTON)):
                left, top, right, bottom = gui.rect(ctx, browser, control)
                x, y = (left + right) // 2, (top + bottom) // 2
                browser.xdotool("mousemove", "--sync", x - 3, y - 3)
                moved = time.monotonic()
                browser.xdotool("mousemove", "--sync", x, y)
                shown, _ = tip_state(ctx, browser)
                if number == 0 and time.monotonic() - moved < 0.8:
                    check(not shown, "the tip showed at once, not after the delay")

                def tip_up(step=[0]):
                    # A move that came while the window was busy is dropped: nudge the
                    # mouse within the button, which does not restart the delay.
                    step[0] ^= 1
                    browser.xdotool("mousemove", "--sync", x + step[0], y)
                    shown, place = tip_state(ctx, browser)
                    return place if shown else None

                place = driver.wait_until(tip_up, 15, what=f"the tooltip of button {control}")
                # A window of its own, 16 pixels below where the mouse came onto the button.
                check(place[:2] == (x - 3, y - 3 + 16), f"the tip at {place}")
                path = browser.grab(place, os.path.join(
                    ctx.artifacts, f"tooltip-{control}-{driver.timestamp()}.png"))
                pixels = driver.raw_pixels(path)
                check(YELLOW in pixels, f"no yellow in {path}")
                check(bytes(3) in pixels[3 * (place[2] - place[0]) * 3:], f"no text in {path}")
                browser.grab((max(0, x - 120), max(0, y - 40), x + 200, y + 60), os.path.join(
                    ctx.artifacts, f"tooltip-context-{control}-{driver.timestamp()}.png"))
                driver.wait_until(lambda: not tip_state(ctx, browser)[0] or None, 20,
                                  what="the tooltip hidden again while the mouse stays")
                gone = browser.grab(place, os.path.join(ctx.artifacts, "tooltip-gone.png"))
                check(YELLOW not in driver.raw_pixels(gone), "the hidden tip left its picture")
                os.remove(gone)
        finally:
            browser.kill()
            browser.stop_server()

    @scenario
    def hotlist_window_lists_the_hotlist_and_edit_changes_an_entry(ctx, display):
        with testsite.Site() as site:
            browser = ctx.browser(display)
            browser.start_server()
            ctx.fresh_prefix_files(browser)
            hotlist_file = os.path.join(browser.windows_dir(), "hotlist.htm")
            with open(hotlist_file, "w", newline="\r\n") as f:
                f.write("<title>Hotlist</title>\n\n<h1>Hotlist Page</h1>\n"
                        f'<a href="{site.url("/long.html")}">Older Saved Page</a><br>\n'
                        f'<a href="{site.url("/second.html")}">Newer Saved Page</a><br>\n')
            try:
                browser.start()
                browser.wait_window(driver.START_PAGE_TITLE, timeout=120)
                time.sleep(1.0)
                # The icon's "History..." entry lists the browser's own hotlist.
                check(ctx.ctl(browser, "syscommand", CMD_HISTORY).returncode == 0,
                      "no hidden window")
                hotlist = browser.wait_window(r"^Hotlist$", timeout=30)
                time.sleep(0.5)
                ctx.shot(browser, hotlist, "hotlist-window")
                browser.xdotool("windowactivate", "--sync", hotlist)
                browser.key("alt+e")  # the newest entry, on line 0, is selected
                edit = browser.wait_window(r"^Edit Hotlist Entry$", timeout=30)
                time.sleep(0.5)
                ctx.shot(browser, edit, "edit-hotlist-entry")
                browser.xdotool("windowactivate", "--sync", edit)
                browser.key("alt+t")
                browser.type("Renamed Saved Page")
                browser.key("Return")
                driver.wait_until(lambda: not browser.windows(r"^Edit Hotlist Entry$") or None,
                                  20, what="Edit Hotlist Entry closed")
                driver.wait_until(lambda: "Renamed Saved Page" in open(
                    hotlist_file, encoding="latin-1").read() or None, 20,
                    what="the renamed entry in hotlist.htm")
                text = open(hotlist_file, encoding="latin-1").read()
                check(f'<a href="{site.url("/second.html")}">Renamed Saved Page</a>' in text
                      and "Older Saved Page" in text, f"hotlist.htm: {text!r}")
                time.sleep(0.5)
                ctx.shot(browser, hotlist, "hotlist-window-after-edit")
                browser.xdotool("windowactivate", "--sync", hotlist)
                browser.key("alt+g")
                browser.wait_page(testsite.SECOND_TITLE, timeout=30)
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
