// The PCTREE control's window and its calls: the node model on screen, mouse, keys, scrolling,
// hit testing into the notification record, drag starts and the callbacks.
#include "platform/pctree/pctree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/pctree/pctdraw.h"

namespace {

// Each window owns one Tree, created at WM_NCCREATE and reached through the window's extra bytes.
// Messages and the exported calls change its node model, then adjust the scroll bars and
// invalidate, and painting reads the result. Before the program is notified, the record is filled
// with the node concerned, which the PCC_NOTIF calls then read. Any callback may destroy the
// window, so Calling counts the handlers in progress and the Tree is freed when the last one ends.
// Opening nodes by mouse or keys is only requested; the program carries it out through
// PCT_SHOWCHILDREN.
const UINT_PTR kDragTimer = 1;
const DWORD kBlockMagic = 0x50435444;  // "PCTD"

// The hidden head of a node definition block.
struct BlockHead {
    DWORD magic;
    int count;
};

// What the last notification or point query was about. An index of -1 with a node set means that
// the node is hidden.
struct Record {
    PctNodes::Id node = 0;
    int index = -1;
    bool micro = false;
};

// A left button press that has not yet ended as a click or a drag. It lives only while active is
// set; EndPress returns it to this blank state.
struct Press {
    bool active = false;
    PctNodes::Id node = 0;
    POINT at = {0, 0};
    bool deferred = false;  // a press on a selected node: its click counts on release
    bool ctrl = false;
};

// State of one control. Fonts, bitmaps and callbacks are borrowed from the program; nothing here
// deletes them.
struct Tree {
    PctNodes nodes;
    PctDefs defs;
    PctLook look;
    HFONT font = nullptr;
    int top = 0;  // the first shown place in view
    int x_offset = 0;
    bool focus = false;
    // These two flags let a resize caused by the scroll bars ask the running update for another
    // round instead of nesting.
    bool in_scroll_update = false;
    bool scroll_again = false;
    PCNOTIFYPROC notify = nullptr;
    LPARAM notify_data = 0;
    PCDELETENODEPROC on_delete = nullptr;
    Record record;
    // A shown place, not a node: it does not follow a node when lines above it open, close or go.
    int drop_index = -1;
    Press press;
    int drag_dx = 4, drag_dy = 4;
    // Milliseconds a press must last to become a drag without movement; 0 sets no timer.
    UINT drag_time = 0;
    std::unordered_map<PctNodes::Id, int> widths;  // measured texts
    int depth = 0;                                 // callbacks running
    bool destroyed = false;
};

LRESULT CALLBACK PcTree_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT PcTree_Dispatch(HWND hwnd, Tree* t, UINT msg, WPARAM wParam, LPARAM lParam);

// A handle is the node's number in pointer form, not an address. A handle kept after its node was
// deleted therefore just fails the lookup, and number 0 and nullptr stand for each other.
HPCNODE PcTree_Handle(PctNodes::Id id) {
    return reinterpret_cast<HPCNODE>(static_cast<UINT_PTR>(id));
}
PctNodes::Id PcTree_Id(HPCNODE node) {
    return static_cast<PctNodes::Id>(reinterpret_cast<UINT_PTR>(node));
}

// The control behind a window of this process's class, else nullptr.
Tree* PcTree_Of(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId()) return nullptr;
    // The extra bytes are only read as a Tree pointer once the class is known to run this window
    // procedure; another class could hold anything there.
    if (reinterpret_cast<WNDPROC>(GetClassLongPtrA(hwnd, GCLP_WNDPROC)) != PcTree_Proc)
        return nullptr;
    Tree* t = reinterpret_cast<Tree*>(GetWindowLongPtrA(hwnd, 0));
    return t && !t->destroyed ? t : nullptr;
}

// Keeps the control alive across a callback that may destroy its window.
struct Calling {
    Tree* t;
    explicit Calling(Tree* tree) : t(tree) { ++t->depth; }
    ~Calling() {
        // Only the outermost Calling frees the Tree; inner ones leave it for the handlers still
        // running above them.
        if (--t->depth == 0 && t->destroyed) delete t;
    }
    Calling(const Calling&) = delete;
    Calling& operator=(const Calling&) = delete;
};

HFONT PcTree_Font(const Tree* t) {
    return t->font ? t->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// A node's text width, measured once in a DC that holds the control's font.
int PcTree_TextWidth(Tree* t, HDC dc, PctNodes::Id id) {
    auto it = t->widths.find(id);
    if (it != t->widths.end()) return it->second;
    const PctNodes::Node* n = t->nodes.Get(id);
    if (!n) return 0;
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, n->text.c_str(), (int)n->text.size(), &size);
    t->widths[id] = size.cx;
    return size.cx;
}

void PcTree_MeasureFont(HWND hwnd, Tree* t) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, PcTree_Font(t));
    TEXTMETRICA tm;
    if (GetTextMetricsA(dc, &tm)) t->look.text_height = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // The stored widths belong to the old font.
    t->widths.clear();
}

// Counts whole lines only, so a cut-off line at the bottom is not part of the page: 100 pixels at
// 16 per line give 6. At least 1, so that paging always moves.
int PcTree_PageLines(HWND hwnd, const Tree* t) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(1, (int)(r.bottom / t->look.RowHeight()));
}

void PcTree_SetScrollBars(HWND hwnd, Tree* t) {
    const std::vector<PctNodes::Shown>& shown = t->nodes.ShownRows();
    const int count = (int)shown.size();
    int page = PcTree_PageLines(hwnd, t);
    // Pulls the view back when lines vanish: with 10 lines and a page of 4, a top of 8 becomes 6.
    // With fewer lines than a page the outer max gives 0.
    t->top = std::max(0, std::min(t->top, count - page));
    SCROLLINFO v = {
        sizeof v, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, count - 1), (UINT)page, t->top, 0};
    SetScrollInfo(hwnd, SB_VERT, &v, TRUE);

    int widest = 0;
    HDC dc = GetDC(hwnd);  // one for every text not measured yet
    HGDIOBJ old_font = SelectObject(dc, PcTree_Font(t));
    for (const PctNodes::Shown& s : shown) {
        const PctNodes::Node* n = t->nodes.Get(s.id);
        PctBoxes b = t->look.Layout(s.level, n->picture[0] >= 0, n->picture[1] >= 0,
                                    PcTree_TextWidth(t, dc, s.id));
        widest = std::max(widest, b.item_right + 2);
    }
    SelectObject(dc, old_font);
    ReleaseDC(hwnd, dc);
    RECT r;
    // Asked for again rather than reused, because setting the vertical bar may just have changed
    // the client width.
    GetClientRect(hwnd, &r);
    t->x_offset = std::max(0, std::min(t->x_offset, widest - (int)r.right));
    SCROLLINFO h = {sizeof h,
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    std::max(0, widest - 1),
                    (UINT)std::max(1, (int)r.right),
                    t->x_offset,
                    0};
    SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
}

void PcTree_UpdateScroll(HWND hwnd, Tree* t) {
    // Showing or hiding a bar resizes the client area, which can change the other bar.
    if (t->in_scroll_update) {
        // Reached when SetScrollInfo resizes the client area and WM_SIZE arrives inside the
        // update.
        t->scroll_again = true;
        return;
    }
    t->in_scroll_update = true;
    // Bounded, because two bars that each make the other appear or vanish could otherwise
    // alternate forever.
    for (int round = 0; round < 3; ++round) {
        t->scroll_again = false;
        PcTree_SetScrollBars(hwnd, t);
        if (!t->scroll_again) break;
    }
    t->in_scroll_update = false;
}

void PcTree_Changed(HWND hwnd, Tree* t) {
    PcTree_UpdateScroll(hwnd, t);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Sets the record to a shown place (or to nothing for -1).
void PcTree_SetRecord(Tree* t, int place, bool micro) {
    // Cleared first, so a place outside the shown lines leaves an empty record rather than the
    // previous node.
    t->record = Record();
    const std::vector<PctNodes::Shown>& shown = t->nodes.ShownRows();
    if (place < 0 || place >= (int)shown.size()) return;
    const PctNodes::Node* n = t->nodes.Get(shown[place].id);
    t->record.node = n->id;
    t->record.index = place;
    t->record.micro = micro;
}

void PcTree_SetRecordToNode(Tree* t, PctNodes::Id id) {
    PcTree_SetRecord(t, t->nodes.ShownPlace(id), false);
    if (!t->record.node && t->nodes.Get(id)) t->record.node = id;  // a hidden node is still named
}

// Runs the notification callback; false when the control went while it ran.
bool PcTree_Notify(HWND hwnd, Tree* t, UINT code) {
    if (!t->notify) return true;
    Calling calling(t);
    t->notify(hwnd, code, t->notify_data);
    return !t->destroyed;
}

// The shown place under a client point, and whether it is on the node's expand button.
int PcTree_Hit(Tree* t, int x, int y, bool* micro) {
    const std::vector<PctNodes::Shown>& shown = t->nodes.ShownRows();
    int place = t->look.PlaceAt(t->top, y, (int)shown.size());
    *micro = false;
    if (place < 0) return -1;
    const PctNodes::Node* n = t->nodes.Get(shown[place].id);
    *micro = n->micro >= 0 && t->look.OnMicro(shown[place].level, x + t->x_offset);
    return place;
}

void PcTree_EndPress(HWND hwnd, Tree* t) {
    if (!t->press.active) return;
    // Reset before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, which
    // comes back here and must find no active press.
    t->press = Press();
    KillTimer(hwnd, kDragTimer);
    if (GetCapture() == hwnd) ReleaseCapture();
}

void PcTree_StartDrag(HWND hwnd, Tree* t) {
    // Copied out first, since ending the press clears it.
    PctNodes::Id node = t->press.node;
    PcTree_EndPress(hwnd, t);  // the drag that follows runs a capture of its own
    if (!t->nodes.Get(node)) return;
    PcTree_SetRecordToNode(t, node);
    PcTree_Notify(hwnd, t, PCN_DRAGSTART);
}

// Handles the press in order: expand button, double click, then selection. The first two send a
// single notification and start no press, so they neither change the selection nor lead to a drag.
void PcTree_OnButtonDown(HWND hwnd, Tree* t, int x, int y, bool dbl) {
    SetFocus(hwnd);
    if (PcTree_Of(hwnd) != t) return;  // a focus handler destroyed the control
    bool micro;
    int place = PcTree_Hit(t, x, y, &micro);
    if (place < 0) return;
    // The record has to be set before any notification below, as the callback asks it which node
    // was hit.
    PcTree_SetRecord(t, place, micro);
    if (micro) {  // the program opens or closes the node
        PcTree_Notify(hwnd, t, PCN_CLICK);
        return;
    }
    if (dbl) {
        PcTree_Notify(hwnd, t, PCN_OPENREQUEST);
        return;
    }
    const PctNodes::Id id = t->record.node;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    const PctNodes::Node* n = t->nodes.Get(id);
    t->press = Press();
    // The press is complete before SetCapture, whose messages may already look at it.
    t->press.active = true;
    t->press.node = id;
    t->press.at = {x, y};
    // A press on a selected node keeps the selection, so that all of it can be dragged.
    t->press.deferred = n->selected && !shift;
    t->press.ctrl = ctrl;
    SetCapture(hwnd);
    if (t->drag_time) SetTimer(hwnd, kDragTimer, t->drag_time, nullptr);
    if (!t->press.deferred) {
        t->nodes.Click(id, ctrl, shift);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    // Copied, because the click callback may end the press, for instance by taking the capture,
    // and that would clear the flag.
    const bool deferred = t->press.deferred;
    if (PcTree_Notify(hwnd, t, PCN_CLICK) && !deferred) PcTree_Notify(hwnd, t, PCN_SELCHANGE);
}

// A press that became a drag is no longer active, so its release does nothing. For a deferred
// press the click happens now: with three nodes selected, press and release on one leaves that one
// alone selected.
void PcTree_OnButtonUp(HWND hwnd, Tree* t) {
    if (!t->press.active) return;
    Press press = t->press;
    PcTree_EndPress(hwnd, t);
    if (!press.deferred || !t->nodes.Get(press.node)) return;
    t->nodes.Click(press.node, press.ctrl, false);
    InvalidateRect(hwnd, nullptr, FALSE);
    PcTree_SetRecordToNode(t, press.node);
    PcTree_Notify(hwnd, t, PCN_SELCHANGE);
}

void PcTree_OnMouseMove(HWND hwnd, Tree* t, int x, int y) {
    if (!t->press.active) return;
    // Either axis is enough: with the default distance of 4, a move by 1 across and 4 down starts
    // the drag.
    if (std::abs(x - t->press.at.x) >= t->drag_dx || std::abs(y - t->press.at.y) >= t->drag_dy)
        PcTree_StartDrag(hwnd, t);
}

// Scrolls as little as needed: with top 5 and a page of 4, places 5 to 8 are in view, so place 10
// moves top to 7 and place 3 moves it to 3.
void PcTree_ScrollIntoView(HWND hwnd, Tree* t, int place) {
    int page = PcTree_PageLines(hwnd, t);
    if (place < t->top)
        t->top = place;
    else if (place >= t->top + page)
        t->top = place - page + 1;
    PcTree_Changed(hwnd, t);
}

// Moves by shown places, starting at the caret. Ctrl moves the caret without selecting and
// Ctrl+Space toggles the node there, which together allow a scattered selection from the keyboard.
void PcTree_OnKey(HWND hwnd, Tree* t, WPARAM key) {
    const std::vector<PctNodes::Shown>& shown = t->nodes.ShownRows();
    if (shown.empty()) return;
    const int count = (int)shown.size(), caret_place = t->nodes.ShownPlace(t->nodes.Caret());
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    int place = std::max(0, caret_place), page = PcTree_PageLines(hwnd, t);
    switch (key) {
        case VK_UP:
            place = std::max(0, place - 1);
            break;
        case VK_DOWN:
            // Without a visible caret, place already stands at 0, so the first Down lands on the
            // first line instead of skipping it.
            place = std::min(count - 1, place + (caret_place < 0 ? 0 : 1));
            break;
        case VK_PRIOR:
            place = std::max(0, place - page);
            break;
        case VK_NEXT:
            place = std::min(count - 1, place + page);
            break;
        case VK_HOME:
            place = 0;
            break;
        case VK_END:
            place = count - 1;
            break;
        case VK_SPACE:
            if (caret_place < 0) return;
            t->nodes.Click(shown[place].id, ctrl, false);
            InvalidateRect(hwnd, nullptr, FALSE);
            PcTree_SetRecord(t, place, false);
            PcTree_Notify(hwnd, t, PCN_SELCHANGE);
            return;
        case VK_LEFT:
        case VK_RIGHT: {  // asks the program to close an open node or open a closed one
            if (caret_place < 0) return;
            const PctNodes::Node* n = t->nodes.Get(shown[place].id);
            // Already in the state the key asks for, so there is nothing to request.
            if (n->opened == (key == VK_RIGHT)) return;
            PcTree_SetRecord(t, place, false);
            PcTree_Notify(hwnd, t, PCN_OPENREQUEST);
            return;
        }
        default:
            return;
    }
    PctNodes::Id id = shown[place].id;
    if (ctrl && !shift) {  // the caret moves alone
        t->nodes.SetCaret(id);
        PcTree_ScrollIntoView(hwnd, t, place);
        return;
    }
    // Ctrl is passed as false, so Ctrl+Shift with a movement key replaces the selection with the
    // range, just as Shift does.
    t->nodes.Click(id, false, shift);
    PcTree_ScrollIntoView(hwnd, t, place);
    PcTree_SetRecord(t, place, false);
    PcTree_Notify(hwnd, t, PCN_SELCHANGE);
}

// Serves both bars. The horizontal codes have the same values as the vertical ones, so SB_LINEUP
// also means one step left. A step is one line vertically and 16 pixels horizontally.
void PcTree_OnScroll(HWND hwnd, Tree* t, int bar, int code) {
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, bar, &si);
    int pos = bar == SB_VERT ? t->top : t->x_offset;
    int line = bar == SB_VERT ? 1 : 16, page = std::max(1, (int)si.nPage);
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
            // The full position from GetScrollInfo; the one carried in the message has only 16
            // bits.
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
    // The last position shows a full final page: nMax 99 with a page of 20 gives 80, which is also
    // where SB_BOTTOM ends up. The outer max covers content smaller than a page.
    pos = std::max(0, std::min(pos, si.nMax - page + 1));
    if (bar == SB_VERT)
        t->top = pos;
    else
        t->x_offset = pos;
    PcTree_Changed(hwnd, t);
}

void PcTree_Paint(HWND hwnd, Tree* t) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    // Drawn off screen first, so lines do not flicker while they change.
    HDC dc = CreateCompatibleDC(screen);
    // At least one pixel each way, as the client area can be empty.
    HBITMAP bits = CreateCompatibleBitmap(screen, std::max(1L, r.right), std::max(1L, r.bottom));
    HGDIOBJ old_bits = SelectObject(dc, bits);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old_font = SelectObject(dc, PcTree_Font(t));
    const std::vector<PctNodes::Shown>& shown = t->nodes.ShownRows();
    const int h = t->look.RowHeight();
    // Starts at the first place in view and stops once y leaves the client area, so the cost
    // depends on the window, not on the size of the tree.
    for (int place = t->top, y = 0; place < (int)shown.size() && y < r.bottom; ++place, y += h) {
        PctLine line;
        line.row = shown[place];
        line.first_shown = place == 0;
        line.text_width = PcTree_TextWidth(t, dc, line.row.id);
        line.focus = t->focus && line.row.id == t->nodes.Caret();
        line.drop = place == t->drop_index;
        PctDraw_Line(dc, t->nodes, t->defs, t->look, line, t->x_offset, y);
    }
    BitBlt(screen, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    // The old objects go back in first, because a bitmap still selected into a DC cannot be
    // deleted.
    SelectObject(dc, old_font);
    SelectObject(dc, old_bits);
    DeleteObject(bits);
    DeleteDC(dc);
    EndPaint(hwnd, &ps);
}

// Runs for each node while it can still be read. Press and record drop the node before the
// program's callback, so that nothing the callback asks for leads to a node on its way out.
void PcTree_NodeGoing(HWND hwnd, Tree* t, PctNodes::Id id) {
    if (t->press.node == id) PcTree_EndPress(hwnd, t);
    if (t->record.node == id) t->record = Record();
    if (t->on_delete) t->on_delete(hwnd, PcTree_Handle(id));
    // After the callback, since a repaint inside it would measure and store the width again.
    t->widths.erase(id);
}

// Creates and releases the Tree and wraps all other messages. Messages that arrive before
// WM_NCCREATE or after the Tree is detached find no usable Tree and get default handling.
LRESULT CALLBACK PcTree_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Tree* t = reinterpret_cast<Tree*>(GetWindowLongPtrA(hwnd, 0));
    if (msg == WM_NCCREATE) {
        t = new (std::nothrow) Tree;
        // FALSE makes the window creation fail, so no window exists without its Tree.
        if (!t) return FALSE;
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(t));
        t->nodes.on_delete = [hwnd, t](PctNodes::Id id) { PcTree_NodeGoing(hwnd, t, id); };
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (!t || t->destroyed) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        t->destroyed = true;
        // The nodes were announced at WM_DESTROY; emptying the callback keeps a later release of
        // the Tree from calling the program.
        t->nodes.on_delete = nullptr;
        // With a handler still running, its Calling object frees the Tree instead.
        if (t->depth == 0) delete t;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // Whatever a handler sets off (callbacks, focus and capture changes) may destroy the
    // window: the control then goes when the outermost handler ends.
    Calling calling(t);
    try {
        return PcTree_Dispatch(hwnd, t, msg, wParam, lParam);
    } catch (const std::bad_alloc&) {
        // An exception must not leave a window procedure and pass through the system's code, so
        // the message counts as handled.
        return 0;
    }
}

LRESULT PcTree_Dispatch(HWND hwnd, Tree* t, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            PcTree_MeasureFont(hwnd, t);
            return 0;
        case WM_DESTROY:
            // Every node goes with the window, and the program hears of each.
            t->nodes.Clear();
            return 0;
        case WM_SETFONT:
            t->font = reinterpret_cast<HFONT>(wParam);
            PcTree_MeasureFont(hwnd, t);
            if (LOWORD(lParam)) PcTree_Changed(hwnd, t);
            return 0;
        case WM_GETFONT:
            // Null while the default GUI font is in use.
            return reinterpret_cast<LRESULT>(t->font);
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_ERASEBKGND:
            // Reports the background as erased; PcTree_Paint fills the whole client area itself.
            return 1;
        case WM_PAINT:
            PcTree_Paint(hwnd, t);
            return 0;
        case WM_SIZE:
            PcTree_UpdateScroll(hwnd, t);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            t->focus = msg == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // Signed, because coordinates can be negative, such as left of or above the client
            // area while the mouse is captured.
            PcTree_OnButtonDown(hwnd, t, (short)LOWORD(lParam), (short)HIWORD(lParam),
                                msg == WM_LBUTTONDBLCLK);
            return 0;
        case WM_LBUTTONUP:
            PcTree_OnButtonUp(hwnd, t);
            return 0;
        case WM_MOUSEMOVE:
            PcTree_OnMouseMove(hwnd, t, (short)LOWORD(lParam), (short)HIWORD(lParam));
            return 0;
        case WM_TIMER:
            if (wParam == kDragTimer) {
                // The first tick starts the drag, and ending the press kills the timer, so it
                // fires once per press.
                if (t->press.active)
                    PcTree_StartDrag(hwnd, t);
                else
                    KillTimer(hwnd, kDragTimer);
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // Losing the capture to another window abandons the press. When the control captures
            // again while holding it, lParam is its own window and the press goes on.
            if (reinterpret_cast<HWND>(lParam) != hwnd) PcTree_EndPress(hwnd, t);
            return 0;
        case WM_CANCELMODE:
            PcTree_EndPress(hwnd, t);
            return 0;
        case WM_KEYDOWN:
            PcTree_OnKey(hwnd, t, wParam);
            return 0;
        case WM_VSCROLL:
            PcTree_OnScroll(hwnd, t, SB_VERT, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            PcTree_OnScroll(hwnd, t, SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
            // Moves one line per message, whatever the size of the wheel delta.
            PcTree_OnScroll(hwnd, t, SB_VERT, (short)HIWORD(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

BlockHead* PcTree_Head(LPPCNODEDEF block) {
    if (!block) return nullptr;
    // The head lies directly in front of the pointer the program holds, so stepping back by one
    // BlockHead reaches the magic and the count.
    BlockHead* head = reinterpret_cast<BlockHead*>(block) - 1;
    return head->magic == kBlockMagic ? head : nullptr;
}

PCNODEDEF* PcTree_Def(LPPCNODEDEF block, int index) {
    BlockHead* head = PcTree_Head(block);
    return head && index >= 0 && index < head->count ? block + index : nullptr;
}

// A changing call on a node of the control: the control, or nullptr.
Tree* PcTree_WithNode(HWND hwnd, HPCNODE node) {
    Tree* t = PcTree_Of(hwnd);
    // Get also finds nodes that are being deleted, so the text and data of a node can still be
    // read from its delete callback.
    return t && t->nodes.Get(PcTree_Id(node)) ? t : nullptr;
}

}  // namespace

BOOL PcTree_Register(HINSTANCE instance) {
    WNDCLASSA existing;
    if (GetClassInfoA(instance, PCTREE_CLASS, &existing)) return TRUE;
    WNDCLASSA wc = {};
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; without it a double click would come as
    // two plain presses.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = PcTree_Proc;
    // Room for the Tree pointer, which PcTree_Proc stores at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = PCTREE_CLASS;
    return RegisterClassA(&wc) != 0;
}

// The data value is handed back unchanged with each notification. A null proc turns notifications
// off.
int PCC_SETNOTIFICATIONCALLBACK(HWND tree, PCNOTIFYPROC proc, LPARAM data) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    t->notify = proc;
    t->notify_data = data;
    return 0;
}

int PCC_SETDELETENODECALLBACK(HWND tree, PCDELETENODEPROC proc) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    t->on_delete = proc;
    return 0;
}

// Slots 0 and 1 are the pictures, 2 the expand button, whose width also sets the indent per level.
// Zero sizes are accepted. Line height and widths may change, so the scroll bars are worked out
// again.
int PCC_SETBITMAPSPACE(HWND tree, int slot, int width, int height, BOOL center) {
    Tree* t = PcTree_Of(tree);
    if (!t || slot < 0 || slot > 2 || width < 0 || height < 0) return -1;
    t->look.slots[slot] = {width, height, center != FALSE};
    PcTree_Changed(tree, t);
    return 0;
}

// No call switches this off again.
int PCC_HILIGHTTEXTONLY(HWND tree) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    t->look.text_only_highlight = true;
    InvalidateRect(tree, nullptr, FALSE);
    return 0;
}

int PCC_SETXSPACEBEFORETEXT(HWND tree, int pixels) {
    Tree* t = PcTree_Of(tree);
    if (!t || pixels < 0) return -1;
    t->look.space_before = pixels;
    PcTree_Changed(tree, t);
    return 0;
}

int PCC_SETXSPACEAFTERTEXT(HWND tree, int pixels) {
    Tree* t = PcTree_Of(tree);
    if (!t || pixels < 0) return -1;
    t->look.space_after = pixels;
    PcTree_Changed(tree, t);
    return 0;
}

int PCC_GETITEMNODEHEIGHT(HWND tree) {
    Tree* t = PcTree_Of(tree);
    return t ? t->look.RowHeight() : 0;
}

int PCC_SETDRAGDIST(HWND tree, int dx, int dy) {
    Tree* t = PcTree_Of(tree);
    // A distance of 0 would turn any mouse message after a press into a drag.
    if (!t || dx < 1 || dy < 1) return -1;
    t->drag_dx = dx;
    t->drag_dy = dy;
    return 0;
}

int PCC_SETDRAGSTARTTIMEOUT(HWND tree, UINT milliseconds) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    // Read at the next button press; a press already under way keeps its timer.
    t->drag_time = milliseconds;
    return 0;
}

// One bitmap serves as both forms. The returned number can be higher than the requested one when
// that was taken, so node definitions must use the returned one.
int PCC_BITMAPDEFSETBITMAP(HWND tree, int number, HBITMAP bitmap) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    int used = t->defs.DefinePicture(number, bitmap, bitmap);
    if (used >= 0) InvalidateRect(tree, nullptr, FALSE);
    return used;
}

// Only the handles are stored, so the bitmaps must live as long as the control may draw them.
int PCC_BITMAPDEFSETOPENCLOSE(HWND tree, int number, HBITMAP open, HBITMAP closed) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    int used = t->defs.DefinePicture(number, open, closed);
    if (used >= 0) InvalidateRect(tree, nullptr, FALSE);
    return used;
}

int PCC_MICRODEFSETOPENCLOSE(HWND tree, int number, HBITMAP open, HBITMAP open_grayed,
                             HBITMAP closed, HBITMAP closed_grayed) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    int used = t->defs.DefineMicro(number, open, open_grayed, closed, closed_grayed);
    if (used >= 0) InvalidateRect(tree, nullptr, FALSE);
    return used;
}

LPPCNODEDEF PCC_NODEDEFALLOC(HWND tree, int count) {
    (void)tree;  // blocks belong to no one control
    // Keeps the size computed below within a signed 32-bit range, so the multiplication cannot
    // wrap to a small block.
    const size_t most = (0x7FFFFFFF - sizeof(BlockHead)) / sizeof(PCNODEDEF);
    if (count < 0 || (size_t)count > most) return nullptr;
    void* memory = std::calloc(1, sizeof(BlockHead) + count * sizeof(PCNODEDEF));
    if (!memory) return nullptr;
    BlockHead* head = static_cast<BlockHead*>(memory);
    head->magic = kBlockMagic;
    head->count = count;
    LPPCNODEDEF block = reinterpret_cast<LPPCNODEDEF>(head + 1);
    for (int i = 0; i < count; ++i) {
        block[i].wSize = sizeof(PCNODEDEF);
        // Needed because calloc leaves 0, which is a valid picture number; -1 means none. The
        // zeroed text pointers are right as they are.
        block[i].nBitmap[0] = block[i].nBitmap[1] = block[i].nMicro = -1;
    }
    return block;
}

// Frees the texts along with the block. Nodes hold their own copies, so a block may be freed as
// soon as its nodes are added.
int PCC_NODEDEFFREE(HWND tree, LPPCNODEDEF block) {
    (void)tree;
    BlockHead* head = PcTree_Head(block);
    if (!head) return -1;
    for (int i = 0; i < head->count; ++i) std::free(block[i].lpszText);
    head->magic = 0;
    std::free(head);
    return 0;
}

int PCC_NODEDEFSETTEXT(HWND tree, LPPCNODEDEF block, int index, LPCSTR text, int length) {
    (void)tree;
    PCNODEDEF* def = PcTree_Def(block, index);
    if (!def) return -1;
    size_t n = 0;
    if (text) {
        // A negative length means up to the terminator. The cap of 0xFFFF is what wTextLength can
        // hold. A text shorter than length also stops at its terminator: "abc" with length 10
        // gives 3.
        const size_t limit = length < 0 ? 0xFFFF : std::min(length, 0xFFFF);
        while (n < limit && text[n]) ++n;
    }
    char* copy = static_cast<char*>(std::malloc(n + 1));
    if (!copy) return -1;
    if (n) std::memcpy(copy, text, n);
    copy[n] = 0;
    // The old text is released only after the copy is made, so a failed allocation leaves the
    // definition intact and text may even point into the old one.
    std::free(def->lpszText);
    def->lpszText = copy;
    def->wTextLength = (WORD)n;
    return 0;
}

int PCC_NODEDEFSETBITMAP(HWND tree, LPPCNODEDEF block, int index, int slot, int number) {
    (void)tree;
    PCNODEDEF* def = PcTree_Def(block, index);
    // -1 takes the picture away. The upper limit keeps the number within the short it is stored
    // in.
    if (!def || slot < 0 || slot > 1 || number < -1 || number > PctDefs::kLast) return -1;
    def->nBitmap[slot] = (short)number;
    return 0;
}

int PCC_NODEDEFSETMICRO(HWND tree, LPPCNODEDEF block, int index, int number) {
    (void)tree;
    PCNODEDEF* def = PcTree_Def(block, index);
    if (!def || number < -1 || number > PctDefs::kLast) return -1;
    def->nMicro = (short)number;
    return 0;
}

// Adds the first count definitions of the block below parent, or at the top level for a null
// parent. Either all nodes are made or none, and their handles are written back to hNode in the
// same order.
int PCT_ADDCHILDREN(HWND tree, HPCNODE parent, LPPCNODEDEF block, int count) {
    Tree* t = PcTree_Of(tree);
    BlockHead* head = PcTree_Head(block);
    if (!t || !head || count < 0 || count > head->count) return -1;
    try {
        std::vector<PctNodes::Spec> specs(count);
        for (int i = 0; i < count; ++i) {
            const PCNODEDEF& d = block[i];
            // Uses the stored length; a definition without text gives a node with an empty one.
            if (d.lpszText) specs[i].text.assign(d.lpszText, d.wTextLength);
            specs[i].picture[0] = d.nBitmap[0];
            specs[i].picture[1] = d.nBitmap[1];
            specs[i].micro = d.nMicro;
            specs[i].user = d.dwUserData;
        }
        std::vector<PctNodes::Id> made;
        if (!t->nodes.Add(PcTree_Id(parent), specs, &made)) return -1;
        for (int i = 0; i < count; ++i) block[i].hNode = PcTree_Handle(made[i]);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    PcTree_Changed(tree, t);
    return 0;
}

// The first node of the top level, which can have siblings; the others follow through
// PCT_GETNEXTSIBLING.
HPCNODE PCT_GETROOTNODE(HWND tree) {
    Tree* t = PcTree_Of(tree);
    return t ? PcTree_Handle(t->nodes.Root()) : nullptr;
}

HPCNODE PCT_GETFIRSTCHILD(HWND tree, HPCNODE node) {
    Tree* t = PcTree_Of(tree);
    return t ? PcTree_Handle(t->nodes.FirstChild(PcTree_Id(node))) : nullptr;
}

HPCNODE PCT_GETNEXTSIBLING(HWND tree, HPCNODE node) {
    Tree* t = PcTree_Of(tree);
    return t ? PcTree_Handle(t->nodes.NextSibling(PcTree_Id(node))) : nullptr;
}

HPCNODE PCT_GETPARENT(HWND tree, HPCNODE node) {
    Tree* t = PcTree_Of(tree);
    return t ? PcTree_Handle(t->nodes.Parent(PcTree_Id(node))) : nullptr;
}

int PCT_DELETECHILDREN(HWND tree, HPCNODE node) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    bool ok;
    {
        // A delete callback may destroy the window. This scope keeps the Tree alive until
        // destroyed has been read; when it is set, the function leaves without touching the Tree
        // or the window again.
        Calling calling(t);
        ok = t->nodes.DeleteChildren(PcTree_Id(node));
        if (t->destroyed) return ok ? 0 : -1;
    }
    if (ok) PcTree_Changed(tree, t);
    return ok ? 0 : -1;
}

int PCC_DELETENODE(HWND tree, HPCNODE node) {
    Tree* t = PcTree_Of(tree);
    if (!t) return -1;
    bool ok;
    {
        // Same guard as in PCT_DELETECHILDREN: the Tree is only used after the scope if the window
        // survived the callbacks.
        Calling calling(t);
        ok = t->nodes.Delete(PcTree_Id(node));
        if (t->destroyed) return ok ? 0 : -1;
    }
    if (ok) PcTree_Changed(tree, t);
    return ok ? 0 : -1;
}

// Closing may also deselect hidden nodes and move the caret, but no notification is sent for that.
int PCT_SHOWCHILDREN(HWND tree, HPCNODE node, BOOL show) {
    Tree* t = PcTree_Of(tree);
    if (!t || !t->nodes.Show(PcTree_Id(node), show != FALSE)) return -1;
    PcTree_Changed(tree, t);
    return 0;
}

int PCC_GETSELECTIONCOUNT(HWND tree) {
    Tree* t = PcTree_Of(tree);
    return t ? (int)t->nodes.Selection().size() : 0;
}

HPCNODE PCC_GETFIRSTSELECTEDNODE(HWND tree) {
    Tree* t = PcTree_Of(tree);
    if (!t || t->nodes.Selection().empty()) return nullptr;
    return PcTree_Handle(t->nodes.Selection().front());
}

// Steps through the selection in the order it was made. A node deselected or deleted meanwhile
// gives null, so a loop that changes the selection has to fetch the next handle first.
HPCNODE PCC_GETNEXTSELECTEDNODE(HWND tree, HPCNODE node) {
    Tree* t = PcTree_Of(tree);
    return t ? PcTree_Handle(t->nodes.NextSelected(PcTree_Id(node))) : nullptr;
}

int PCC_GRAYNODE(HWND tree, HPCNODE node, BOOL grayed) {
    Tree* t = PcTree_Of(tree);
    if (!t || !t->nodes.Gray(PcTree_Id(node), grayed != FALSE)) return -1;
    InvalidateRect(tree, nullptr, FALSE);
    return 0;
}

BOOL PCC_ISNODEGRAYED(HWND tree, HPCNODE node) {
    Tree* t = PcTree_WithNode(tree, node);
    return t && t->nodes.Get(PcTree_Id(node))->grayed;
}

// The pointer leads into the node's own string, so it is good only until the node is deleted; a
// caller that needs the text longer must copy it.
LPCSTR PCC_GETNODETEXT(HWND tree, HPCNODE node) {
    Tree* t = PcTree_WithNode(tree, node);
    return t ? t->nodes.Get(PcTree_Id(node))->text.c_str() : nullptr;
}

int PCC_SETNODEUSERDATA(HWND tree, HPCNODE node, DWORD value) {
    Tree* t = PcTree_Of(tree);
    return t && t->nodes.SetUser(PcTree_Id(node), value) ? 0 : -1;
}

// A result of 0 can mean a stored 0 as well as an unknown node.
DWORD PCC_GETNODEUSERDATA(HWND tree, HPCNODE node) {
    Tree* t = PcTree_WithNode(tree, node);
    return t ? t->nodes.Get(PcTree_Id(node))->user : 0;
}

int PCC_GETNODEBITMAP(HWND tree, HPCNODE node, int slot) {
    Tree* t = PcTree_WithNode(tree, node);
    if (!t || slot < 0 || slot > 1) return -1;
    return t->nodes.Get(PcTree_Id(node))->picture[slot];
}

int PCC_GETNODEMICRO(HWND tree, HPCNODE node) {
    Tree* t = PcTree_WithNode(tree, node);
    return t ? t->nodes.Get(PcTree_Id(node))->micro : -1;
}

// Overwrites the same record the notifications use, so a callback that calls this must read what
// it needs about its own notification beforehand.
BOOL PCC_CONVERTPOINTTONOTIF(HWND tree, int x, int y) {
    Tree* t = PcTree_Of(tree);
    if (!t) return FALSE;
    bool micro;
    int place = PcTree_Hit(t, x, y, &micro);
    PcTree_SetRecord(t, place, micro);
    return t->record.node != 0;
}

HPCNODE PCC_NOTIFGETNODE(HWND tree) {
    Tree* t = PcTree_Of(tree);
    return t ? PcTree_Handle(t->record.node) : nullptr;
}

int PCC_NOTIFGETINDEX(HWND tree) {
    Tree* t = PcTree_Of(tree);
    return t ? t->record.index : -1;
}

// Reads the node's state at the time of the call, not of the notification. On PCN_OPENREQUEST,
// FALSE thus means the node is waiting to be opened. An empty record names node 0, which is never
// found.
BOOL PCC_NOTIFISNODEOPENED(HWND tree) {
    Tree* t = PcTree_Of(tree);
    const PctNodes::Node* n = t ? t->nodes.Get(t->record.node) : nullptr;
    return n && n->opened;
}

BOOL PCC_NOTIFISMICROBITMAPHIT(HWND tree) {
    Tree* t = PcTree_Of(tree);
    return t && t->record.micro;
}

// The index is a shown place and -1 removes the frame. A place past the last line is accepted but
// matches no line when painting. Repeating the same index does not repaint, which keeps calls
// during a drag cheap.
int PCC_SETITEMDROPTRACKINGRECT(HWND tree, int index, int reserved) {
    (void)reserved;
    Tree* t = PcTree_Of(tree);
    if (!t || index < -1) return -1;
    if (t->drop_index != index) {
        t->drop_index = index;
        InvalidateRect(tree, nullptr, FALSE);
    }
    return 0;
}
