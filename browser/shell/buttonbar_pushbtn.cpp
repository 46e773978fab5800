// The bars' bitmap push buttons: a picture per state, the command to the frame on a click, the
// enabled state that the bars set with message 1355, and the help text and tooltip while the
// mouse is over one.
#include <cstdio>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/btnstatus.h"
#include "browser/shell/commands.h"
#include "browser/shell/helpers.h"
#include "browser/shell/progress.h"
#include "browser/shell/toolbar.h"
#include "browser/shell/tooltip.h"
#include "platform/gdi/gdi.h"

namespace {
// Draws and runs one bitmap button per child window, with a heap record holding its state.
// PushBtn_RegisterClass comes first; PushButton_Create then fills a record and passes it through
// CreateWindowA, WM_NCCREATE stores it in the window's extra bytes, and WM_NCDESTROY frees it.
// Mouse messages change the pressed and inside flags, Draw picks the picture from them, and a
// release over the button sends its command to the frame. Hovering goes through the shared
// BtnStatus functions and the tooltip.
struct PushButton {
    HWND window;
    int16_t enabled;
    uint16_t id;
    // up and down belong to this button; disabled may be the shared picture instead.
    HBITMAP up, down, disabled;
    // Size of the picture alone; the window is larger by a border on each side.
    int16_t width, height;
    WindowContext* context;
    // pressed lasts from button down to release or cancel, even while the mouse is dragged off;
    // inside tells whether it is over the button during that time.
    int16_t pressed, inside;
};
}  // namespace

// One picture for all buttons created without a disabled bitmap of their own; it lives until the
// clean-up list runs.
static HBITMAP s_sharedDisabled;

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

static void PushBtn_Cleanup() { Gdi_Delete(s_sharedDisabled); }

static LRESULT CALLBACK PushBtn_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int PushBtn_RegisterClass() {
    BtnStatus_Reset();
    if (!s_sharedDisabled)
        s_sharedDisabled = LoadBitmapA(Instance(), MAKEINTRESOURCEA(IDB_PUSHBTN_DISABLED));
    if (!TBar_RegisterWindowClass("%s_PUSHBTN", CS_HREDRAW | CS_VREDRAW, PushBtn_WndProc,
                                  sizeof(LONG_PTR), nullptr))
        return 0;
    App_AddCleanup(PushBtn_Cleanup);
    ToolTip_Init(Instance());
    return 1;
}

// Skips the shared disabled picture, which other buttons may still be showing.
static void FreeButton(PushButton* b) {
    if (!b) return;
    if (b->up) DeleteObject(b->up);
    if (b->down) DeleteObject(b->down);
    if (b->disabled && b->disabled != s_sharedDisabled) DeleteObject(b->disabled);
    Mem_Free(b);
}

HWND PushButton_Create(WindowContext* window, HWND parent, int x, int id, int up, int down,
                       int disabled, int width, int height) {
    char name[64];
    TBar_ClassName("%s_PUSHBTN", name, sizeof name);
    PushButton* b = static_cast<PushButton*>(Mem_Alloc(sizeof(PushButton)));
    if (!b) return nullptr;
    b->id = (uint16_t)id;
    b->enabled = 1;
    b->up = LoadBitmapA(Instance(), MAKEINTRESOURCEA(up));
    b->down = LoadBitmapA(Instance(), MAKEINTRESOURCEA(down));
    // A disabled id of 0 selects the shared picture.
    b->disabled = disabled ? LoadBitmapA(Instance(), MAKEINTRESOURCEA(disabled)) : s_sharedDisabled;
    b->width = (int16_t)width;
    b->height = (int16_t)height;
    b->context = window;
    int border = TBar_Border();
    RECT r;
    GetClientRect(parent, &r);
    // Centred vertically, with halves rounded up: in a bar 32 high, a 24 pixel picture with a
    // border of 1 gives (32 - 24 - 2 + 1) / 2 = 3.
    HWND hwnd = CreateWindowA(name, "", WS_CHILD, x, (r.bottom - height - 2 * border + 1) / 2,
                              width + 2 * border, height + 2 * border, parent, (HMENU)(INT_PTR)id,
                              Instance(), b);
    if (!hwnd) {
        FreeButton(b);
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

static PushButton* Record(HWND hwnd) {
    return reinterpret_cast<PushButton*>(GetWindowLongPtrA(hwnd, 0));
}

// A null handle or a window without a record counts as disabled.
int PushButton_IsEnabled(HWND button) {
    PushButton* b = button ? Record(button) : nullptr;
    return b && b->enabled ? 1 : 0;
}

// Sent, not posted, so the new state holds when this returns. A null button is ignored.
void Button_SetEnabled(HWND button, int enable) {
    if (button) SendMessageA(button, BTN_SETENABLED, enable ? 1 : 0, 0);
}

static bool Inside(PushButton* b, LPARAM lParam) {
    // The coordinates are signed: with the mouse captured, a point left of the button arrives as
    // 0xFFFF and has to read as -1.
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    // Both ends are excluded, so with a width of 24 x counts from 1 to 23.
    return x > 0 && x < b->width && y > 0 && y < b->height;
}

static void Draw(HWND hwnd, HDC dc, PushButton* b) {
    RECT r;
    GetClientRect(hwnd, &r);
    // Fills the whole client area first; what the picture leaves uncovered shows as the button's
    // frame.
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Disabled wins over pressed, and the down picture shows only while the mouse is over the
    // button, so dragging off lets it spring up.
    HBITMAP picture = !b->enabled ? b->disabled : (b->pressed && b->inside) ? b->down : b->up;
    if (!picture) return;
    int border = TBar_Border();
    BtnStatus_Blit(dc, border, border, b->width, b->height, picture, b->context);
}

// Paints at once instead of waiting for WM_PAINT, so a press shows before any further work.
static void Redraw(HWND hwnd, PushButton* b) {
    HDC dc = GetDC(hwnd);
    Draw(hwnd, dc, b);
    ReleaseDC(hwnd, dc);
}

static LRESULT CALLBACK PushBtn_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        PushButton* b =
            static_cast<PushButton*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Stored at the first chance, since every message handled below needs the record; those
        // arriving earlier get default handling.
        SetWindowLongPtrA(hwnd, 0, (LONG_PTR)b);
        if (b) b->window = hwnd;
    }
    PushButton* b = Record(hwnd);
    if (!b) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            Draw(hwnd, dc, b);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case BTN_SETENABLED:
            b->enabled = wParam ? 1 : 0;
            // No background erase: Draw covers the whole client area, and erasing first would
            // flicker.
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
            if (!b->enabled) return 0;
            // Capture keeps moves and the release coming here when the mouse leaves the button.
            SetCapture(hwnd);
            b->pressed = 1;
            b->inside = Inside(b, lParam);
            Redraw(hwnd, b);
            return 0;
        case WM_MOUSEMOVE: {
            // Busy beyond clicks (level 3 and up), or another window active: no help, no tip.
            if (Progress_GetLevel(b->context) > 2 || !BtnStatus_FrameActive(b->context)) return 0;
            if (!b->pressed) {
                ToolTip_Track(b->id, hwnd);
                BtnStatus_Show(hwnd, b->context, b->id);
                return 0;
            }
            if (!(wParam & MK_LBUTTON)) return 0;
            // No tooltip while the button is held down.
            ToolTip_Track(0, nullptr);
            int16_t inside = Inside(b, lParam);
            if (inside)
                BtnStatus_Show(hwnd, b->context, b->id);
            else
                BtnStatus_Clear(b->context);
            // Repaints only when the mouse crosses the edge, not on every move.
            if (inside != b->inside) {
                b->inside = inside;
                Redraw(hwnd, b);
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == HOVER_TIMER_ID) BtnStatus_HoverTick(hwnd, b->context);
            return 0;
        case WM_LBUTTONUP: {
            // A release without a press that began here is not a click.
            if (!b->pressed) return 0;
            // Cleared before the repaint, so Draw shows the button up again.
            b->pressed = 0;
            ReleaseCapture();
            Redraw(hwnd, b);
            Status_SetText(b->context, "");
            // Letting go elsewhere cancels the click.
            if (Inside(b, lParam)) {
                HWND frame = b->context && b->context->frame ? b->context->frame
                                                             : GetAncestor(hwnd, GA_ROOT);
                // The record is not touched after this call, since the command may destroy the
                // button.
                SendMessageA(frame, WM_COMMAND, b->id, 0);
            }
            return 0;
        }
        case WM_CANCELMODE:
            // The press is dropped without sending a command, as when a dialog takes over during a
            // click.
            if (b->pressed) {
                b->pressed = 0;
                ReleaseCapture();
                Redraw(hwnd, b);
                Status_SetText(b->context, "");
            }
            return 0;
        case WM_SETCURSOR:
            // Stop never shows the busy cursor.
            if (b->id == CMD_STOP) {
                SetCursor(LoadCursorA(nullptr, IDC_ARROW));
                // TRUE ends cursor handling here, so the arrow just set stays.
                return TRUE;
            }
            break;
        case WM_NCDESTROY:
            BtnStatus_Forget(hwnd);
            // Cleared before the record is freed, so that a later message cannot reach freed
            // memory.
            SetWindowLongPtrA(hwnd, 0, 0);
            FreeButton(b);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
