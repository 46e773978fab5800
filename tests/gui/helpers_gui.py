"""GUI scenario of the Helpers and Configure File Type dialogs, run by gui_test.py (register()):
a type added through them, its helper chosen with Browse..., is written to navora.ini when
Helpers closes, and a download of that type from the local site starts the helper on the
downloaded file. The helper is tests/browser/net/argvlog.exe, which writes its arguments, one a
line, to the file that ARGVLOG_FILE names."""
import os
import time

import driver

import testsite

TYPE = "application/x-test-notes"
SUFFIX = ".tnt"
PATH = "/files/notes" + SUFFIX
BODY = b"notes for the helper\r\n" + bytes(range(256)) * 8
IDC_FILE_TYPE_DESCRIPTION = 1249
FILE_TYPE_CONTROLS = [1, 2, *range(1249, 1259)]  # OK, Cancel, the fields and buttons
HELPERS_CONTROLS = range(1265, 1271)  # the list, its buttons and its note


def wine_path(unix):
    return "Z:" + unix.replace("/", "\\")


def register(gui):
    check = gui.check

    def closed(browser, title):
        driver.wait_until(lambda: not browser.windows(f"^{title}$") or None, 20,
                          what=f"{title} closed")

    def focused(ctx, browser, controls, what):
        """Waits until the browser's focus is on one of the dialog's controls: keys sent then
        reach that dialog (Enter reaching Helpers instead would close both)."""
        wanted = {str(control) for control in controls}
        driver.wait_until(lambda: ctx.ctl(browser, "focus").stdout.decode().strip() in wanted
                          or None, 10, step=0.1, what=what)

    @gui.scenario
    def helpers_adds_a_type_whose_helper_then_starts_on_a_download(ctx, display):
        helper = os.path.join(ctx.build, "tests", "browser", "net", "argvlog.exe")
        if not os.path.exists(helper):
            raise gui.Skip("argvlog.exe is not built")
        log = os.path.join(ctx.artifacts, f"helper-args-{driver.timestamp()}.txt")
        testsite.FILES[PATH] = (TYPE, BODY)
        downloaded = None
        try:
            with testsite.Site() as site:
                browser = ctx.browser(display)
                browser.env["ARGVLOG_FILE"] = wine_path(log)
                browser.start_server()
                ctx.fresh_prefix_files(browser)
                try:
                    browser.start()
                    window = browser.wait_window(driver.START_PAGE_TITLE, timeout=120)
                    time.sleep(1.0)
                    check(ctx.ctl(browser, "command", 19).returncode == 0, "Helpers not sent")
                    helpers = browser.wait_window(r"^Helpers$", timeout=30)
                    time.sleep(0.5)
                    browser.xdotool("windowactivate", "--sync", helpers)
                    browser.key("alt+a")
                    edit = browser.wait_window(r"^Configure File Type$", timeout=30)
                    time.sleep(0.5)
                    browser.xdotool("windowactivate", "--sync", edit)
                    browser.key("alt+d")
                    browser.type("Test Notes")
                    browser.key("alt+m")
                    browser.type(TYPE)
                    browser.key("alt+s")
                    browser.type(SUFFIX)
                    # The helper through Browse...: its path quoted, a blank and the placeholder.
                    browser.key("alt+b")
                    chooser = browser.wait_window(r"^Select Helper Application$", timeout=30)
                    time.sleep(0.8)
                    ctx.shot(browser, chooser, "select-helper-application")
                    browser.xdotool("windowactivate", "--sync", chooser)
                    browser.key("End", "shift+Home")
                    browser.type(wine_path(helper))
                    browser.key("Return")
                    closed(browser, "Select Helper Application")
                    time.sleep(0.5)
                    ctx.shot(browser, edit, "configure-file-type")
                    browser.xdotool("windowactivate", "--sync", edit)
                    # Enter in the description field is the default button, OK.
                    focused(ctx, browser, FILE_TYPE_CONTROLS, "the focus in Configure File Type")
                    browser.key("alt+d")
                    focused(ctx, browser, [IDC_FILE_TYPE_DESCRIPTION], "the focus on Description")
                    browser.key("Return")
                    closed(browser, "Configure File Type")
                    time.sleep(0.5)
                    ctx.shot(browser, helpers, "helpers")
                    browser.xdotool("windowactivate", "--sync", helpers)
                    focused(ctx, browser, HELPERS_CONTROLS, "the focus in Helpers")
                    browser.key("alt+c")
                    closed(browser, "Helpers")
                    command = f'"{wine_path(helper)}" %s'
                    try:
                        driver.wait_until(lambda: TYPE in browser.read_ini().get("Viewers", {}),
                                          10, what="the type in navora.ini")
                    except driver.Timeout:
                        pass
                    settings = browser.read_ini()
                    check(settings.get("Viewers", {}).get(TYPE, "").lower() == command.lower(),
                          f"[Viewers] {settings.get('Viewers')}")
                    check(settings.get("Suffixes", {}).get(TYPE) == SUFFIX,
                          f"[Suffixes] {settings.get('Suffixes')}")

                    browser.xdotool("windowfocus", "--sync", window)
                    gui.load_typed_url(browser, site.url(PATH))
                    driver.wait_until(lambda: os.path.exists(log) or None, 60,
                                      what=f"the helper's start (requests {site.requests})")
                    args = open(log, encoding="latin-1").read().splitlines()
                    check(len(args) == 1, f"the helper got {args}")
                    path = args[0]
                    check(path.lower().startswith("c:\\"), f"the helper got {path!r}")
                    downloaded = os.path.join(browser.prefix, "drive_c",
                                              *path[3:].split("\\"))
                    check(os.path.exists(downloaded) and open(downloaded, "rb").read() == BODY,
                          f"{path} does not hold the served bytes")
                    ctx.shot(browser, window, "helper-started")
                finally:
                    browser.kill()
                    browser.stop_server()
        finally:
            del testsite.FILES[PATH]
            if downloaded and os.path.exists(downloaded):
                os.remove(downloaded)
