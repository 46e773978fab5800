"""GUI scenarios of the window list and the About and Support Information dialogs, run by
gui_test.py (register())."""
import os
import time

import driver


def register(gui):
    scenario, check = gui.scenario, gui.check

    def frame_rects(browser):
        rects = []
        for wid in browser.windows(driver.ANY_PAGE_TITLE):
            geometry = browser.xdotool("getwindowgeometry", wid)
            position = [line for line in geometry.splitlines() if "Position" in line]
            if position:
                rects.append(position[0].split()[1])
        return sorted(rects)

    @scenario
    def window_menu_tiles_cascades_and_about_and_support_open(ctx, display):
        browser, _ = gui.start_and_wait(ctx, display)
        try:
            for _ in range(2):
                check(ctx.ctl(browser, "command", 2).returncode == 0, "no frame for New Window")
            driver.wait_until(lambda: ctx.ctl(browser, "count").stdout.strip() == b"3", 60,
                              what="three frames")
            time.sleep(1.0)
            check(ctx.ctl(browser, "command", 28).returncode == 0, "Tile not sent")
            tiled = driver.wait_until(lambda: (lambda r: r if len(set(r)) == 3 else None)(
                frame_rects(browser)), 20, what="three tiled frames")
            browser.grab((0, 0, 1024, 768), os.path.join(ctx.artifacts, f"tile-{driver.timestamp()}.png"))
            check(ctx.ctl(browser, "command", 29).returncode == 0, "Cascade not sent")
            driver.wait_until(lambda: frame_rects(browser) != tiled or None, 20, what="cascade")
            browser.grab((0, 0, 1024, 768), os.path.join(ctx.artifacts, f"cascade-{driver.timestamp()}.png"))
            check(ctx.ctl(browser, "command", 31).returncode == 0, "About not sent")
            about = browser.wait_window(r"^About Tarvik Quellin 16$", timeout=30)
            time.sleep(0.5)
            ctx.shot(browser, about, "about")
            browser.xdotool("windowactivate", "--sync", about)
            browser.key("alt+s")
            support = browser.wait_window(r"^Support Information$", timeout=30)
            time.sleep(0.5)
            ctx.shot(browser, support, "support-information")
        finally:
            browser.kill()
            browser.stop_server()
