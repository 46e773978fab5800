// A window with one grid for the GUI scenario: headers and rows to select, edit and sort. A
// right click on a column header sorts the sheet by that column. After each event, and while
// a selection is dragged, it writes its state to the file named on its command line: where the
// cells are on the screen, the active cell, the selection, the changed flag, the last event
// and the data rows as tab-separated text.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

namespace {

// The window procedure receives the grid's events, stores the latest as text and posts itself a
// message that writes the state; a timer asks for the same write. These globals link the two, and
// g_written holds the last state text so that an unchanged one is not written again. WinMain must
// set the path and create the grid before the first write.
HWND g_grid;
std::string g_state_path, g_last_event = "none", g_written;

// Builds the whole state in memory first, compares it with the previous one and only then touches
// the disk.
void Host_WriteState() {
    SpreadGrid* grid = SpreadGrid::Of(g_grid);
    const SpreadSheet& sheet = grid->Sheet();
    std::string state;
    char line[256];
    POINT origin = {0, 0};
    // Cell rectangles are relative to the grid's client area, so a reader adds this origin to get
    // screen positions.
    ClientToScreen(g_grid, &origin);
    RECT first, cell;
    // Row 1 of the header column serves only to measure the row height, bottom less top.
    grid->CellRect(0, 1, &first);
    RECT client, window;
    GetClientRect(g_grid, &client);
    GetWindowRect(g_grid, &window);
    snprintf(line, sizeof line, "origin %ld %ld\nsize %ld %ld\nwindow %ld %ld %ld %ld\nrowh %ld\n",
             origin.x, origin.y, client.right, client.bottom, window.left, window.top, window.right,
             window.bottom, first.bottom - first.top);
    state += line;
    for (int colour : {COLOR_WINDOW, COLOR_HIGHLIGHT, COLOR_BTNFACE}) {
        const COLORREF c = GetSysColor(colour);
        snprintf(line, sizeof line, "colour%d %d %d %d\n", colour, GetRValue(c), GetGValue(c),
                 GetBValue(c));
        state += line;
    }
    state += "colx";  // the shown columns' left edges, then the last one's right edge
    long right = 0;
    // Stops at the first column for which CellRect fails, so with n columns shown the line holds n
    // left edges and one right edge, n + 1 numbers.
    for (long c = 0; c <= sheet.MaxCols() && grid->CellRect(c, 0, &cell); ++c) {
        state += " " + std::to_string(cell.left);
        right = cell.right;
    }
    state += " " + std::to_string(right);
    snprintf(line, sizeof line, "\nactive %ld %ld\n", sheet.ActiveCol(), sheet.ActiveRow());
    state += line;
    if (sheet.BlockSelected()) {
        const SpreadSheet::Range& r = sheet.SelectedBlock();
        snprintf(line, sizeof line, "block %ld %ld %ld %ld\n", r.col1, r.row1, r.col2, r.row2);
    } else {
        snprintf(line, sizeof line, "block none\n");
    }
    state += line;
    state += "editing " + std::to_string(grid->Editing()) + "\n";
    state += "changed " + std::to_string(Spread_GetNumber(g_grid, SPP_CHANGED)) + "\n";
    // The rows come last because their number varies; they run to the end of the file.
    state += "last " + g_last_event + "\nrows\n" + sheet.TabText();
    if (state == g_written) return;
    g_written = state;
    // The text goes to a second file that then replaces the real one, so a reader polling the path
    // does not meet a half-written state.
    const std::string fresh = g_state_path + ".new";
    FILE* f = fopen(fresh.c_str(), "wb");
    if (!f) return;
    fwrite(state.data(), 1, state.size(), f);
    fclose(f);
    MoveFileExA(fresh.c_str(), g_state_path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void Host_Fill(HWND grid) {
    const char* headers[] = {"Name", "Kind", "Size"};
    const float widths[] = {14, 10, 8};
    Spread_SetNumber(grid, SPP_MAXCOLS, 0, 3);
    // Row 0 is the header row, so the texts set in this loop become column titles.
    Spread_SetNumber(grid, SPP_ROW, 0, 0);
    for (int c = 1; c <= 3; ++c) {
        Spread_SetNumber(grid, SPP_COL, 0, c);
        Spread_SetText(grid, SPP_TEXT, 0, headers[c - 1]);
        Spread_SetFloat(grid, SPP_COLWIDTH, c, widths[c - 1]);
    }
    const char* rows[] = {"walnut\ttree\t12", "apple\tfruit\t3",  "oak\ttree\t30",
                          "carrot\troot\t1",  "maple\ttree\t25",  "banana\tfruit\t2",
                          "turnip\troot\t1",  "cherry\tfruit\t4", "birch\ttree\t18"};
    // Twelve rows for nine data rows leave three empty ones at the end.
    Spread_SetNumber(grid, SPP_MAXROWS, 0, 12);
    long n = 0;
    for (const char* row : rows) {
        ++n;
        // SPP_CLIPTEXT fills the block from COL, ROW to COL2, ROW2, so all four are set for each
        // row; the tabs in the text part its three cells.
        Spread_SetNumber(grid, SPP_ROW, 0, n);
        Spread_SetNumber(grid, SPP_ROW2, 0, n);
        Spread_SetNumber(grid, SPP_COL, 0, 1);
        Spread_SetNumber(grid, SPP_COL2, 0, 3);
        Spread_SetText(grid, SPP_CLIPTEXT, 0, row);
        // Row data n records the row's place at the start, and a whole-sheet sort carries it
        // along.
        _SpreadSetRowItemData(grid, n, n);
    }
}

// The header's sort: the whole sheet by the clicked column, the active cell kept.
void Host_SortBy(long col) {
    // Read before the sort because COL and ROW are about to be overwritten.
    const long active_col = Spread_GetNumber(g_grid, SPP_ACTIVECOL);
    const long active_row = Spread_GetNumber(g_grid, SPP_ACTIVEROW);
    // Minus one for both column and row means the whole sheet, so complete rows move.
    Spread_SetNumber(g_grid, SPP_COL, 0, -1);
    Spread_SetNumber(g_grid, SPP_ROW, 0, -1);
    // Element 1 is the first sort key. Order 1 sorts upwards, and order 0 below switches keys 2
    // and 3 off.
    Spread_SetNumber(g_grid, SPP_SORTCOL, 1, col);
    Spread_SetNumber(g_grid, SPP_SORTORDER, 1, 1);
    Spread_SetNumber(g_grid, SPP_SORTORDER, 2, 0);
    Spread_SetNumber(g_grid, SPP_SORTORDER, 3, 0);
    Spread_Action(g_grid, SPA_SORT);
    // SPA_ACTIVATE works on COL and ROW, which still hold -1. The same position becomes active
    // again, whatever row the sort has put there.
    Spread_SetNumber(g_grid, SPP_COL, 0, active_col);
    Spread_SetNumber(g_grid, SPP_ROW, 0, active_row);
    Spread_Action(g_grid, SPA_ACTIVATE);
}

LRESULT CALLBACK Host_WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The message number comes from a function call and is no constant, so it cannot be a case
    // label in the switch below.
    if (msg == Spread_EventMessage()) {
        const SpreadEvent* e = reinterpret_cast<const SpreadEvent*>(lParam);
        g_last_event = e->name;
        // The event is kept as its name followed by its parameters, parted by blanks.
        for (int i = 0; i < e->count; ++i) g_last_event += " " + std::to_string(e->params[i]);
        // Here params[1] is the column and params[2] the row; the test above 0 leaves out the
        // row-header column, which is no sort column.
        if (e->number == SPE_RIGHTCLICK && e->params[2] == SPREAD_HEADER_ROW && e->params[1] > 0)
            Host_SortBy(e->params[1]);
        PostMessageA(hwnd, WM_APP, 0, 0);  // the state once the grid has finished the input
        return 0;
    }
    switch (msg) {
        case WM_APP:
        // The timer catches changes that come without an event; a state equal to the last one
        // costs no write.
        case WM_TIMER:
            Host_WriteState();
            return 0;
        case WM_SIZE:
            // The grid is created 10 by 10 and gets its real size here, first when the main window
            // is shown.
            MoveWindow(g_grid, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_SETFOCUS:
            SetFocus(g_grid);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

// Returns 2 without a state path, 1 if a window could not be created and 0 after a normal end. The
// whole command line is taken as the path, so quotes or further arguments would become part of it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show) {
    g_state_path = command_line;
    if (g_state_path.empty()) return 2;
    // The grid's window class must exist before CreateWindowA asks for it below.
    Spread_Register(instance);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Host_WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "SpreadHost";
    RegisterClassA(&wc);
    HWND main = CreateWindowA("SpreadHost", "Spread host", WS_OVERLAPPEDWINDOW, 40, 40, 520, 340,
                              nullptr, nullptr, instance, nullptr);
    g_grid = CreateWindowA(SPREAD_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
                           10, 10, main, (HMENU)1003, instance, nullptr);
    if (!main || !g_grid) return 1;
    // The font the program gives its grids.
    HFONT font = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             "MS Sans Serif");
    SendMessageA(g_grid, WM_SETFONT, (WPARAM)font, FALSE);
    Host_Fill(g_grid);
    ShowWindow(main, show);
    UpdateWindow(main);
    SetFocus(g_grid);
    SetTimer(main, 1, 200, nullptr);
    MSG m;
    // The test above 0 ends the loop on WM_QUIT, which gives 0, and also on an error, which gives
    // -1.
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // The grid uses this font while it lives, so it is deleted only after the message loop has
    // ended.
    DeleteObject(font);
    return 0;
}
