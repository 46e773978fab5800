// The tab strip's window: the calls onto its model, painting, the click that changes the
// active tab (asked of the parent first), and sizing to the parent.
#include "platform/tabpro/tabpro.h"

#include <commctrl.h>

#include "platform/tabpro/tabdraw.h"

// Runs a tab strip window: it keeps a model per window, paints it, turns clicks into tab changes
// and can keep the strip fitted to its parent. StripProc creates the Strip state in WM_NCCREATE
// and deletes it in WM_NCDESTROY; in between, Of finds it from the window handle. The exported
// calls look the state up, pass the value to the model and ask for a repaint where the change
// needs one, so on a window without that state they fail or return an empty value. Metrics are
// measured afresh for each paint, click and page query, and only the turned font is cached.
static_assert(TABPRO_PICTURE_ABOVE == TAB_PICTURE_ABOVE &&
                  TABPRO_PICTURE_BEFORE == TAB_PICTURE_BEFORE,
              "the picture codes are the model's");

namespace {
const char kStateProp[] = "TabProStrip";

// One per strip window, owned by its window property from WM_NCCREATE until WM_NCDESTROY.
struct Strip {
    TabModel model;
    HFONT font = nullptr;    // the caller's; never deleted here
    HFONT turned = nullptr;  // ours: the turned copy of font for turned captions
    TabTurn turned_for = TAB_TURN_NONE;
    bool sizing_parent = false;  // the parent is subclassed for its WM_SIZE
};

Strip* Of(HWND hwnd) {
    return hwnd ? reinterpret_cast<Strip*>(GetPropA(hwnd, kStateProp)) : nullptr;
}

// Returns the font that captions are measured and drawn with. The caller must not delete it: it is
// the caller-set font, a stock font or the cached turned copy.
HFONT CaptionFont(Strip* s, HDC dc) {
    HFONT font = s->font ? s->font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    TabTurn turn = s->model.Turn();
    if (turn == TAB_TURN_NONE) return font;
    // The cache is keyed by the turn alone, so a new base font must go through DropTurnedFont or
    // the old face would stay in use.
    if (!s->turned || s->turned_for != turn) {
        if (s->turned) DeleteObject(s->turned);
        s->turned = TabDraw_TurnedFont(dc, font, turn);
        s->turned_for = turn;
    }
    // If no turned copy could be made, the straight font stands in, and the next call tries again.
    return s->turned ? s->turned : font;
}

void DropTurnedFont(Strip* s) {
    if (s->turned) DeleteObject(s->turned);
    // The null makes CaptionFont build a new copy and keeps the deleted handle from being used or
    // deleted again.
    s->turned = nullptr;
}

TabMetrics Measure(HWND hwnd, Strip* s) {
    HDC dc = GetDC(hwnd);
    TabMetrics m = TabDraw_Measure(dc, s->model, CaptionFont(s, dc));
    ReleaseDC(hwnd, dc);
    return m;
}

SIZE ClientSize(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    // A client rectangle starts at 0, 0, so right and bottom are its width and height.
    return SIZE{r.right, r.bottom};
}

TabBox Page(HWND hwnd) {
    Strip* s = Of(hwnd);
    if (!s) return TabBox{};
    SIZE size = ClientSize(hwnd);
    return s->model.PageRect(Measure(hwnd, s), size.cx, size.cy);
}

BOOL Changed(HWND hwnd, bool ok) {
    // No background erase is asked for, because Paint covers the whole client area from its
    // bitmap.
    if (ok) InvalidateRect(hwnd, nullptr, FALSE);
    return ok ? TRUE : FALSE;
}

// Sends synchronously, so the parent's handler has run by the time this returns and may have
// changed or destroyed the strip. The new index travels in the low word and the previous one in
// the high word: index 2 after 1 gives 0x00010002. Each is cut to 16 bits.
void Notify(HWND hwnd, UINT code, int index, int previous, LRESULT* answer = nullptr) {
    LRESULT result = SendMessageA(GetParent(hwnd), code, (WPARAM)GetDlgCtrlID(hwnd),
                                  MAKELPARAM((WORD)index, (WORD)previous));
    if (answer) *answer = result;
}

void FitParent(HWND hwnd, Strip* s) {
    HWND parent = GetParent(hwnd);
    // Callers need not test the mode first: without the fill setting or a parent this does
    // nothing.
    if (!parent || s->model.auto_size != TABPRO_AUTOSIZE_FILL) return;
    RECT r;
    GetClientRect(parent, &r);
    TabBox box = s->model.AutoSizeRect(r.right, r.bottom);
    SetWindowPos(hwnd, nullptr, box.left, box.top, box.Width(), box.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR data) {
    // The parent handles its message first, so the strip is fitted after the parent's own layout.
    // That handling may also destroy the strip, which is why its state is looked up only
    // afterwards, from the window handle rather than a stored Strip pointer.
    LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
    if (msg == WM_SIZE) {
        HWND strip = reinterpret_cast<HWND>(data);
        if (Strip* s = Of(strip)) FitParent(strip, s);
    }
    return result;
}

// Must use the same procedure and id as the SetWindowSubclass call. The id is the strip's handle,
// which lets several strips under one parent each have their own subclass.
void StopSizingParent(HWND hwnd, Strip* s) {
    if (!s->sizing_parent) return;
    if (HWND parent = GetParent(hwnd))
        RemoveWindowSubclass(parent, ParentProc, reinterpret_cast<UINT_PTR>(hwnd));
    s->sizing_parent = false;
}

// A click on a tab that is not active: the parent may refuse the change; the strip may be
// changed or destroyed while the parent decides.
void OnClick(HWND hwnd, int x, int y) {
    Strip* s = Of(hwnd);
    SIZE size = ClientSize(hwnd);
    int index = s->model.HitTest(x, y, Measure(hwnd, s), size.cx, size.cy);
    int previous = s->model.Active();
    // A click beside the tabs or on the active one sends no notification.
    if (index < 0 || index == previous) return;
    LRESULT answer = 0;
    Notify(hwnd, TABN_CHANGING, index, previous, &answer);
    // The order matters: s may be deleted by now, so it is compared with the window's current
    // state before it is used. SetActive checks the index again, since the parent may have reduced
    // the tab count.
    if (answer == -1 || Of(hwnd) != s || !s->model.SetActive(index)) return;
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, TABN_CHANGED, index, previous);
}

void Paint(HWND hwnd, Strip* s) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    SIZE size = ClientSize(hwnd);
    if (size.cx > 0 && size.cy > 0) {
        // Drawn off screen first, so the strip does not flicker while its tabs change.
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen dc, because a new memory dc holds a monochrome bitmap and would
        // give a monochrome copy.
        HBITMAP bits = CreateCompatibleBitmap(screen, size.cx, size.cy);
        HGDIOBJ old = SelectObject(dc, bits);
        HFONT font = CaptionFont(s, dc);
        TabMetrics m = TabDraw_Measure(dc, s->model, font);
        TabDraw_Strip(dc, s->model, m, font, size.cx, size.cy, IsWindowEnabled(hwnd) != 0);
        BitBlt(screen, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
        // The bitmap has to be out of the dc before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bits);
        DeleteDC(dc);
    }
    // Reached for an empty client area too, since BeginPaint must be paired with EndPaint.
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK StripProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Strip* s = Of(hwnd);
    // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state; the
    // cases below rely on s being set, except WM_NCCREATE, which creates it.
    if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCCREATE:
            SetPropA(hwnd, kStateProp, new Strip);
            // Pages are child windows of the strip: its painting leaves them alone.
            SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_CLIPCHILDREN);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_NCDESTROY:
            // The subclass and the font are released while s still exists, and the property goes
            // before the delete so that Of cannot return a dead pointer.
            StopSizingParent(hwnd, s);
            DropTurnedFont(s);
            RemovePropA(hwnd, kStateProp);
            delete s;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            // The turned copy was made from the previous font.
            DropTurnedFont(s);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case WM_ERASEBKGND:
            // Reports the background as erased, which avoids a flash before Paint copies the
            // finished picture.
            return 1;
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_SIZE:
        case WM_ENABLE:
        case WM_SYSCOLORCHANGE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        // With CS_DBLCLKS the second of two quick presses arrives as a double click; without this
        // case it would be lost as a click.
        case WM_LBUTTONDBLCLK:
            OnClick(hwnd, (short)LOWORD(lParam), (short)HIWORD(lParam));
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Setters of the strip's settings: each one redraws, and the auto-size offsets refit.
BOOL Set(HWND strip, bool (TabModel::*setter)(int), int value) {
    Strip* s = Of(strip);
    return s ? Changed(strip, (s->model.*setter)(value)) : FALSE;
}

BOOL SetOffset(HWND strip, int TabModel::*offset, int value) {
    Strip* s = Of(strip);
    if (!s || !s->model.SetOffset(&(s->model.*offset), value)) return FALSE;
    // Moves the strip only while it fills its parent; otherwise the offset is just kept for later.
    FitParent(strip, s);
    return Changed(strip, true);
}

BOOL SetFlag(HWND strip, bool TabModel::*flag, int value) {
    Strip* s = Of(strip);
    if (!s || (value != 0 && value != 1)) return FALSE;
    s->model.*flag = value != 0;
    return Changed(strip, true);
}
}  // namespace

BOOL TabPro_Register(HINSTANCE instance) {
    WNDCLASSA existing;
    // A class that is already registered counts as success, so repeated calls do no harm.
    if (GetClassInfoA(instance, TABPRO_CLASS, &existing)) return TRUE;
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StripProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TABPRO_CLASS;
    return RegisterClassA(&wc) != 0;
}

// Chooses the tab that the caption, picture and id calls act on; it does not change the active
// tab.
BOOL TABSETTAB(HWND strip, int index) {
    Strip* s = Of(strip);
    return s && s->model.Address(index);
}

BOOL TABSETTABCAPTION(HWND strip, LPCSTR caption) {
    Strip* s = Of(strip);
    return s ? Changed(strip, s->model.SetCaption(caption ? caption : "")) : FALSE;
}

BOOL TABSETTABPICTURE(HWND strip, HBITMAP picture) {
    Strip* s = Of(strip);
    return s ? Changed(strip, s->model.SetPicture(picture)) : FALSE;
}

BOOL TABSETTABID(HWND strip, LONG_PTR id) {
    Strip* s = Of(strip);
    return s && s->model.SetId(id);
}

LONG_PTR TABGETTABID(HWND strip) {
    Strip* s = Of(strip);
    return s ? s->model.Id() : 0;
}

BOOL TABSETACTIVETAB(HWND strip, int index) {
    Strip* s = Of(strip);
    if (!s) return FALSE;
    int previous = s->model.Active();
    if (!s->model.SetActive(index)) return FALSE;
    InvalidateRect(strip, nullptr, FALSE);
    // Unlike a click, this does not ask the parent with TABN_CHANGING, and it notifies even when
    // the tab was already active. The strip's state is not used after this, as the parent may
    // destroy the strip.
    Notify(strip, TABN_CHANGED, index, previous);
    return TRUE;
}

int TABGETACTIVETAB(HWND strip) {
    Strip* s = Of(strip);
    return s ? s->model.Active() : -1;
}

// Shrinking the list can move the active tab to the new last one; the parent gets no notification
// of that.
BOOL TABSETTABCOUNT(HWND strip, int count) { return Set(strip, &TabModel::SetCount, count); }

BOOL TABSETTABSPERROW(HWND strip, int count) { return Set(strip, &TabModel::SetTabsPerRow, count); }

BOOL TABSETALIGNPICTUREH(HWND strip, int value) {
    return Set(strip, &TabModel::SetAlignPicture, value);
}

BOOL TABSETAUTOSIZE(HWND strip, int value) {
    Strip* s = Of(strip);
    if (!s || !s->model.SetAutoSize(value)) return FALSE;
    HWND parent = GetParent(strip);
    // The parent is subclassed once at most. Switching the mode off leaves the subclass in place
    // until the strip is destroyed, and FitParent then ignores the parent's size changes.
    if (value == TABPRO_AUTOSIZE_FILL && parent && !s->sizing_parent)
        s->sizing_parent = SetWindowSubclass(parent, ParentProc, reinterpret_cast<UINT_PTR>(strip),
                                             reinterpret_cast<DWORD_PTR>(strip)) != 0;
    FitParent(strip, s);
    return TRUE;
}

BOOL TABSETAPPLYTO(HWND strip, int value) { return Of(strip) && value == 0; }

BOOL TABSETALIGNTEXTV(HWND strip, int value) { return Set(strip, &TabModel::SetAlignTextV, value); }

BOOL TABSETALIGNTEXTH(HWND strip, int value) { return Set(strip, &TabModel::SetAlignTextH, value); }

BOOL TABSETORIENTATION(HWND strip, int value) {
    return Set(strip, &TabModel::SetOrientation, value);
}

// Shows only on side tabs with rotated text. The cached font needs no drop here, since CaptionFont
// compares the turn it was made for.
BOOL TABSETFLIPTEXT(HWND strip, int value) { return SetFlag(strip, &TabModel::flip_text, value); }

BOOL TABSETROTATETEXT90(HWND strip, int value) {
    return SetFlag(strip, &TabModel::rotate_text, value);
}

BOOL TABSETTABHEIGHT(HWND strip, int height) { return Set(strip, &TabModel::SetTabHeight, height); }

BOOL TABSETAUTOSIZEOFFSETLEFT(HWND strip, int offset) {
    return SetOffset(strip, &TabModel::offset_left, offset);
}

BOOL TABSETAUTOSIZEOFFSETRIGHT(HWND strip, int offset) {
    return SetOffset(strip, &TabModel::offset_right, offset);
}

BOOL TABSETAUTOSIZEOFFSETTOP(HWND strip, int offset) {
    return SetOffset(strip, &TabModel::offset_top, offset);
}

BOOL TABSETAUTOSIZEOFFSETBOTTOM(HWND strip, int offset) {
    return SetOffset(strip, &TabModel::offset_bottom, offset);
}

// The page area in the strip's own client coordinates, for placing page windows. Each of the four
// calls measures the strip again, and each gives 0 when the window is not a strip.
int TABGETCLIENTLEFT(HWND strip) { return Page(strip).left; }
int TABGETCLIENTTOP(HWND strip) { return Page(strip).top; }
int TABGETCLIENTWIDTH(HWND strip) { return Page(strip).Width(); }
int TABGETCLIENTHEIGHT(HWND strip) { return Page(strip).Height(); }
