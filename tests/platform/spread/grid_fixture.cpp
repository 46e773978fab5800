// The grid test fixture: a parent window that records the grid's events, and the program's row
// operations on the numbered properties.
#include "grid_fixture.h"

#include <algorithm>

// The window procedure is static and finds the running fixture through this pointer, so only one
// fixture can be active at a time. While it is null, grid events get default handling.
GridTest* GridTest::current_ = nullptr;

LRESULT CALLBACK GridTest::ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == Spread_EventMessage() && current_) {
        SpreadEvent* event = reinterpret_cast<SpreadEvent*>(lParam);
        EXPECT_EQ(LOWORD(wParam), event->id);
        EXPECT_EQ(HIWORD(wParam), event->number);
        // The copy is taken before the handler runs, so a handler's answer, such as a cancel flag,
        // never shows in the recorded event.
        current_->events.push_back(*event);
        // The handler gets the sender's own structure, so what it writes there is seen by the grid
        // when the message returns.
        if (current_->on_event) current_->on_event(event);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void GridTest::SetUp() {
    current_ = this;
    HINSTANCE inst = GetModuleHandleA(nullptr);
    ASSERT_TRUE(Spread_Register(inst));
    ASSERT_TRUE(Spread_Register(inst)) << "a second registration is harmless";
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = inst;
    wc.lpszClassName = "SpreadTestParent";
    // From the second test in a process on, this fails because the class exists already; the
    // result is ignored and the first registration serves.
    RegisterClassA(&wc);
    parent = CreateWindowA("SpreadTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, nullptr,
                           nullptr, inst, nullptr);
    ASSERT_TRUE(parent);
    ShowWindow(parent, SW_SHOW);
    grid = MakeGrid();
    ASSERT_TRUE(grid);
}

// Needs parent to exist. For a child window the menu argument carries the control id. The parent
// destroys the grid along with itself.
HWND GridTest::MakeGrid(int id) {
    return CreateWindowA(SPREAD_CLASS, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
                         600, 400, parent, (HMENU)(INT_PTR)id, GetModuleHandleA(nullptr), nullptr);
}

void GridTest::TearDown() {
    // Handlers may capture locals of the test body, which are gone by now, so the handler is
    // dropped before destroying the windows can raise another event.
    on_event = nullptr;
    if (parent) DestroyWindow(parent);
    current_ = nullptr;
}

void GridTest::Columns(const std::vector<std::string>& headers) {
    Set(SPP_MAXCOLS, (long)headers.size());
    // Row 0 holds the column headers, and columns count from 1.
    Set(SPP_ROW, 0);
    for (size_t i = 0; i < headers.size(); ++i) {
        Set(SPP_COL, (long)i + 1);
        SetText(SPP_TEXT, headers[i]);
        Spread_SetFloat(grid, SPP_COLWIDTH, (int)i + 1, 10.0f);
    }
}

void GridTest::AddRow(const std::string& text) {
    // The new row follows the last row with data, and setting the row count to it drops spare
    // empty rows: with 3 data rows and a count of 8, the count becomes 4.
    const long n = N(SPP_DATAROWS) + 1;
    Set(SPP_MAXROWS, n);
    Set(SPP_ROW, n);
    Set(SPP_ROW2, n);
    Set(SPP_COL, 1);
    Set(SPP_COL2, N(SPP_MAXCOLS));
    SetText(SPP_CLIPTEXT, text);
    // The row's number at the time it is added becomes its key, by which FindRowByKey recognizes
    // it after moves.
    _SpreadSetRowItemData(grid, n, n);
}

void GridTest::SelectAll() {
    const long rows = N(SPP_DATAROWS);
    const long mode = N(SPP_SELECTMODE);
    if (mode == 0 || mode == 2) {
        Set(SPP_ROW, 1);
        Set(SPP_ROW2, rows);
        Set(SPP_COL, 1);
        Set(SPP_COL2, N(SPP_MAXCOLS));
        Act(SPA_SELECTBLOCK);
    } else if (mode == 4 || mode == 5) {
        Set(SPP_REDRAW, 0);
        for (long r = 1; r <= rows; ++r) {
            Set(SPP_ROW, r);
            Set(SPP_ROWMARKED, 1);
        }
        Set(SPP_REDRAW, 1);
    }
}

void GridTest::Invert() {
    const long mode = N(SPP_SELECTMODE);
    if (mode != 4 && mode != 5) return;
    Set(SPP_REDRAW, 0);
    for (long r = 1; r <= N(SPP_DATAROWS); ++r) {
        Set(SPP_ROW, r);
        Set(SPP_ROWMARKED, !N(SPP_ROWMARKED));
    }
    Set(SPP_REDRAW, 1);
}

// Works only for from greater than to. Moving row 5 to 2 inserts an empty row 2, which pushes the
// old row 5 to 6; row 6 is then moved as a block to row 2, and the emptied row 6 is deleted. The
// item data is read first, while from still names the right row.
void GridTest::MoveRow(long from, long to) {
    const long data = _SpreadGetRowItemData(grid, from);
    Set(SPP_ROW, to);
    Act(SPA_INSERTROW);
    Set(SPP_ROW, from + 1);
    Set(SPP_ROW2, from + 1);
    Set(SPP_COL, 1);
    Set(SPP_COL2, N(SPP_MAXCOLS));
    Set(SPP_DESTCOL, 1);
    Set(SPP_DESTROW, to);
    Set(SPP_BLOCKMODE, 1);
    Act(SPA_MOVEBLOCK);
    Set(SPP_BLOCKMODE, 0);
    _SpreadSetRowItemData(grid, to, data);
    Set(SPP_ROW, from + 1);
    Act(SPA_DELETEROW);
}

// The search begins after start, and 0 means not found, since rows count from 1.
long GridTest::FindRowByKey(long key, long start) {
    for (long r = start + 1; r <= N(SPP_MAXROWS); ++r)
        if (_SpreadGetRowItemData(grid, r) == key) return r;
    return 0;
}

std::vector<long> GridTest::SaveRowKeys() {
    std::vector<long> keys;
    for (long r = 1; r <= N(SPP_MAXROWS); ++r) keys.push_back(_SpreadGetRowItemData(grid, r));
    return keys;
}

void GridTest::RestoreRowOrder(const std::vector<long>& keys) {
    const long rows = N(SPP_MAXROWS);
    // A spare row at the end gives the insert in MoveRow room to push rows down.
    Set(SPP_MAXROWS, rows + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        // Rows 1 to i are already in place, so the search skips them and a found row is never
        // above its target, as MoveRow needs. For keys 3, 1, 2 on rows keyed 1, 2, 3, one move of
        // row 3 to row 1 settles all three.
        const long r = FindRowByKey(keys[i], (long)i);
        if (r && r != (long)i + 1) MoveRow(r, (long)i + 1);
    }
    Set(SPP_MAXROWS, rows);
}

std::string GridTest::Column(long col) {
    std::string out;
    for (long r = 1; r <= N(SPP_MAXROWS); ++r) out += (r > 1 ? "|" : "") + Cell(col, r);
    return out;
}

POINT GridTest::Middle(long col, long row) {
    // Row height and column widths as the grid lays them out: measured through hit tests
    // would tie the fixture to the painting, so the grid's font metrics are read here.
    HDC dc = GetDC(grid);
    // A fresh DC has the system font selected, so the grid's font must go in before measuring.
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(grid, WM_GETFONT, 0, 0));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SIZE digit;
    GetTextExtentPoint32A(dc, "0", 1, &digit);
    SelectObject(dc, old);
    ReleaseDC(grid, dc);
    const int row_h = tm.tmHeight + 4, char_w = tm.tmAveCharWidth;
    int digits = 1;
    // The header is as wide as the digits of the row count: up to 9 rows give 1 digit, 150 rows
    // give 3.
    for (long n = std::max(9L, N(SPP_MAXROWS)); n >= 10; n /= 10) ++digits;
    int x = digits * digit.cx + 10;  // the row headers
    if (col == 0) x /= 2;
    // Columns before the target add their full width, the target half. For column 0 the loop does
    // not run.
    for (long c = N(SPP_LEFTCOL); c <= col; ++c) {
        const int w = (int)(Spread_GetFloat(grid, SPP_COLWIDTH, (int)c) * char_w + 0.5);
        x += c == col ? w / 2 : w;
    }
    const int y = row == 0 ? row_h / 2 : row_h + (int)(row - N(SPP_TOPROW)) * row_h + row_h / 2;
    return POINT{x, y};
}

void GridTest::Click(long col, long row, UINT msg, WPARAM keys) {
    const POINT p = Middle(col, row);
    SendMessageA(grid, msg, keys, MAKELPARAM(p.x, p.y));
    // Only a plain left press gets its release.
    if (msg == WM_LBUTTONDOWN) SendMessageA(grid, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

void GridTest::Pump() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}
