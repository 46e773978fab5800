"""GUI scenario of a form page: typing into its fields, TAB and Shift+TAB through its controls,
a radio group, a multiple SELECT, Reset, and Enter posting the form to the local site, which
records the body. Run by gui_test.py (register())."""
import time

import driver
import testsite

FORM_TITLE = "Form Test Page"
FIRST_ID = 8192  # the first control's window id

FORM_PAGE = (
    f"<html><head><title>{FORM_TITLE}</title></head><body><h1>{FORM_TITLE}</h1>"
    "<form action=\"/submit\" method=post>"
    "<p>Name: <input name=name value=\"Ada\"> Password: <input type=password name=pw>"
    "<p><input type=checkbox name=news checked> News by mail"
    "<p>Size: <input type=radio name=size value=s> S <input type=radio name=size value=m checked>"
    " M <input type=radio name=size value=l> L"
    "<p>Colour: <select name=colour><option>red<option selected>green<option>blue</select>"
    "<p>Toppings: <select name=top multiple size=4><option>cheese<option selected>ham"
    "<option>olives<option>egg</select>"
    "<p>Notes:<br><textarea name=notes rows=3 cols=30>first line</textarea>"
    "<p><input type=submit name=go value=\"Send\"> <input type=reset></form>"
    "</body></html>\n")

# The controls in page order, by name.
NAME, PW, NEWS, SIZE_S, SIZE_M, SIZE_L, COLOUR, TOPPINGS, NOTES, SEND, RESET = range(
    FIRST_ID, FIRST_ID + 11)


testsite.PAGES["/form.html"] = FORM_PAGE


def register(gui):
    scenario, check = gui.scenario, gui.check

    def controls(ctx, browser):
        """{id: (class, state, text)} of the document window's form controls."""
        result = ctx.ctl(browser, "controls")
        check(result.returncode == 0, "no document window")
        found = {}
        for line in result.stdout.decode("latin-1").splitlines():
            parts = line.rstrip("\r").split(" ", 3)
            if len(parts) >= 3:
                found[int(parts[0])] = (parts[1].lower(), parts[2],
                                        parts[3] if len(parts) > 3 else "")
        return found

    def states(ctx, browser):
        """The state and text of every control, in page order."""
        found = controls(ctx, browser)
        check(sorted(found) == list(range(NAME, RESET + 1)), f"controls {sorted(found)}")
        return [found[i][1:] for i in range(NAME, RESET + 1)]

    def focus(ctx, browser):
        return ctx.ctl(browser, "focus").stdout.decode().strip()

    def wait_focus(ctx, browser, expected, what):
        want = "frame" if expected == "frame" else str(expected)
        try:
            driver.wait_until(lambda: focus(ctx, browser) == want, 10, step=0.1,
                              what=f"the focus on {want}")
        except driver.Timeout:
            raise AssertionError(f"{what}: the focus is on {focus(ctx, browser)}, not {want}")

    def centre(ctx, browser, control):
        left, top, right, bottom = gui.rect(ctx, browser, control)
        return (left + right) // 2, (top + bottom) // 2

    def click(ctx, browser, control):
        browser.click(*centre(ctx, browser, control))

    def ctrl_click_row(ctx, browser, row, rows=4):
        """A Ctrl+click on a row of the multiple SELECT, which adds it to the selection."""
        left, top, right, bottom = gui.rect(ctx, browser, TOPPINGS)
        item = (bottom - top - 4) / rows
        browser.xdotool("mousemove", "--sync", (left + right) // 2,
                        int(top + 2 + item * (row + 0.5)), check=True)
        time.sleep(0.2)
        browser.xdotool("keydown", "ctrl", check=True)
        browser.xdotool("click", 1, check=True)
        browser.xdotool("keyup", "ctrl", check=True)

    def shot(ctx, browser, name):
        time.sleep(0.5)
        return gui.grab(ctx, browser, gui.DOC_WINDOW, name)

    INITIAL = [("-", "Ada"), ("-", ""), ("1", ""), ("0", ""), ("1", ""), ("0", ""),
               ("1", "green"), ("0100", ""), ("-", "first line"), ("0", "Send"), ("0", "Reset")]

    @scenario
    def form_fields_take_typing_tab_through_in_order_reset_and_post_on_enter(ctx, display):
        with testsite.Site() as site:
            browser, window = gui.browse(ctx, display)
            try:
                gui.load_typed_url(browser, site.url("/form.html"), FORM_TITLE)
                time.sleep(1.0)
                shot(ctx, browser, "form-page")
                check(states(ctx, browser) == INITIAL,
                      f"the page shows {states(ctx, browser)}")

                # Typing, and TAB from each control to the next in page order.
                click(ctx, browser, NAME)
                wait_focus(ctx, browser, NAME, "a click on the name field")
                browser.key("ctrl+a")
                browser.type("Grace")
                steps = [
                    (PW, lambda: browser.type("secret")),
                    (NEWS, lambda: browser.key("space")),
                    (SIZE_S, None),
                    (SIZE_M, None),
                    (SIZE_L, lambda: browser.key("space")),
                    (COLOUR, lambda: browser.key("Down")),
                    (TOPPINGS, lambda: ctrl_click_row(ctx, browser, 2)),
                    (NOTES, lambda: (browser.key("ctrl+End", "Return"), browser.type("more"))),
                    (SEND, None),
                    (RESET, None),
                    (NAME, None),  # the form's last control wraps round to its first
                ]
                for control, act in steps:
                    browser.key("Tab")
                    wait_focus(ctx, browser, control, f"Tab towards {control}")
                    if act:
                        act()
                        time.sleep(0.3)
                    if control == NOTES:
                        shot(ctx, browser, "form-focus-in-textarea")
                browser.key("shift+Tab")
                wait_focus(ctx, browser, RESET, "Shift+Tab from the form's first control")
                browser.key("shift+Tab")
                wait_focus(ctx, browser, SEND, "Shift+Tab from Reset")
                browser.key("Escape")
                wait_focus(ctx, browser, "frame", "Escape")
                filled = [("-", "Grace"), ("-", "secret"), ("0", ""), ("0", ""), ("0", ""),
                          ("1", ""), ("2", "blue"), ("0110", ""), ("-", "first line\\nmore"),
                          ("0", "Send"), ("0", "Reset")]
                check(states(ctx, browser) == filled,
                      f"after typing the controls hold {states(ctx, browser)}")
                shot(ctx, browser, "form-filled")

                # A click on Reset puts back what the page said.
                click(ctx, browser, RESET)
                driver.wait_until(lambda: states(ctx, browser) == INITIAL, 10,
                                  what="the reset values")
                shot(ctx, browser, "form-reset")

                # Esc hands the keys back to the page, which scrolls back to its top.
                browser.key("Escape")
                wait_focus(ctx, browser, "frame", "Escape on the Reset button")
                browser.key("Home")
                time.sleep(0.5)

                # Enter in a one-line field posts the form as it stands.
                click(ctx, browser, NAME)
                wait_focus(ctx, browser, NAME, "a click on the name field")
                browser.key("ctrl+a")
                browser.type("Lin Wu")
                click(ctx, browser, SIZE_S)
                ctrl_click_row(ctx, browser, 3)
                time.sleep(0.3)
                check(states(ctx, browser)[3:8] == [("1", ""), ("0", ""), ("0", ""), ("1", "green"),
                                                    ("0101", "")],
                      f"the radio group and the list hold {states(ctx, browser)[3:8]}")
                shot(ctx, browser, "form-before-enter")
                click(ctx, browser, NAME)
                wait_focus(ctx, browser, NAME, "a click on the name field")
                browser.key("Return")
                driver.wait_until(lambda: site.posts, 30, what="the posted form")
                path, kind, body = site.posts[0]
                check(path == "/submit", f"posted to {path}")
                check(kind == "application/x-www-form-urlencoded", f"content type {kind!r}")
                expected = "name=Lin+Wu&pw=&news=on&size=s&colour=green&top=ham&top=egg" \
                           "&notes=first+line"
                check(body == expected, f"the body is {body!r}, not {expected!r}")
                result = browser.wait_page(testsite.POSTED_TITLE, timeout=30)
                time.sleep(1.0)
                ctx.shot(browser, result, "form-received")
            finally:
                browser.kill()
                browser.stop_server()
