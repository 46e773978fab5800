// The grid window: registration, geometry and scrolling, mouse and keys, in-place editing,
// events to the parent, and the actions of the typed API.
#include "platform/spread/spreadgrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/spread/spreaddraw.h"

namespace {

// Posted by the editor when the focus left the grid for another window: the LEAVECELL of
// that cell (wParam column, lParam row) is sent once the focus change is over.
const UINT kFocusLeft = WM_USER + 1;
// Pixels on either side of a column's right edge in which the mouse takes hold of it.
const int kResizeSlop = 3;
const int kEditorId = 1;

// When low is above high, low wins: Clamp(5, 1, 0) gives 1. Callers that want 0 for an empty sheet
// must lower the low bound themselves, as MoveActive does.
long Clamp(long value, long low, long high) { return std::max(low, std::min(value, high)); }

// Splits the behaviour of mouse and keys: in these two modes single cells are activated, edited
// and joined to blocks, in the others whole rows are selected.
bool CellMode(const SpreadSheet& sheet) {
    return sheet.SelectionMode() == SpreadSheet::kCells ||
           sheet.SelectionMode() == SpreadSheet::kBlock;
}

const char* EventName(int number) {
    switch (number) {
        case SPE_CLICK:
            return "CLICK";
        case SPE_DBLCLICK:
            return "DBLCLICK";
        case SPE_LEAVECELL:
            return "LEAVECELL";
        case SPE_RIGHTCLICK:
            return "RIGHTCLICK";
    }
    return "";
}

}  // namespace

LRESULT CALLBACK SpreadGrid_EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Windows gives the same number to everyone who registers the same string, so a parent can
// recognise the event without sharing a constant.
UINT Spread_EventMessage() {
    static const UINT message = RegisterWindowMessageA(SPREAD_EVENT_MESSAGE);
    return message;
}

// The class name is checked first because only windows of this class keep a SpreadGrid pointer in
// their extra bytes. Null also comes back before WM_NCCREATE and after WM_NCDESTROY.
SpreadGrid* SpreadGrid::Of(HWND grid) {
    char name[32];
    if (!grid || !GetClassNameA(grid, name, sizeof name) || lstrcmpiA(name, SPREAD_CLASS) != 0)
        return nullptr;
    return reinterpret_cast<SpreadGrid*>(GetWindowLongPtrA(grid, 0));
}

// Only the font is released here; the editor is a child window, which Windows destroys together
// with the grid. font_ is the grid's own copy, never a handle passed in by WM_SETFONT.
SpreadGrid::~SpreadGrid() {
    if (font_) DeleteObject(font_);
}

// ---- fonts and geometry

void SpreadGrid::RebuildFont(const LOGFONTA* given) {
    // Works in two directions: a given LOGFONT is translated into the sheet's font description,
    // and without one the description is turned into a LOGFONT. Both ways end in a new font handle
    // and fresh measurements, on which all the geometry below rests.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    SpreadSheet::Font& f = sheet_.font;
    if (given) {
        logfont_ = *given;
        f.face = logfont_.lfFaceName;
        // The sign of lfHeight is dropped: -16 at 96 dpi gives 16 * 72 / 96 = 12 points. A height
        // of 0 becomes 1 point.
        f.points = std::max(1.0, std::abs(logfont_.lfHeight) * 72.0 / dpi);
        f.bold = logfont_.lfWeight >= FW_SEMIBOLD;
        f.italic = logfont_.lfItalic != 0;
        f.underline = logfont_.lfUnderline != 0;
        f.strike = logfont_.lfStrikeOut != 0;
    } else {
        // A font given in cell height keeps that height while only its style changes.
        const LOGFONTA old = logfont_;
        logfont_ = SpreadDraw_Font(f, dpi);
        // An unchanged size is recognised by comparing points: an old height of 16 at 96 dpi is 12
        // points, so if the description still says 12, the height 16 is put back.
        if (old.lfFaceName[0] && std::abs(std::abs(old.lfHeight) * 72.0 / dpi - f.points) < 0.01)
            logfont_.lfHeight = old.lfHeight;
    }
    HFONT font = CreateFontIndirectA(&logfont_);
    // The old font is deleted only once its successor exists, so a failed creation leaves the grid
    // with the font it had.
    if (font) {
        if (font_) DeleteObject(font_);
        font_ = font;
    }
    HGDIOBJ old = SelectObject(screen, font_ ? (HGDIOBJ)font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA tm;
    GetTextMetricsA(screen, &tm);
    SIZE digit;
    GetTextExtentPoint32A(screen, "0", 1, &digit);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // char_w_ and row_h_ are used as divisors later, so neither may be 0.
    char_w_ = std::max(1, (int)tm.tmAveCharWidth);
    digit_w_ = std::max(1, (int)digit.cx);
    row_h_ = tm.tmHeight + 4;
    // The editor does not own its font and would otherwise keep using the handle that was just
    // deleted.
    if (editor_) SendMessageA(editor_, WM_SETFONT, (WPARAM)font_, FALSE);
}

void SpreadGrid::FontChanged() {
    RebuildFont(nullptr);
    Changed();
}

// Widths are stored in average characters and rounded to pixels here. Column 0 with width 0 sizes
// itself to the largest row number: 500 rows need 3 digits, which at 7 pixels each give 3 * 7 + 10
// = 31.
int SpreadGrid::ColWidth(long col) const {
    const double width = sheet_.Col(col).width;
    if (col == 0 && width <= 0) {
        int digits = 1;
        for (long n = std::max(9L, sheet_.MaxRows()); n >= 10; n /= 10) ++digits;
        return digits * digit_w_ + 10;
    }
    return (int)(width * char_w_ + 0.5);
}

// Counts whole rows only: 200 pixels with a header and rows of 20 give 9. At least 1 is returned
// even for a tiny window, so paging always moves.
int SpreadGrid::PageRows() const {
    RECT r;
    GetClientRect(hwnd_, &r);
    return std::max(1, (int)(r.bottom - HeaderHeight()) / row_h_);
}

// Counts the whole columns from left_col on, so the result changes with the horizontal position
// when widths differ.
int SpreadGrid::PageCols() const {
    RECT r;
    GetClientRect(hwnd_, &r);
    int x = ColWidth(0), n = 0;
    for (long c = sheet_.left_col; c <= sheet_.MaxCols(); ++c, ++n) {
        x += ColWidth(c);
        if (x > r.right) break;
    }
    return std::max(1, n);
}

// Gives false for a cell that is not on the sheet, is scrolled off to the left or top, or starts
// beyond the window. The rectangle is not clipped, so it can reach past the window's right or
// bottom edge. Row 0 and column 0 do not scroll.
bool SpreadGrid::CellRect(long col, long row, RECT* rect) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (!sheet_.Valid(col, row)) return false;
    if ((col > 0 && col < sheet_.left_col) || (row > 0 && row < sheet_.top_row)) return false;
    int x = 0;
    if (col > 0) {
        x = ColWidth(0);
        for (long c = sheet_.left_col; c < col && x < client.right; ++c) x += ColWidth(c);
    }
    const int y = row == 0 ? 0 : HeaderHeight() + (int)(row - sheet_.top_row) * row_h_;
    if (x >= client.right || y >= client.bottom) return false;
    SetRect(rect, x, y, x + ColWidth(col), y + row_h_);
    return true;
}

// Outside the window nothing is stored. Inside it, row and column are stored even when the result
// is false, with a column of -1 to the right of the last one. Example: header and rows of 20
// pixels, top_row 5, y 65 gives 5 + 45 / 20 = row 7.
bool SpreadGrid::Hit(int x, int y, long* col, long* row) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom) return false;
    *row = y < HeaderHeight() ? 0 : sheet_.top_row + (y - HeaderHeight()) / row_h_;
    int left = ColWidth(0);
    *col = -1;
    if (x < left) {
        *col = 0;
    } else {
        for (long c = sheet_.left_col; c <= sheet_.MaxCols(); ++c) {
            left += ColWidth(c);
            if (x < left) {
                *col = c;
                break;
            }
        }
    }
    return *col >= 0 && *row <= sheet_.MaxRows();
}

// Returns the column whose right edge is near x, or -1. Where edges coincide, as beside a column
// of width 0, the leftmost one wins.
int SpreadGrid::ResizeEdge(int x, int y) const {
    if (y < 0 || y >= HeaderHeight()) return -1;
    int right = ColWidth(0);
    if (std::abs(x - right) <= kResizeSlop) return 0;
    for (long c = sheet_.left_col; c <= sheet_.MaxCols(); ++c) {
        right += ColWidth(c);
        if (std::abs(x - right) <= kResizeSlop) return (int)c;
        // Later edges lie even further right, so none of them can match any more.
        if (right > x + kResizeSlop) break;
    }
    return -1;
}

// All scrolling ends here, so callers may pass positions out of range. With 100 rows and a page of
// 20 the top row stops at 81, which keeps the last page full.
void SpreadGrid::SetView(long top_row, long left_col) {
    RECT client;
    GetClientRect(hwnd_, &client);
    top_row = Clamp(top_row, 1, std::max(1L, sheet_.MaxRows() - PageRows() + 1));
    // The furthest left column that still shows the last column whole.
    long last_left = std::max(1L, sheet_.MaxCols());
    // Walks back from the last column while one more still fits. Five columns of 100 pixels, a row
    // header of 30 and a window of 300: 130, then 230, while 330 is too wide, so column 4 is the
    // furthest left.
    for (int width = ColWidth(0) + ColWidth(last_left);
         last_left > 1 && width + ColWidth(last_left - 1) <= client.right;)
        width += ColWidth(--last_left);
    left_col = Clamp(left_col, 1, last_left);
    // The editor stays over its cell only while the view stands still.
    if (editing_ && (top_row != sheet_.top_row || left_col != sheet_.left_col))
        TakeEdit(GetFocus() == editor_);
    sheet_.top_row = top_row;
    sheet_.left_col = left_col;
    UpdateScroll();
    Invalidate();
}

// Moves the view as little as possible. With top row 1 and a page of 10, row 15 becomes the last
// one shown and the top row 6. A row or column 0 leaves its direction alone, since headers are
// always in view.
void SpreadGrid::ScrollIntoView(long col, long row) {
    long top = sheet_.top_row, left = sheet_.left_col;
    if (row >= 1) {
        const long page = PageRows();
        if (row < top)
            top = row;
        else if (row >= top + page)
            top = row - page + 1;
    }
    if (col >= 1) {
        if (col < left) {
            left = col;
        } else {
            RECT client;
            GetClientRect(hwnd_, &client);
            // The loop below stops at the column itself, so one wider than the window is shown
            // from its left edge.
            auto right_of = [&](long first) {
                int x = ColWidth(0);
                for (long c = first; c <= col; ++c) x += ColWidth(c);
                return x;
            };
            while (left < col && right_of(left) > client.right) ++left;
        }
    }
    if (top != sheet_.top_row || left != sheet_.left_col) SetView(top, left);
}

// Does nothing while redrawing is off; SetRedraw(true) comes back here through Changed and
// SetView.
void SpreadGrid::UpdateScroll() {
    if (!redraw_) return;
    const UINT always = bars_as_needed_ ? 0 : SIF_DISABLENOSCROLL;
    // Setting a scroll bar redraws it, which is slow: only changes are set.
    auto set = [&](int bar, long count, long page, long first, SCROLLINFO* last) {
        SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | always, 0, 0, 0, 0, 0};
        // Scroll bars count from 0 and the sheet from 1. 100 rows with a page of 20 and top row 81
        // give a maximum of 99 and a position of 80, the furthest Windows allows for that page.
        si.nMax = (int)std::max(0L, count - 1);
        si.nPage = (UINT)page;
        si.nPos = (int)first - 1;
        if (si.fMask == last->fMask && si.nMax == last->nMax && si.nPage == last->nPage &&
            si.nPos == last->nPos)
            return;
        *last = si;
        // The values are remembered before the call because a bar that appears or vanishes resizes
        // the client area, and the resulting WM_SIZE leads back into this method.
        SetScrollInfo(hwnd_, bar, &si, TRUE);
    };
    set(SB_VERT, sheet_.MaxRows(), PageRows(), sheet_.top_row, &vert_);
    set(SB_HORZ, sheet_.MaxCols(), PageCols(), sheet_.left_col, &horz_);
}

void SpreadGrid::Invalidate() {
    if (redraw_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// To be called after the sheet's contents or size changed. An edit whose cell no longer exists is
// dropped even while redrawing is off, as its text would have nowhere to go. SetView then brings
// the scroll position back into range.
void SpreadGrid::Changed() {
    if (editing_ && (edit_col_ > sheet_.MaxCols() || edit_row_ > sheet_.MaxRows())) CancelEdit();
    if (!redraw_) return;
    SetView(sheet_.top_row, sheet_.left_col);
}

// Lets a program make many changes without a repaint for each; switching it on again catches up
// with a single Changed.
void SpreadGrid::SetRedraw(bool on) {
    if (on == redraw_) return;
    redraw_ = on;
    if (on) Changed();
}

void SpreadGrid::SetScrollBarsAsNeeded(bool on) {
    bars_as_needed_ = on;
    // A mask of 0 never equals a real one, so the next UpdateScroll sets both bars even if their
    // numbers are the same.
    vert_.fMask = horz_.fMask = 0;  // set again
    if (!on) return UpdateScroll();
    // Bars that were kept disabled go away when nothing needs them.
    ShowScrollBar(hwnd_, SB_BOTH, FALSE);
    UpdateScroll();
}

// ---- events

bool SpreadGrid::Fire(int number, int count, long* params) {
    // A local copy, because hwnd_ cannot be read once the object has been deleted.
    HWND hwnd = hwnd_;
    SpreadEvent event = {hwnd, GetDlgCtrlID(hwnd), number, EventName(number), count, {}};
    std::copy(params, params + count, event.params);
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageA(parent, Spread_EventMessage(), MAKEWPARAM(event.id, number),
                     reinterpret_cast<LPARAM>(&event));
    if (!IsWindow(hwnd)) return false;  // the parent destroyed the grid
    std::copy(event.params, event.params + count, params);
    return true;
}

// Moves the active cell on behalf of mouse and keys. The edit is taken first, so the parent finds
// the new text in the sheet during LEAVECELL and it stays even if the move is refused. Staying on
// the same cell counts as success and sends no event.
bool SpreadGrid::MoveActive(long col, long row) {
    // With no columns the low bound drops to 0, so the position becomes 0 and not a column that
    // does not exist.
    col = Clamp(col, std::min(1L, sheet_.MaxCols()), sheet_.MaxCols());
    row = Clamp(row, std::min(1L, sheet_.MaxRows()), sheet_.MaxRows());
    if (editing_) TakeEdit(true);
    const long old_col = sheet_.ActiveCol(), old_row = sheet_.ActiveRow();
    if (col == old_col && row == old_row) return true;
    const bool was_cell = old_col >= 1 && old_row >= 1;
    // -1 stands for no cell being left. The last value starts at 0, and the parent refuses the
    // move by setting it to anything else.
    long params[5] = {was_cell ? old_col : -1, was_cell ? old_row : -1, col, row, 0};
    if (!Fire(SPE_LEAVECELL, 5, params) || params[4]) return false;
    sheet_.SetActive(col, row);
    corner_col_ = col, corner_row_ = row;
    cell_changed_ = false;
    ScrollIntoView(col, row);
    Invalidate();
    return true;
}

// ---- editing

bool SpreadGrid::StartEdit(const std::string* typed) {
    const long col = sheet_.ActiveCol(), row = sheet_.ActiveRow();
    if (!CellMode(sheet_) || col < 1 || row < 1) return false;
    ScrollIntoView(col, row);
    RECT cell;
    if (!CellRect(col, row, &cell)) return false;
    if (!editor_) {
        editor_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 0, 0, hwnd_,
                                  (HMENU)(INT_PTR)kEditorId,
                                  (HINSTANCE)GetWindowLongPtrA(hwnd_, GWLP_HINSTANCE), nullptr);
        if (!editor_) return false;
        // The pointer must be in place before the window procedure is replaced, since
        // SpreadGrid_EditorProc reads it for every message without a test for null.
        SetWindowLongPtrA(editor_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        editor_proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpreadGrid_EditorProc)));
        SendMessageA(editor_, WM_SETFONT, (WPARAM)font_, FALSE);
    }
    const int limit = sheet_.Col(col).max_length;
    SendMessageA(editor_, EM_SETLIMITTEXT, limit > 0 ? limit : 0x7FFFFFFE, 0);
    std::string text = typed ? *typed : sheet_.Text(col, row);
    // EM_SETLIMITTEXT restrains only what the user enters, not SetWindowText, so the text is cut
    // here.
    if (limit > 0 && (int)text.size() > limit) text.resize(limit);
    SetWindowTextA(editor_, text.c_str());
    // The cell is remembered apart from the active one, so TakeEdit stores the text where the edit
    // began.
    editing_ = true;
    edit_col_ = col, edit_row_ = row;
    // Over the cell inside its frame, the text where the cell draws it.
    SendMessageA(editor_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // A cell of 60 by 20 pixels gets an editor of 54 by 16; a very narrow cell still gets one
    // pixel.
    MoveWindow(editor_, cell.left + 3, cell.top + 2, std::max(1L, cell.right - cell.left - 6),
               std::max(1L, cell.bottom - cell.top - 4), FALSE);
    ShowWindow(editor_, SW_SHOW);
    SetFocus(editor_);
    const int length = GetWindowTextLengthA(editor_);
    SendMessageA(editor_, EM_SETSEL, length, length);  // the caret after the text
    return true;
}

// Ends the edit and stores the text. editing_ is cleared first because hiding the editor or moving
// the focus sends it WM_KILLFOCUS, whose handler would otherwise take the edit a second time.
void SpreadGrid::TakeEdit(bool refocus) {
    if (!editing_) return;
    editing_ = false;
    const int length = GetWindowTextLengthA(editor_);
    // GetWindowText writes a closing zero, so the buffer is one longer than the text and is cut
    // back afterwards.
    std::string text(length + 1, '\0');
    GetWindowTextA(editor_, &text[0], length + 1);
    text.resize(length);
    // Read before hiding, which can itself move the focus.
    const bool had_focus = GetFocus() == editor_;
    ShowWindow(editor_, SW_HIDE);
    if (refocus && had_focus) SetFocus(hwnd_);
    // Unchanged text is not stored, so merely opening the editor does not count as a change.
    if (text != sheet_.Text(edit_col_, edit_row_)) {
        sheet_.SetText(edit_col_, edit_row_, text);
        cell_changed_ = true;
    }
    Invalidate();
}

void SpreadGrid::CommitEdit() { TakeEdit(true); }

// Same order as TakeEdit, but the text is dropped and the cell stays as it was.
void SpreadGrid::CancelEdit() {
    if (!editing_) return;
    editing_ = false;
    const bool had_focus = GetFocus() == editor_;
    ShowWindow(editor_, SW_HIDE);
    if (had_focus) SetFocus(hwnd_);
    Invalidate();
}

// Tab and the arrows take the edit through MoveActive. At the sheet's edge the target is clamped
// to the same cell, so the text is stored but no LEAVECELL is sent.
void SpreadGrid::OnEditorKey(WPARAM key) {
    const long col = edit_col_, row = edit_row_;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
        case VK_RETURN:
            TakeEdit(true);
            return;
        case VK_ESCAPE:
            CancelEdit();
            return;
        case VK_TAB:
            MoveActive(col + (shift ? -1 : 1), row);
            return;
        case VK_UP:
        case VK_DOWN:
            MoveActive(col, row + (key == VK_UP ? -1 : 1));
            return;
    }
}

LRESULT CALLBACK SpreadGrid_EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SpreadGrid* g = reinterpret_cast<SpreadGrid*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    const WNDPROC base = g->editor_proc_;
    switch (msg) {
        case WM_GETDLGCODE:
            // In a dialog, Enter, Escape and Tab would otherwise go to the dialog's buttons and
            // tab order and never arrive here.
            return CallWindowProcA(base, hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB || wParam == VK_UP ||
                wParam == VK_DOWN) {
                // The move may have led the parent to destroy the grid, so g is not used after
                // this call.
                g->OnEditorKey(wParam);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == '\r' || wParam == '\t' || wParam == 27) return 0;  // no beep
            break;
        case WM_KILLFOCUS:
            // Focus going to the grid itself is part of normal editing. Any other target,
            // including none when another program is activated, ends the edit without pulling the
            // focus back.
            if (g->editing_ && (HWND)wParam != g->hwnd_) {
                const long col = g->edit_col_, row = g->edit_row_;
                g->TakeEdit(false);
                PostMessageA(g->hwnd_, kFocusLeft, (WPARAM)col, (LPARAM)row);
            }
            break;
    }
    return CallWindowProcA(base, hwnd, msg, wParam, lParam);
}

// ---- mouse and keys

void SpreadGrid::SelectRows(long row, bool ctrl, bool shift) {
    switch (sheet_.SelectionMode()) {
        case SpreadSheet::kOneRow:
            sheet_.SelectBlock(SpreadSheet::Range{1, row, sheet_.MaxCols(), row});
            break;
        case SpreadSheet::kMarkRows:
            sheet_.SetMarked(row, !sheet_.Marked(row));
            anchor_row_ = row;
            break;
        case SpreadSheet::kExtendRows:
            if (ctrl) {
                sheet_.SetMarked(row, !sheet_.Marked(row));
                anchor_row_ = row;
            } else {
                if (!shift || anchor_row_ < 1) anchor_row_ = row;
                sheet_.ClearSelection();
                for (long r = std::min(row, anchor_row_); r <= std::max(row, anchor_row_); ++r)
                    sheet_.SetMarked(r, true);
            }
            break;
    }
    Invalidate();
}

// Stretches the selection from the anchor to the given cell, which is clamped to the sheet. Anchor
// column 4, row 5 and target column 2, row 8 give columns 2 to 4, rows 5 to 8. Back on the anchor
// itself there is no block.
void SpreadGrid::DragTo(long col, long row) {
    col = Clamp(col, 1, sheet_.MaxCols());
    row = Clamp(row, 1, sheet_.MaxRows());
    if (CellMode(sheet_)) {
        corner_col_ = col, corner_row_ = row;
        if (col == anchor_col_ && row == anchor_row_)
            sheet_.ClearSelection();
        else
            sheet_.SelectBlock(
                SpreadSheet::Range{std::min(col, anchor_col_), std::min(row, anchor_row_),
                                   std::max(col, anchor_col_), std::max(row, anchor_row_)});
    } else if (sheet_.SelectionMode() == SpreadSheet::kExtendRows) {
        SelectRows(row, false, true);
    }
    ScrollIntoView(col, row);
    Invalidate();
}

// Takes the edit before moving the focus, so the editor's WM_KILLFOCUS finds nothing left to do. A
// column edge has priority over the cell below it and sends no CLICK.
void SpreadGrid::OnButtonDown(int x, int y, bool dbl, WPARAM keys) {
    if (editing_) TakeEdit(false);
    SetFocus(hwnd_);
    if (!dbl) {
        const int edge = ResizeEdge(x, y);
        if (edge >= 0) {
            resizing_ = edge;
            SetCapture(hwnd_);
            return;
        }
    }
    long col, row;
    if (!Hit(x, y, &col, &row)) return;
    long params[2] = {col, row};
    if (dbl) {
        Fire(SPE_DBLCLICK, 2, params);
        return;
    }
    const bool ctrl = keys & MK_CONTROL, shift = keys & MK_SHIFT;
    if (row >= 1 && CellMode(sheet_) && col >= 1) {
        // Shift extends from the active cell, which does not move, so no LEAVECELL is sent.
        if (shift && sheet_.ActiveCol() >= 1 && sheet_.ActiveRow() >= 1) {
            anchor_col_ = sheet_.ActiveCol(), anchor_row_ = sheet_.ActiveRow();
            DragTo(col, row);
        } else {
            // False means that the parent refused the move or destroyed the grid; either way the
            // click ends here without an event.
            if (!MoveActive(col, row)) return;
            sheet_.ClearSelection();
            anchor_col_ = col, anchor_row_ = row;
            Invalidate();
        }
        dragging_ = true;
        SetCapture(hwnd_);
    } else if (row >= 1 && !CellMode(sheet_)) {
        // A click on the row header has no cell column, so the active column is kept.
        if (!MoveActive(col >= 1 ? col : std::max(1L, sheet_.ActiveCol()), row)) return;
        SelectRows(row, ctrl, shift);
        dragging_ = sheet_.SelectionMode() == SpreadSheet::kExtendRows && !ctrl;
        if (dragging_) SetCapture(hwnd_);
    }
    // Sent last, with selection and capture in place, because the grid may not exist afterwards.
    Fire(SPE_CLICK, 2, params);
}

void SpreadGrid::OnMouseMove(int x, int y) {
    if (resizing_ >= 0) {
        RECT cell;
        if (CellRect(resizing_, 0, &cell)) {
            // Pixels are turned back into characters: a left edge of 100, x 170 and 7 pixels a
            // character give 10. The floor of 0.5 keeps the column within reach of the mouse, and
            // column 0 from falling back to its automatic width.
            sheet_.EditCol(resizing_).width = std::max(0.5, (x - cell.left) / (double)char_w_);
            Changed();
        }
        return;
    }
    if (!dragging_) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    long col = 0, row = 0;
    const int cx = Clamp(x, ColWidth(0), client.right - 1);
    const int cy = Clamp(y, HeaderHeight(), client.bottom - 1);
    if (!Hit(cx, cy, &col, &row)) {
        col = sheet_.MaxCols();
        row = std::min(row, sheet_.MaxRows());
    }
    // Past an edge the view follows the mouse.
    if (y < HeaderHeight()) row = sheet_.top_row - 1;
    if (y >= client.bottom) row += 1;
    if (x < ColWidth(0)) col = sheet_.left_col - 1;
    // DragTo clamps and scrolls: with top_row 10, a mouse above the data gives row 9, and that row
    // comes into view. Each mouse message moves on from there.
    DragTo(col, row);
}

// The capture is released only if a drag or resize took it.
void SpreadGrid::OnButtonUp() {
    if (resizing_ >= 0 || dragging_) ReleaseCapture();
    resizing_ = -1;
    dragging_ = false;
}

void SpreadGrid::OnRightButton(int x, int y, bool dbl) {
    if (editing_) TakeEdit(false);
    SetFocus(hwnd_);
    long col = -1, row = -1;
    // Hit can leave a row with a column of -1, so a miss resets both.
    if (!Hit(x, y, &col, &row)) col = row = -1;
    long params[5] = {dbl ? 1 : 0, col, row == 0 ? SPREAD_HEADER_ROW : row, x, y};
    Fire(SPE_RIGHTCLICK, 5, params);
}

// In the cell modes keys move the active cell or, with Shift, the far corner of a block. In the
// row modes they move the active row and select it.
void SpreadGrid::OnKey(WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const long page = PageRows();
    if (CellMode(sheet_)) {
        if (key == VK_F2) {
            StartEdit();
            return;
        }
        // Shift moves the block's far corner, which starts at the active cell.
        const bool extend = shift && sheet_.BlockSelected();
        // With active cell 2, 2 and far corner 4, 5, Shift+Down goes on to 4, 6 and the block
        // starts at 2, 2 as before. Without Shift the move starts from the active cell.
        long col = extend ? corner_col_ : sheet_.ActiveCol();
        long row = extend ? corner_row_ : sheet_.ActiveRow();
        switch (key) {
            case VK_LEFT:
                --col;
                break;
            case VK_RIGHT:
                ++col;
                break;
            case VK_UP:
                --row;
                break;
            case VK_DOWN:
                ++row;
                break;
            case VK_PRIOR:
                row -= page;
                break;
            case VK_NEXT:
                row += page;
                break;
            case VK_HOME:
                col = 1;
                if (ctrl) row = 1;
                break;
            case VK_END:
                col = sheet_.MaxCols();
                if (ctrl) row = std::max(1L, sheet_.DataRowCount());
                break;
            default:
                return;
        }
        col = Clamp(col, 1, sheet_.MaxCols());
        row = Clamp(row, 1, sheet_.MaxRows());
        if (shift && sheet_.ActiveCol() >= 1 && sheet_.ActiveRow() >= 1) {
            corner_col_ = col, corner_row_ = row;
            anchor_col_ = sheet_.ActiveCol(), anchor_row_ = sheet_.ActiveRow();
            DragTo(col, row);
        } else if (MoveActive(col, row)) {
            // The selection survives when the parent refuses the move.
            sheet_.ClearSelection();
            Invalidate();
        }
        return;
    }
    long row = sheet_.ActiveRow();
    switch (key) {
        case VK_UP:
            --row;
            break;
        case VK_DOWN:
            ++row;
            break;
        case VK_PRIOR:
            row -= page;
            break;
        case VK_NEXT:
            row += page;
            break;
        case VK_HOME:
            row = 1;
            break;
        case VK_END:
            row = std::max(1L, sheet_.DataRowCount());
            break;
        case VK_SPACE:
            // Passed on as Ctrl, so the space bar toggles this row and leaves the other marks
            // alone.
            if (sheet_.MarksRows() && row >= 1) SelectRows(row, true, false);
            return;
        default:
            return;
    }
    row = Clamp(row, 1, sheet_.MaxRows());
    if (!MoveActive(std::max(1L, sheet_.ActiveCol()), row)) return;
    // In kMarkRows SelectRows toggles, so merely moving through the rows would change their marks;
    // there only the active row moves.
    if (sheet_.SelectionMode() != SpreadSheet::kMarkRows) SelectRows(row, false, shift);
}

// Works out the wanted position and leaves the limits to SetView, so SB_BOTTOM can simply ask for
// the last row and still get a full page.
void SpreadGrid::OnScroll(int bar, int code) {
    SCROLLINFO si = {sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd_, bar, &si);
    const bool vertical = bar == SB_VERT;
    long pos = vertical ? sheet_.top_row : sheet_.left_col;
    const long page = vertical ? PageRows() : PageCols();
    switch (code) {
        case SB_LINEUP:
            --pos;
            break;
        case SB_LINEDOWN:
            ++pos;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // nTrackPos has 32 bits, while the position in the message has only 16 and would wrap
            // beyond 65535 rows. The 1 turns the bar's count from 0 into the sheet's.
            pos = si.nTrackPos + 1;
            break;
        case SB_TOP:
            pos = 1;
            break;
        case SB_BOTTOM:
            pos = vertical ? sheet_.MaxRows() : sheet_.MaxCols();
            break;
        default:
            return;
    }
    if (vertical)
        SetView(pos, sheet_.left_col);
    else
        SetView(sheet_.top_row, pos);
}

// ---- actions

void SpreadGrid::ActivateCell() {
    if (editing_) TakeEdit(true);
    sheet_.SetActive(sheet_.col, sheet_.row);
    corner_col_ = sheet_.ActiveCol(), corner_row_ = sheet_.ActiveRow();
    if (redraw_) ScrollIntoView(sheet_.ActiveCol(), sheet_.ActiveRow());
    Invalidate();
}

void SpreadGrid::SelectBlock() {
    sheet_.SelectBlock(sheet_.Block());
    Invalidate();
}

// The edit must be taken before the rows shift, or its text would be stored in whichever row then
// carries the old number. The same holds for the actions that follow.
void SpreadGrid::DeleteRow() {
    if (editing_) TakeEdit(true);
    sheet_.DeleteRow(sheet_.row);
    Changed();
}

void SpreadGrid::InsertRow() {
    if (editing_) TakeEdit(true);
    sheet_.InsertRow(sheet_.row);
    Changed();
}

void SpreadGrid::MoveBlock() {
    if (editing_) TakeEdit(true);
    sheet_.MoveBlock(sheet_.Block(), sheet_.dest_col, sheet_.dest_row);
    Changed();
}

void SpreadGrid::CopyBlock() {
    if (editing_) TakeEdit(true);
    sheet_.CopyBlock(sheet_.Block(), sheet_.dest_col, sheet_.dest_row);
    Changed();
}

void SpreadGrid::Sort() {
    if (editing_) TakeEdit(true);
    sheet_.Sort(sheet_.Block());
    Changed();
}

// Gives false with no selection or when another window holds the clipboard open.
bool SpreadGrid::CopyToClipboard() {
    if (editing_) TakeEdit(true);
    const std::string text = sheet_.SelectionText();
    if (!sheet_.HasSelection() || !OpenClipboard(hwnd_)) return false;
    EmptyClipboard();
    // CF_TEXT ends with a zero, hence the extra byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    bool ok = false;
    if (block) {
        memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        ok = SetClipboardData(CF_TEXT, block) != nullptr;
        // After success the system owns the block and it must not be freed; after a failure it
        // still belongs to this code.
        if (!ok) GlobalFree(block);
    }
    CloseClipboard();
    return ok;
}

namespace {
// A write that stores only part of the text counts as failed.
bool WriteAll(HANDLE file, const std::string& text) {
    DWORD written = 0;
    return WriteFile(file, text.data(), (DWORD)text.size(), &written, nullptr) &&
           written == text.size();
}
}  // namespace

// The handle belongs to the caller: writing starts at its current position, and it is left open.
bool SpreadGrid::SaveLayout(HANDLE file) {
    if (!file || file == INVALID_HANDLE_VALUE) return false;
    return WriteAll(file, sheet_.LayoutText());
}

// Reads the whole file, at most 64 MB, before the sheet is touched. An edit in progress is
// cancelled, not stored, because the layout replaces the cells.
bool SpreadGrid::LoadLayout(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(file, nullptr);
    std::string text;
    bool ok = size != INVALID_FILE_SIZE && size <= (64u << 20);
    if (ok) {
        text.resize(size);
        DWORD read = 0;
        // An empty file passes here without a read and is then refused by ReadLayoutText for
        // lacking its first line.
        ok = size == 0 || (ReadFile(file, &text[0], size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    if (editing_) CancelEdit();
    if (!ok || !sheet_.ReadLayoutText(text)) return false;
    FontChanged();
    return true;
}

// Writes to a second file beside the target, for example data.txt.new, and renames it over the
// target only when all went well. A failure therefore leaves an existing file untouched.
bool SpreadGrid::SaveTabFile(const std::string& path) {
    if (editing_) TakeEdit(true);
    const std::string fresh = path + ".new";
    HANDLE file = CreateFileA(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, sheet_.TabText());
    // The close stands first so that it runs even after a failed write. It must also come before
    // the rename, as the file was opened without sharing.
    ok = CloseHandle(file) && ok;
    if (ok) ok = MoveFileExA(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok) DeleteFileA(fresh.c_str());
    return ok;
}

// Measures row 0 and the data rows and returns a width in characters without setting it. A widest
// text of 62 pixels and 7 pixels a character give (62 + 8) / 7 = 10.
double SpreadGrid::NeededWidth(long col) {
    if (col < 0 || col > sheet_.MaxCols()) return 0;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font_ ? (HGDIOBJ)font_ : GetStockObject(DEFAULT_GUI_FONT));
    int widest = 0;
    for (long row = 0; row <= sheet_.DataRowCount(); ++row) {
        const std::string text = SpreadDraw_Shown(sheet_.Text(col, row));
        SIZE size = {};
        GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
        widest = std::max(widest, (int)size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return (widest + 8) / (double)char_w_;
}

// ---- the window

LRESULT CALLBACK SpreadGrid_WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SpreadGrid* g = reinterpret_cast<SpreadGrid*>(GetWindowLongPtrA(hwnd, 0));
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when there is no
    // object yet.
    if (!g && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCCREATE:
            g = new SpreadGrid(hwnd);
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(g));
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_CREATE:
            // The font comes first, because UpdateScroll divides by the row height measured from
            // it.
            g->RebuildFont(nullptr);
            g->UpdateScroll();
            return 0;
        case WM_NCDESTROY:
            // Cleared before the delete, so a later message or SpreadGrid::Of finds null and not a
            // dead object.
            SetWindowLongPtrA(hwnd, 0, 0);
            delete g;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SETFONT: {
            LOGFONTA lf;
            // Only the description is copied, so the sender keeps its handle and may delete it. A
            // null handle changes nothing.
            if (wParam && GetObjectA((HFONT)wParam, sizeof lf, &lf)) g->RebuildFont(&lf);
            if (LOWORD(lParam)) g->Changed();
            return 0;
        }
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(g->font_);
        case WM_GETDLGCODE:
            // Tab is not asked for, so in a dialog it still moves to the next control while no
            // cell is being edited.
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_ERASEBKGND:
            // Reports the background as erased, which avoids flicker; Paint is given the whole
            // client area.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            g->Paint(dc, client);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SIZE:
            // A larger window shows more rows, so the old top row may now lie too far down and is
            // clamped again.
            g->SetView(g->sheet_.top_row, g->sheet_.left_col);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            g->focus_ = msg == WM_SETFOCUS;
            g->Invalidate();
            return 0;
        case WM_ENABLE:
            g->Invalidate();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The casts to short keep the sign: while the mouse is captured it can be left of or
            // above the window, where 0xFFFB means -5.
            g->OnButtonDown((short)LOWORD(lParam), (short)HIWORD(lParam), msg == WM_LBUTTONDBLCLK,
                            wParam);
            return 0;
        case WM_MOUSEMOVE:
            g->OnMouseMove((short)LOWORD(lParam), (short)HIWORD(lParam));
            return 0;
        case WM_LBUTTONUP:
            g->OnButtonUp();
            return 0;
        case WM_CAPTURECHANGED:
            // Another window took the mouse, so the button's release may never arrive here and the
            // drag ends now.
            if ((HWND)lParam != hwnd) g->resizing_ = -1, g->dragging_ = false;
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            g->OnRightButton((short)LOWORD(lParam), (short)HIWORD(lParam), msg == WM_RBUTTONDBLCLK);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                POINT p;
                GetCursorPos(&p);
                ScreenToClient(hwnd, &p);
                // During a resize the cursor keeps its shape even when the mouse is away from the
                // edge.
                if (g->resizing_ >= 0 || g->ResizeEdge(p.x, p.y) >= 0) {
                    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
                    return TRUE;
                }
            }
            break;
        case WM_KEYDOWN:
            g->OnKey(wParam);
            return 0;
        case WM_CHAR:
            // Control characters such as Backspace or Enter do not open the editor; a printable
            // one does and replaces the cell's text.
            if (wParam >= ' ' && wParam != 127 && CellMode(g->sheet_)) {
                const std::string typed(1, (char)wParam);
                g->StartEdit(&typed);
            }
            return 0;
        case WM_VSCROLL:
        case WM_HSCROLL:
            g->OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            // One notch of 120 moves three rows, upwards when positive. Multiplying before
            // dividing lets a finer wheel's 40 still move one row.
            g->SetView(g->sheet_.top_row - 3 * (short)HIWORD(wParam) / WHEEL_DELTA,
                       g->sheet_.left_col);
            return 0;
        default:
            if (msg == kFocusLeft) {
                // No new cell is named, hence -1 twice. The focus has already gone, so an answer
                // in the last value is not looked at.
                long params[5] = {(long)wParam, (long)lParam, -1, -1, 0};
                g->Fire(SPE_LEAVECELL, 5, params);
                return 0;
            }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// CS_DBLCLKS is needed for the double-click messages, and the extra bytes hold the object's
// pointer. A class that is already registered counts as success, so repeated calls do no harm.
BOOL Spread_Register(HINSTANCE instance) {
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = SpreadGrid_WindowProc;
    wc.cbWndExtra = sizeof(SpreadGrid*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = SPREAD_CLASS;
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}
