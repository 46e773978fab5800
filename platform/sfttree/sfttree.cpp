// The tree control's window: messages onto the row model, mouse and keys, scrolling, painting.
#include "platform/sfttree/sfttree.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/sfttree/sftdraw.h"

namespace {
// Runs the tree window by turning messages into calls on its row model and look, then bringing the
// scroll bars and the picture up to date. Each window owns one of these objects, created at
// WM_NCCREATE, kept in the window's extra bytes and deleted at WM_NCDESTROY. Changes that can
// alter which rows are shown, or how wide they are, go through Changed, which clamps the scroll
// position before repainting; changes of looks or selection just invalidate. Mouse and keys share
// the model's Click, and the parent is told last. The scroll position top counts shown rows, while
// messages number all rows, so the two are converted through the list of shown rows.
struct Tree {
    SftRows rows;
    SftLook look;
    HFONT font = nullptr;
    int top = 0;  // the first shown row in view
    int x_offset = 0;
    bool focus = false;
};

// Gives null before WM_NCCREATE has stored the pointer and after WM_NCDESTROY has cleared it.
Tree* Of(HWND hwnd) { return reinterpret_cast<Tree*>(GetWindowLongPtrA(hwnd, 0)); }

// Counts whole rows only: a client height of 100 with rows of 18 gives 5. The minimum of 1 keeps
// paging moving in a window lower than one row.
int PageRows(HWND hwnd, const Tree* t) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, (int)(r.bottom / t->look.row_height));
}

// Measures with the same font that Paint selects, or the scroll range would not fit the drawn
// text. Every shown row is measured on each call, so the cost grows with the list.
int Widest(HWND hwnd, const Tree* t, const std::vector<int>& shown) {
    GdiWindowDC dc(hwnd);
    GdiSelection font(dc, t->font ? t->font : GetStockObject(DEFAULT_GUI_FONT));
    int widest = 0;
    for (int i : shown) {
        SIZE s;
        const std::string& text = t->rows.At(i).text;
        GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &s);
        widest = std::max(widest, SftDraw_TextLeft(t->look, t->rows.Level(i)) + (int)s.cx + 4);
    }
    return widest;
}

void UpdateScroll(HWND hwnd, Tree* t) {
    std::vector<int> shown = t->rows.ShownRows();
    int page = PageRows(hwnd, t);
    // The outer max must come last: with 3 rows and a page of 5 the inner min gives -2, which
    // becomes 0. With 20 rows the highest top is 15, leaving the last page full.
    t->top = std::max(0, std::min(t->top, (int)shown.size() - page));
    SCROLLINFO si = {sizeof si,  SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL,
                     0,          std::max(0, (int)shown.size() - 1),
                     (UINT)page, t->top,
                     0};
    // The flag makes Windows grey out a bar that is not needed; without it the bar is hidden when
    // all rows fit.
    if ((int)shown.size() <= page) si.fMask &= ~SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    if (GetWindowLongA(hwnd, GWL_STYLE) & WS_HSCROLL) {
        // The client area is read only now, because showing or hiding the vertical bar above
        // changes its width.
        RECT r;
        GetClientRect(hwnd, &r);
        int widest = Widest(hwnd, t, shown);
        t->x_offset = std::max(0, std::min(t->x_offset, widest - (int)r.right));
        SCROLLINFO sh = {sizeof sh,
                         SIF_RANGE | SIF_PAGE | SIF_POS,
                         0,
                         std::max(0, widest - 1),
                         (UINT)std::max(1, (int)r.right),
                         t->x_offset,
                         0};
        SetScrollInfo(hwnd, SB_HORZ, &sh, TRUE);
    }
}

// Call after a change to the rows or the scroll position. The scroll update comes first, so that
// painting starts from a top that still exists.
void Changed(HWND hwnd, Tree* t) {
    UpdateScroll(hwnd, t);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, int code) {
    if (!(GetWindowLongA(hwnd, GWL_STYLE) & STS_NOTIFY)) return;
    // SendMessage runs the parent's handler before it returns, and that handler may send messages
    // that change the rows. Callers therefore finish their own work on the model first.
    SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// Moves the view by the least needed: with a page of 5 and top 0, place 7 gives top 3, so rows 3
// to 7 show. A hidden row is left alone. The repaint happens even when nothing scrolls, and OnKey
// relies on that to show the new selection.
void ScrollIntoView(HWND hwnd, Tree* t, int index) {
    int place = t->rows.ShownPlace(index);
    if (place < 0) return;
    int page = PageRows(hwnd, t);
    if (place < t->top)
        t->top = place;
    else if (place >= t->top + page)
        t->top = place - page + 1;
    Changed(hwnd, t);
}

void Paint(HWND hwnd, Tree* t) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    // Drawn off screen first, so rows do not flicker while they change.
    {
        GdiMemoryDC dc(screen);
        // The bitmap is made to match the screen DC, since a new memory DC holds a monochrome
        // bitmap and would give a monochrome copy. The size is kept at 1 or more for an empty
        // client area.
        GdiObject<HBITMAP> bits(
            CreateCompatibleBitmap(screen, std::max(1L, r.right), std::max(1L, r.bottom)));
        GdiSelection canvas(dc, bits);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        GdiSelection font(dc, t->font ? t->font : GetStockObject(DEFAULT_GUI_FONT));
        std::vector<int> shown = t->rows.ShownRows();
        // Stops at the first row that starts below the client area, so a partly visible last row
        // is still drawn.
        for (int place = t->top, y = 0; place < (int)shown.size() && y < r.bottom;
             ++place, y += t->look.row_height)
            SftDraw_Row(dc, t->rows, shown, place, t->look, t->x_offset, y, r.right, t->focus);
        BitBlt(screen, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

// The row under a client point, and its zone.
int HitRow(HWND hwnd, Tree* t, int x, int y, SftZone* zone) {
    std::vector<int> shown = t->rows.ShownRows();
    int place = t->top + y / t->look.row_height;
    *zone = SFT_NOWHERE;
    // The test on y is needed because division rounds towards zero: y = -5 would otherwise land on
    // the top row.
    if (y < 0 || place >= (int)shown.size()) return -1;
    int index = shown[place];
    *zone = SftDraw_Zone(t->rows, t->look, index, x + t->x_offset);
    (void)hwnd;
    return index;
}

void OnButtonDown(HWND hwnd, Tree* t, int x, int y, bool dbl) {
    SetFocus(hwnd);
    SftZone zone;
    int index = HitRow(hwnd, t, x, y, &zone);
    if (index < 0) return;
    // The button only opens or closes the row, without moving the caret or notifying. It is tested
    // before the double click, so a fast second click on it toggles again.
    if (zone == SFT_BUTTON) {
        t->rows.Toggle(index, false);
        Changed(hwnd, t);
        return;
    }
    // The first click of the pair has already selected the row, so the second only notifies;
    // selecting again would undo a Ctrl toggle.
    if (dbl) {
        Notify(hwnd, zone == SFT_PICTURE ? STN_DBLCLK_PICTURE
                     : zone == SFT_TEXT  ? STN_DBLCLK_TEXT
                                         : STN_DBLCLK_INDENT);
        return;
    }
    bool multiple = GetWindowLongA(hwnd, GWL_STYLE) & STS_MULTISEL;
    t->rows.Click(index, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, multiple);
    // The selection does not affect the scroll range, so a repaint is enough. The general
    // notification goes out before the one for the zone.
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, STN_SELCHANGE);
    if (zone == SFT_INDENT) Notify(hwnd, STN_CLICK_INDENT);
    if (zone == SFT_PICTURE) Notify(hwnd, STN_CLICK_PICTURE);
}

void OnKey(HWND hwnd, Tree* t, WPARAM key) {
    std::vector<int> shown = t->rows.ShownRows();
    if (shown.empty()) return;
    // With no caret, or one hidden under a collapsed row, movement starts from the first shown
    // row.
    int place = std::max(0, t->rows.ShownPlace(t->rows.Caret()));
    int page = PageRows(hwnd, t);
    int caret = t->rows.Caret();
    switch (key) {
        case VK_UP:
            place = std::max(0, place - 1);
            break;
        case VK_DOWN:
            // Without a caret, Down takes row 0 itself instead of stepping past it.
            place = std::min((int)shown.size() - 1, place + (caret < 0 ? 0 : 1));
            break;
        case VK_PRIOR:
            place = std::max(0, place - page);
            break;
        case VK_NEXT:
            place = std::min((int)shown.size() - 1, place + page);
            break;
        case VK_HOME:
            place = 0;
            break;
        case VK_END:
            place = (int)shown.size() - 1;
            break;
        case VK_LEFT:
        case VK_RIGHT:
            // Left and Right open or close the caret row by one level, leave the selection as it
            // is and send no notification.
            if (caret >= 0) {
                t->rows.Expand(caret, key == VK_RIGHT, false);
                Changed(hwnd, t);
            }
            return;
        default:
            return;
    }
    bool multiple = GetWindowLongA(hwnd, GWL_STYLE) & STS_MULTISEL;
    // Ctrl is passed as false, so keys never toggle rows; Shift extends the range from the anchor.
    t->rows.Click(shown[place], false, GetKeyState(VK_SHIFT) < 0, multiple);
    ScrollIntoView(hwnd, t, shown[place]);
    Notify(hwnd, STN_SELCHANGE);
}

void OnScroll(HWND hwnd, Tree* t, int bar, int code) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &si);
    // A vertical position counts rows and a horizontal one pixels, so a line is 1 row or 16
    // pixels.
    int pos = si.nPos, line = bar == SB_VERT ? 1 : 16, page = std::max(1, (int)si.nPage);
    switch (code) {
        case SB_LINEUP:
            pos -= line;
            break;
        case SB_LINEDOWN:
            pos += line;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            // The tracking position from GetScrollInfo is 32 bits wide, while the one in the
            // message is cut to 16.
            pos = si.nTrackPos;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = si.nMax;
            break;
        default:
            return;
    }
    // The highest position leaves a full page: nMax 19 with a page of 5 gives 15, which is also
    // where SB_BOTTOM ends up.
    pos = std::max(0, std::min(pos, si.nMax - page + 1));
    if (bar == SB_VERT)
        t->top = pos;
    else
        t->x_offset = pos;
    Changed(hwnd, t);
}

// Must run again whenever the font changes. The row fits the taller of text and picture: text of
// 13 and a picture of 16 give 15 against 18, so 18. The picture term also keeps the height above
// zero for the divisions by it.
int SetFontHeight(HWND hwnd, Tree* t) {
    TEXTMETRICA tm;
    {
        GdiWindowDC dc(hwnd);
        GdiSelection font(dc, t->font ? t->font : GetStockObject(DEFAULT_GUI_FONT));
        GetTextMetricsA(dc, &tm);
    }
    return t->look.row_height = std::max((int)tm.tmHeight + 2, t->look.picture + 2);
}

LRESULT CALLBACK TreeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Tree* t = Of(hwnd);
    // Windows sends some messages before WM_NCCREATE, when there is no state to work on yet.
    if (!t && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    const int index = (int)wParam;
    switch (msg) {
        case WM_NCCREATE:
            t = new Tree;
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(t));
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_CREATE:
            SetFontHeight(hwnd, t);
            return 0;
        case WM_NCDESTROY:
            // The pointer is cleared before the delete, so a later message finds null and takes
            // the default path.
            SetWindowLongPtrA(hwnd, 0, 0);
            delete t;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SETFONT:
            // The handle is only borrowed: the sender must keep the font alive while the tree uses
            // it.
            t->font = reinterpret_cast<HFONT>(wParam);
            SetFontHeight(hwnd, t);
            if (LOWORD(lParam)) Changed(hwnd, t);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(t->font);
        case WM_GETDLGCODE:
            // Without this a dialog would take the arrow keys to move the focus between controls.
            return DLGC_WANTARROWS;
        case WM_ERASEBKGND:
            // Reports the background as erased, because Paint covers the whole client area and
            // erasing first would flicker.
            return 1;
        case WM_PAINT:
            Paint(hwnd, t);
            return 0;
        case WM_SIZE:
            UpdateScroll(hwnd, t);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            t->focus = msg == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The casts to short keep coordinates left of or above the client area negative.
            OnButtonDown(hwnd, t, (short)LOWORD(lParam), (short)HIWORD(lParam),
                         msg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_KEYDOWN:
            OnKey(hwnd, t, wParam);
            return 0;
        case WM_VSCROLL:
            OnScroll(hwnd, t, SB_VERT, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            OnScroll(hwnd, t, SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            // Only the sign of the wheel delta counts, so each message moves one row whatever the
            // distance.
            OnScroll(hwnd, t, SB_VERT, (short)HIWORD(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
            return 0;

        case STM_ADDSTRING: {
            int i = t->rows.Add(lParam ? reinterpret_cast<const char*>(lParam) : "");
            Changed(hwnd, t);
            return i;
        }
        case STM_INSERTSTRING: {
            int i = t->rows.Insert(index, lParam ? reinterpret_cast<const char*>(lParam) : "");
            Changed(hwnd, t);
            return i;
        }
        case STM_SETTEXT:
            if (!t->rows.SetText(index, lParam ? reinterpret_cast<const char*>(lParam) : ""))
                return -1;
            Changed(hwnd, t);
            return 0;
        case STM_GETTEXT: {
            if (!t->rows.Valid(index) || !lParam) return -1;
            // At most 255 characters are copied, which with the terminator fills the 256-byte
            // buffer the sender must supply.
            std::string text = t->rows.At(index).text.substr(0, 255);
            memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            return (LRESULT)text.size();
        }
        case STM_DELETESTRING:
            if (!t->rows.Delete(index)) return -1;
            Changed(hwnd, t);
            return t->rows.Count();
        case STM_GETLEVEL:
            return t->rows.Level(index);
        case STM_SETLEVEL:
            if (!t->rows.SetLevel(index, (int)lParam)) return -1;
            Changed(hwnd, t);
            return 0;
        case STM_MAKESHOWN:
            if (!t->rows.MakeShown(index)) return -1;
            Changed(hwnd, t);
            return 0;
        case STM_SETROWPICTURE:
            if (!t->rows.SetPicture(index, reinterpret_cast<void*>(lParam))) return -1;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case STM_CHILDRENSHOWN:
            return t->rows.ChildrenShown(index) ? 1 : 0;
        case STM_EXPAND:
            if (!t->rows.Expand(index, LOWORD(lParam) != 0, HIWORD(lParam) != 0)) return -1;
            Changed(hwnd, t);
            return 0;
        case STM_GETCARET:
            return t->rows.Caret();
        case STM_SCROLLINTOVIEW:
            ScrollIntoView(hwnd, t, index);
            return 0;
        case STM_GETCOUNT:
            return t->rows.Count();
        case STM_SETSEL:
            // Here the index is in lParam, unlike the other row messages. Neither caret nor anchor
            // moves, and the parent is not notified.
            t->rows.Select((int)lParam, wParam != 0);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case STM_GETSELCOUNT:
            return t->rows.SelectedCount();
        case STM_GETSELROWS: {
            std::vector<int> selected = t->rows.Selected();
            // Copies no more than the sender has room for; the result is the number written, or 0
            // without an array.
            int n = std::min((int)wParam, (int)selected.size());
            int* out = reinterpret_cast<int*>(lParam);
            for (int i = 0; out && i < n; ++i) out[i] = selected[i];
            return out ? n : 0;
        }
        case STM_RESETCONTENT:
            t->rows.Clear();
            t->top = t->x_offset = 0;
            Changed(hwnd, t);
            return 0;
        case STM_SHOWLINES:
            t->look.lines = wParam != 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case STM_SETPICTURES: {
            const HBITMAP* p = reinterpret_cast<const HBITMAP*>(lParam);
            // The three handles are copied out of the array, so it need not outlive the call; a
            // null array clears them all.
            for (int i = 0; i < 3; ++i) t->look.pictures[i] = p ? p[i] : nullptr;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case STM_DEEPBUTTONS:
            t->look.deep_buttons = wParam != 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

BOOL SftTree_Register(HINSTANCE instance) {
    WNDCLASSA existing;
    if (GetClassInfoA(instance, SFTTREE_CLASS, &existing)) return TRUE;
    WNDCLASSA wc = {};
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, and CS_GLOBALCLASS lets other
    // modules in the process create the control.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = TreeProc;
    // Room for the one pointer that Of reads at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = SFTTREE_CLASS;
    return RegisterClassA(&wc) != 0;
}

BOOL SFTTREE_REGISTERAPP() {
    HMODULE module = nullptr;
    // Finds the module from the address of this very function, so it works in a DLL as well as a
    // program. The reference count is left unchanged, so no FreeLibrary is owed.
    if (!GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCSTR>(&SFTTREE_REGISTERAPP), &module))
        return FALSE;
    return SftTree_Register(module);
}
