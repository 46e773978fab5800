"""GUI scenarios of the window list and the About and Support Information dialogs, run by
gui_test.py (register())."""
import os
import time

import driver


def register(gui):
    scenario, check = gui.scenario, gui.check

    def frame_rects(browser):
        """Each frame's (x, y, width, height)."""
        rects = []
        for wid in browser.windows(driver.ANY_PAGE_TITLE):
            lines = browser.xdotool("getwindowgeometry", wid).splitlines()
            position = [line.split()[1] for line in lines if "Position" in line]
            size = [line.split()[1] for line in lines if "Geometry" in line]
            if position and size:
                x, y = (int(v) for v in position[0].split(","))
                w, h = (int(v) for v in size[0].split("x"))
                rects.append((x, y, w, h))
        return sorted(rects)

    def tiled(rects):
        # Three columns of one size in three places: the sizes have landed too, not only the
        # moves.
        return (len(rects) == 3 and len({(x, y) for x, y, _, _ in rects}) == 3
                and len({(w, h) for _, _, w, h in rects}) == 1)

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
            tile_rects = driver.wait_until(lambda: (lambda r: r if tiled(r) else None)(
                frame_rects(browser)), 20, what="three tiled frames with their sizes")
            gui.settled_grab(browser, (0, 0, 1024, 768),
                             os.path.join(ctx.artifacts, f"tile-{driver.timestamp()}.png"))
            check(ctx.ctl(browser, "command", 29).returncode == 0, "Cascade not sent")
            driver.wait_until(lambda: frame_rects(browser) != tile_rects or None, 20, what="cascade")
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
