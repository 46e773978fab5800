#!/usr/bin/env python3
"""GUI scenarios of the agent manager's grid pages: the Log page with the audit log that the
engine's stand-in (auditwriter.exe) appends to, its Sort dialog and Save As, and the Agents page
with the register, chooser and directory dialogs. They run zelmgr.exe as manager_gui.py does
(its installer and argument-logging stand-ins), in a Wine X11 prefix of their own
(build/wineprefix-x11-manager-grids), and read the grids through the clipboard and the tables
they save (gridctl.exe). Screenshots go to build/test-artifacts/gui-manager-grids/. Writes a
GoogleTest-style XML report for scripts/test to count."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver  # noqa: E402
import scenarios  # noqa: E402
import manager_gui as mg  # noqa: E402

check = mg.check
SCENARIOS = []

# Commands and controls (agents/manager/gridres.h and the library's ids).
ID_FILE_SAVE_AS, ID_EDIT_COPY, ID_EDIT_SELECT_ALL = 57604, 57634, 57642
ID_SORT_ASCENDING_DLG = 32810
ID_AGENT_EDIT, ID_AGENT_REGISTER, ID_AGENT_LAUNCH = 32802, 32803, 32804
IDC_LOG_GRID, IDC_AGENTS_GRID = 1003, 1054
IDC_AGENT_REMOVE, IDC_AGENT_RESULTS, IDC_LAUNCH_AGENT, IDC_REGISTER_AGENT, IDC_EDIT_AGENT = (
    1053, 1055, 1058, 1060, 1061)
IDC_SORT_KEY1, IDC_SORT_KEY2, IDC_SORT_KEY2_DESC = 1130, 1131, 1136
EDT1 = 1152  # the file dialogs' name field
IDC_REG_DESCRIPTION, IDC_REG_AGENT_NAME, IDC_REG_RESULTS_DIR, IDC_REG_BROWSE = 1056, 1057, 1144, 1145
IDC_NEW_DIRECTORY = 1143
AUDIT_LOG = r"C:\zelprogs\audit.log"


scenario = scenarios.registrar(SCENARIOS)


class Context(mg.Context):
    def __init__(self, args):
        super().__init__(args, "gui-manager-grids", "wineprefix-x11-manager-grids")


def unix(m, path):
    """The prefix's file for a C: path."""
    return os.path.join(m.drive, *path[3:].split("\\"))


def log_line(n, kind="Info", message=None):
    return "\t".join(["09/03/96", f"10:{n // 60 % 60:02d}:{n % 60:02d}", "Engine", kind,
                      message or f"event {n}", f"id-{n}", f"agent-{n}", f"from-{n}",
                      f"origin-{n}"])


def write_log(m, lines):
    with open(unix(m, AUDIT_LOG), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in lines))


def gridctl(m, *args):
    result = subprocess.run(["wine", m.ctx.fixture("gridctl.exe")] + [str(a) for a in args],
                            env=m.env, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return result.returncode, result.stdout.decode("latin-1")


def window_rect(m, control_id):
    code, out = gridctl(m, "rect", control_id)
    check(code == 0, f"no window {control_id} in the manager")
    return mg.rect_of(out.strip())


def click_control(m, control_id):
    m.click(*mg.centre(window_rect(m, control_id)))


def enabled(m, control_id):
    code, out = gridctl(m, "enabled", control_id)
    return code == 0 and out.strip() == "1"


def copied_rows(m):
    """The log grid's rows as the user copies them: Select All, then Copy."""
    m.command(ID_EDIT_SELECT_ALL)
    m.command(ID_EDIT_COPY)
    time.sleep(0.5)
    code, text = gridctl(m, "clip")
    if code != 0:
        return []
    return [line.rstrip("\r") for line in text.split("\n") if line.rstrip("\r")]


def dialog_controls(m, caption):
    """{id: control} of a top-level dialog (mgrctl dialog)."""
    code, out = m.ctl("dialog", caption)
    if code != 0:
        return None
    controls = {}
    for line in out.splitlines():
        key, _, rest = line.partition(" ")
        if key != "control":
            continue
        words = rest.split(" ", 9)
        words += [""] * (10 - len(words))
        controls[int(words[0])] = {"enabled": words[2] == "1", "visible": words[3] == "1",
                                   "rect": tuple(int(v) for v in words[5:9]), "text": words[9]}
    return controls


def wait_dialog(m, caption, timeout=30):
    return driver.wait_until(lambda: dialog_controls(m, caption), timeout,
                             what=f"the dialog {caption!r}")


def click_item(m, caption, list_id, text):
    code, out = gridctl(m, "item", caption, list_id, text)
    check(code == 0, f"no item {text!r} in list {list_id} of {caption!r}")
    x, y = out.split()
    m.click(int(x), int(y))
    time.sleep(0.3)


def focus_grid(m, grid_id):
    """Gives the grid the focus with a click where it holds no cell, leaving its active cell."""
    left, top, right, bottom = window_rect(m, grid_id)
    m.click(right - 30, bottom - 30)
    time.sleep(0.3)


def highlighted_share(m, row):
    """The share of the agents grid's row band (its cells, not the empty sheet beyond them)
    drawn in the scroll-bar grey of the active row's highlight."""
    left, top, right, bottom = window_rect(m, IDC_AGENTS_GRID)
    path = m.shot_rect((left, top, right, bottom), f"manager-agents-row{row}")
    width, height, rows = driver.pixels(path)
    header = 20  # the header row and each data row are 20 pixels high at this font
    band = rows[header * row + 4:header * (row + 1) - 2]
    cells = [p for line in band for p in line[30:width - 30] if p != (128, 128, 128)]
    return sum(1 for p in cells if p == (192, 192, 192)) / max(1, len(cells))


def shot_page(m, window, name):
    return m.shot(window, name)


@scenario
def manager_log_page_fills_from_the_log_and_grows_when_the_engine_appends(ctx, display):
    m = mg.begin(ctx, display)
    try:
        lines = [log_line(n) for n in range(1, 31)]
        write_log(m, lines[:10] + ["no\tfields\tenough"] + lines[10:])
        window = m.launch()
        m.shot(window, "manager-log-page")
        rows = driver.wait_until(lambda: copied_rows(m) or None, 30, what="the log's rows")
        check(rows == lines, f"the Log page shows {len(rows)} rows: {rows[:3]}...")
        # The engine appends while it holds the log open for writing, and says so.
        writer = subprocess.Popen(["wine", ctx.fixture("auditwriter.exe"), AUDIT_LOG, "31", "5",
                                   "--hold", "5000"], env=m.env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        more = [log_line(n) for n in range(31, 36)]
        driver.wait_until(lambda: copied_rows(m) == lines + more, 30,
                          what=f"the appended rows (now {len(copied_rows(m))})")
        check(writer.wait(60) == 0, "the audit writer failed")
        # The newest rows at the bottom: a click on a row, then End.
        m.click(*mg.centre(window_rect(m, IDC_LOG_GRID)))
        m.key("End")
        time.sleep(0.5)
        m.shot(window, "manager-log-page-grown")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_log_sorts_by_two_keys_in_the_sort_dialog_and_saves_a_table(ctx, display):
    m = mg.begin(ctx, display)
    try:
        kinds = ["Error", "Info", "Warning"]
        lines = [log_line(n, kinds[n % 3], f"message {n % 4}") for n in range(1, 13)]
        write_log(m, lines)
        window = m.launch()
        driver.wait_until(lambda: len(copied_rows(m)) == 12, 30, what="the log's rows")
        m.command(ID_SORT_ASCENDING_DLG)
        controls = wait_dialog(m, "Sort")
        check(not controls[1]["enabled"], "Sort is enabled before a first key")
        click_item(m, "Sort", IDC_SORT_KEY1, "Type")
        click_item(m, "Sort", IDC_SORT_KEY2, "Message")
        controls = dialog_controls(m, "Sort")
        m.click(*mg.centre(controls[IDC_SORT_KEY2_DESC]["rect"]))
        time.sleep(0.5)
        sort = m.wait_window("^Sort$", 10)
        m.shot(sort, "manager-sort-dialog")
        controls = dialog_controls(m, "Sort")
        m.click(*mg.centre(controls[1]["rect"]))
        driver.wait_until(lambda: dialog_controls(m, "Sort") is None, 10, what="the dialog closed")
        fields = [line.split("\t") for line in lines]
        expected = sorted(fields, key=lambda f: f[4], reverse=True)
        expected = sorted(expected, key=lambda f: f[3])  # stable: Message descending in Type
        rows = copied_rows(m)
        check(rows == ["\t".join(f) for f in expected], f"the sorted rows: {rows}")
        m.shot(window, "manager-log-sorted")

        # Save As writes the rows as shown; the table reads back cell for cell.
        m.command(ID_FILE_SAVE_AS)
        m.wait_window("^Save As$", 20)
        time.sleep(0.5)
        m.type(r"C:\zelmgr\sorted")
        m.key("Return")
        table = unix(m, r"C:\zelmgr\sorted.tbl")
        driver.wait_until(lambda: os.path.exists(table), 20, what="the saved table")
        time.sleep(0.5)
        cells = [line.split("\t") for line in open(table, newline="").read().split("\r\n") if line]
        check(cells == expected, f"the table: {cells[:2]}...")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_agents_register_rename_launch_view_the_result_and_remove(ctx, display):
    m = mg.begin(ctx, display)
    try:
        os.makedirs(unix(m, r"C:\zelagents"), exist_ok=True)
        open(unix(m, r"C:\zelagents\travel.stp"), "w").write("(start)\n")
        # Wine's theme paints scroll bars in the window colour, which would hide the active
        # row's highlight; Windows 3.1's grey shows it.
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Colors", "/v", "Scrollbar",
                        "/d", "192 192 192", "/f"], env=m.env, capture_output=True)
        window = m.launch()
        mg.click_tab(m, "main", 1)
        m.wait_state(lambda s: s["page"] == "Agents", "the Agents page")
        driver.wait_until(lambda: not enabled(m, IDC_LAUNCH_AGENT), 10,
                          what="Launch disabled without agents")
        click_control(m, IDC_REGISTER_AGENT)
        register = m.wait_window("^Register an agent$", 30)
        controls = wait_dialog(m, "Register an agent")
        mg.type_into(m, controls[IDC_REG_AGENT_NAME], "Travel agent")
        mg.type_into(m, controls[IDC_REG_DESCRIPTION], "Books trips")
        # A results directory made with Browse, in the folder the register dialog shows.
        m.click(*mg.centre(controls[IDC_REG_BROWSE]["rect"]))
        browse = m.wait_window("^Browse for directory$", 30)
        m.shot(browse, "manager-browse-dialog")
        bcontrols = wait_dialog(m, "Browse for directory")
        mg.type_into(m, bcontrols[IDC_NEW_DIRECTORY], "results")
        m.click(*mg.centre(bcontrols[1]["rect"]))
        driver.wait_until(lambda: dialog_controls(m, "Browse for directory") is None, 20,
                          what="the Browse dialog closed")
        controls = wait_dialog(m, "Register an agent")
        results = controls[IDC_REG_RESULTS_DIR]["text"]
        check(results.lower().endswith("\\results"), f"the results directory shows {results!r}")
        check(os.path.isdir(unix(m, results)), f"{results} was not made")
        mg.type_into(m, controls[EDT1], r"C:\zelagents\travel.stp")
        m.shot(register, "manager-register-dialog")
        m.key("Return")
        driver.wait_until(lambda: m.reg(r"Agents\travel.stp\name") == "Travel agent", 20,
                          what="the registered agent")
        check(m.reg(r"Agents\travel.stp\path") == "C:\\zelagents\\", "the script's directory")
        check(m.reg(r"Agents\travel.stp\component") == "travel.stp", "the script's name")
        driver.wait_until(lambda: enabled(m, IDC_LAUNCH_AGENT), 20, what="Launch enabled")
        m.shot(window, "manager-agents-registered")
        check(highlighted_share(m, 1) > 0.5, "the active row 1 is not highlighted")

        # Renamed in place: the Name cell edited, then left.
        focus_grid(m, IDC_AGENTS_GRID)
        m.key("ctrl+Home", "F2", "End", "shift+Home")
        m.type("Travel two")
        m.key("Tab")  # takes the text and moves on: the cell is left
        name_key = r"Agents\travel.stp\name"
        driver.wait_until(lambda: m.reg(name_key) == "Travel two", 20,
                          what=f"the new name (now {m.reg(name_key)!r})")
        m.shot(window, "manager-agents-renamed")

        # Launch: the launcher with the agent's key, as one argument.
        click_control(m, IDC_LAUNCH_AGENT)
        launch = m.wait_call("launcher.exe")
        check(launch[-1][2:] == ["-tLauncher", "travel.stp"], f"the launcher got {launch}")

        # Results: the viewer of the result's type on the result file.
        open(os.path.join(unix(m, results), "trip.html"), "w").write("<p>trip")
        subprocess.run(["wine", "reg", "add",
                        "HKCR\\" + mg.ROOT + r"\Agents\travel.stp\properties\resultType",
                        "/ve", "/d", "text/html", "/f"], env=m.env, capture_output=True)
        subprocess.run(["wine", "reg", "add",
                        "HKCR\\" + mg.ROOT + r"\Agents\travel.stp\properties\resultFile",
                        "/ve", "/d", "trip.html", "/f"], env=m.env, capture_output=True)
        click_control(m, IDC_AGENT_RESULTS)
        viewer = m.wait_call("viewer.exe")
        check(viewer[-1][2:] == [results + "\\trip.html"], f"the viewer got {viewer}")
        # A result file outside the results directory is not opened.
        subprocess.run(["wine", "reg", "add",
                        "HKCR\\" + mg.ROOT + r"\Agents\travel.stp\properties\resultFile",
                        "/ve", "/d", r"..\..\windows\win.ini", "/f"], env=m.env,
                       capture_output=True)
        click_control(m, IDC_AGENT_RESULTS)
        m.wait_box("no results available")
        m.shot_box("manager-no-results")
        m.ctl("answer", 1)
        check(len(m.wait_call("viewer.exe")) == 1, "the viewer started for a hostile file")

        # Remove: the key goes with its subkeys.
        click_control(m, IDC_AGENT_REMOVE)
        driver.wait_until(lambda: m.reg(r"Agents\travel.stp") is None, 20, what="the key removed")
        check("travel.stp" not in m.tree(), "reg query still finds the agent")
        driver.wait_until(lambda: not enabled(m, IDC_LAUNCH_AGENT), 20, what="Launch disabled")
        m.shot(window, "manager-agents-removed")
        m.close_manager()
    finally:
        m.finish()


@scenario
def manager_agents_edit_and_launch_choose_an_agent_and_start_the_fixtures(ctx, display):
    m = mg.begin(ctx, display, "--agent", "alpha.stp", r"C:\zelagents\alpha.stp",
                 "--agent", "beta.stp", r"C:\zelagents\beta.stp")
    try:
        window = m.launch()
        m.command(ID_AGENT_EDIT)
        chooser = m.wait_window("^Edit$", 30)
        m.shot(chooser, "manager-chooser-edit")
        wait_dialog(m, "Edit")
        m.key("Down", "Down", "Return")
        quill = m.wait_call("quill.exe")
        check(quill[-1][2:] == [r"C:\zelagents\beta.stp"], f"the editor got {quill}")
        m.command(ID_AGENT_LAUNCH)
        m.wait_window("^Launch$", 30)
        m.key("Down", "Return")
        launch = m.wait_call("launcher.exe")
        check(launch[-1][2:] == ["-tLauncher", "alpha.stp"], f"the launcher got {launch}")
        m.close_manager()
    finally:
        m.finish()


def main():
    return scenarios.main(SCENARIOS, "gui_manager_grids", Context, ["--zelmgr", "--fixtures"],
                          lambda ctx: mg.make_prefix(ctx.prefix))


if __name__ == "__main__":
    sys.exit(main())
