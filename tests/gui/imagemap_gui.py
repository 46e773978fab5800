"""GUI scenario of client-side image maps, run by gui_test.py (register()): a page whose
picture takes its map from another document loads that document after the picture."""
import os
import time

import driver

import testsite


def register(gui):
    scenario, check = gui.scenario, gui.check

    @scenario
    def image_map_in_another_document_is_loaded_after_its_picture(ctx, display):
        with testsite.Site() as site:
            browser, window = gui.browse(ctx, display)
            try:
                gui.load_typed_url(browser, site.url("/map.html"), testsite.MAP_TITLE)
                driver.wait_until(lambda: site.count("/maps.html") >= 1, 60,
                                  what="the map's document requested")
                with site.lock:
                    requests = list(site.requests)
                check(requests.count("/map.gif") == 1, f"the picture once: {requests}")
                check(requests.index("/map.gif") < requests.index("/maps.html"),
                      f"the map's document after the picture: {requests}")
                # Both pictures painted: the disc and the square in black, twice.
                cx, cy, r = testsite.MAP_DISC
                left, top, right, bottom = testsite.MAP_SQUARE
                shape = 3 * r * r + (right - left + 1) * (bottom - top + 1)
                shot = os.path.join(ctx.artifacts, f"image-map-page-{driver.timestamp()}.png")

                def painted():
                    path = browser.grab(gui.rect(ctx, browser, gui.DOC_WINDOW), shot)
                    _, _, rows = driver.pixels(path)
                    dark = sum(1 for row in rows for p in row if max(p) < 40)
                    return dark >= 2 * shape

                driver.wait_until(painted, 30, step=1.0, what="both pictures painted")
                # The page's own map needs no load, and the other one is not loaded twice.
                time.sleep(1.0)
                check(site.count("/maps.html") == 1, f"requests: {site.requests}")
            finally:
                browser.kill()
                browser.stop_server()
