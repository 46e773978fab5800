// The URL bar's globe: 16 frames turning every 100 ms while the window is busy and, with
// [Main] Globe_StopHome, a button for Stop and Home.
#include <cstdio>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/btnstatus.h"
#include "browser/shell/commands.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/toolbar.h"
#include "platform/gdi/gdi.h"

namespace {
// FRAMES is both the length of the bitmap array and the modulus of the frame counter. Timer ids
// belong to their window, so several globes can each run a timer 1.
enum { FRAMES = 16, TIMER_ID = 1 };
// One record per globe window: AnimButton_Create allocates it, WM_NCCREATE stores its address in
// window long 0, and WM_NCDESTROY frees it.
struct Globe {
    HWND window;
    int16_t enabled;
    // Serves twice: as the command sent to the frame on a click and as the resource id of the
    // first picture, frame i being resource id + i.
    uint16_t id;
    int16_t frame;
    HBITMAP frames[FRAMES];
    int16_t timer;
    // 0 makes the next WM_PAINT load the pictures.
    int16_t built;
    WindowContext* context;
    int16_t pressed;
    int16_t inside;
};
}  // namespace

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

static LRESULT CALLBACK Globe_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

int Globe_RegisterClass() {
    return TBar_RegisterWindowClass("%s_ANIMBTN", CS_HREDRAW | CS_VREDRAW, Globe_WndProc,
                                    sizeof(LONG_PTR), nullptr);
}

// The globe is centred vertically in the parent. The 31, one less than the 32-pixel picture,
// rounds an odd remainder downwards: with a border of 2 and a client height of 51, the top is (51
// - 4 - 31) / 2 = 8, leaving 7 pixels below the 36-pixel window.
HWND AnimButton_Create(WindowContext* window, HWND parent, int x, int id) {
    char name[64];
    TBar_ClassName("%s_ANIMBTN", name, sizeof name);
    Globe* g = static_cast<Globe*>(Mem_Alloc(sizeof(Globe)));
    if (!g) return nullptr;
    g->id = (uint16_t)id;
    g->enabled = 1;
    g->context = window;
    int border = TBar_Border();
    RECT r;
    GetClientRect(parent, &r);
    HWND hwnd =
        CreateWindowA(name, "", WS_CHILD, x, (r.bottom - 2 * border - 31) / 2, 32 + 2 * border,
                      32 + 2 * border, parent, (HMENU)(INT_PTR)id, Instance(), g);
    if (!hwnd) {
        Mem_Free(g);
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return nullptr;
    }
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

static Globe* Record(HWND hwnd) {
    return hwnd ? reinterpret_cast<Globe*>(GetWindowLongPtrA(hwnd, 0)) : nullptr;
}

// After frame 15 comes frame 0. UpdateWindow paints at once, because a pending WM_PAINT would
// otherwise wait until the message queue is empty.
void CALLBACK Globe_TimerProc(HWND globe, UINT, UINT_PTR, DWORD) {
    Globe* g = Record(globe);
    if (!g) return;
    g->frame = (int16_t)((g->frame + 1) % FRAMES);
    InvalidateRect(globe, nullptr, FALSE);
    UpdateWindow(globe);
}

// Returns 1 only when the animation was already running. A fresh start gives 0, and so do a failed
// SetTimer and a missing record.
int AnimButton_Start(HWND globe) {
    Globe* g = Record(globe);
    if (!g) return 0;
    if (g->timer) return 1;
    if (SetTimer(globe, TIMER_ID, 100, Globe_TimerProc)) g->timer = TIMER_ID;
    return 0;
}

static void FreeFrames(Globe* g) {
    for (HBITMAP& b : g->frames) {
        Gdi_Delete(b);
        b = nullptr;
    }
    g->built = 0;
}

// Only drops the pictures. They are rebuilt at the next WM_PAINT, which has the device context
// they need; the timer and the current frame stay as they are.
void AnimButton_ReloadBitmaps(HWND globe) {
    Globe* g = Record(globe);
    if (!g) return;
    FreeFrames(g);
    InvalidateRect(globe, nullptr, FALSE);
}

// The picture onto `dc` with its white pixels left out: a mask of the white pixels keeps the
// background there.
static void DrawTransparent(HDC dc, HBITMAP picture, int width, int height) {
    GdiMemoryDC source(dc), mask(dc);
    GdiObject<HBITMAP> maskBits(CreateBitmap(width, height, 1, 1, nullptr));
    GdiSelection pictureIn(source, picture), maskIn(mask, maskBits);
    // A blit from colour to monochrome turns pixels of the source's background colour into 1 and
    // the others into 0, so this must precede the mask blit.
    SetBkColor(source, RGB(255, 255, 255));
    BitBlt(mask, 0, 0, width, height, source, 0, 0, SRCCOPY);  // white -> 1, the rest -> 0
    // Going back to colour, 0 bits take the text colour and 1 bits the background colour. Black
    // and white make the mask all zeros or all ones, as the AND below needs.
    COLORREF text = SetTextColor(dc, RGB(0, 0, 0)), back = SetBkColor(dc, RGB(255, 255, 255));
    // With background D and picture S, a coloured pixel goes D^S, then 0, then S; a white one goes
    // D^S, stays D^S, then returns to D.
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCINVERT);
    BitBlt(dc, 0, 0, width, height, mask, 0, 0, SRCAND);
    BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCINVERT);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
}

// Each frame on the current button face, so that a colour change shows after a reload.
static void BuildFrames(HDC dc, Globe* g) {
    GdiObject<HBRUSH> face(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
    GdiMemoryDC memory(dc);
    for (int i = 0; i < FRAMES; ++i) {
        HBITMAP resource = LoadBitmapA(Instance(), MAKEINTRESOURCEA(g->id + i));
        BITMAP info = {};
        // A missing picture leaves its slot null. Paint then draws nothing for that frame and the
        // animation runs on.
        if (!resource || !GetObjectA(resource, sizeof info, &info)) {
            Gdi_Delete(resource);
            continue;
        }
        // Made from the window's context, since a new memory context holds a monochrome bitmap and
        // would yield monochrome frames.
        g->frames[i] = CreateCompatibleBitmap(dc, info.bmWidth, info.bmHeight);
        {
            GdiSelection frame(memory, g->frames[i]);
            RECT all = {0, 0, info.bmWidth, info.bmHeight};
            FillRect(memory, &all, face);
            DrawTransparent(memory, resource, info.bmWidth, info.bmHeight);
        }
        DeleteObject(resource);
    }
    // Set even if some pictures failed, so that loading is not tried again at every paint.
    g->built = 1;
}

// Returns 1 if the animation was running. Frame 0 is the resting picture and is painted at once.
int AnimButton_Stop(HWND globe) {
    Globe* g = Record(globe);
    if (!g) return 0;
    int was = g->timer != 0;
    if (g->timer) KillTimer(globe, TIMER_ID);
    g->timer = 0;
    g->frame = 0;
    InvalidateRect(globe, nullptr, FALSE);
    UpdateWindow(globe);
    return was;
}

static void Paint(HWND hwnd, Globe* g) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!g->built) BuildFrames(dc, g);
    if (HBITMAP picture = g->frames[g->frame])
        BtnStatus_Blit(dc, 0, 0, 32, 32, picture, g->context);
    EndPaint(hwnd, &ps);
}

static bool Inside(LPARAM lParam) {
    // The casts keep the sign: during capture the pointer may be left of the window, and -5
    // arrives as 65531. The accepted range is 1 to 31.
    int x = (short)LOWORD(lParam), y = (short)HIWORD(lParam);
    return x > 0 && x < 32 && y > 0 && y < 32;
}

static LRESULT CALLBACK Globe_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        Globe* g = static_cast<Globe*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, 0, (LONG_PTR)g);
        if (g) g->window = hwnd;
    }
    Globe* g = Record(hwnd);
    // Covers messages that arrive before the record is attached or after it is detached.
    if (!g) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT:
            Paint(hwnd, g);
            return 0;
        case WM_ENABLE:
            g->enabled = wParam ? 1 : 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_TIMER:
            // The animation timer has a callback, which DispatchMessage calls directly, so its
            // ticks do not pass through here.
            if (wParam == HOVER_TIMER_ID) BtnStatus_HoverTick(hwnd, g->context);
            return 0;
        case WM_MOUSEMOVE:
            if (!Prefs.globe_stophome || !BtnStatus_FrameActive(g->context)) return 0;
            // While the button is held, the status text follows the pointer: shown inside and
            // cleared outside, where a release sends no command.
            if (!g->pressed)
                BtnStatus_Show(hwnd, g->context, g->id);
            else if (wParam & MK_LBUTTON) {
                if (Inside(lParam))
                    BtnStatus_Show(hwnd, g->context, g->id);
                else
                    BtnStatus_Clear(g->context);
            }
            return 0;
        case WM_LBUTTONDOWN:
            // Capture brings the release here even when it happens outside the globe; otherwise
            // pressed would stay set.
            SetCapture(hwnd);
            g->pressed = 1;
            g->inside = Inside(lParam);
            return 0;
        case WM_LBUTTONUP: {
            if (!g->pressed) return 0;
            g->pressed = 0;
            ReleaseCapture();
            if (Inside(lParam) && Prefs.globe_stophome) {
                HWND frame = g->context && g->context->frame ? g->context->frame
                                                             : GetAncestor(hwnd, GA_ROOT);
                SendMessageA(frame, WM_COMMAND, g->id, 0);
            }
            return 0;
        }
        case WM_CANCELMODE:
            if (g->pressed) {
                g->pressed = 0;
                ReleaseCapture();
            }
            return 0;
        case WM_SETCURSOR:
            if (Prefs.globe_stophome && g->id >= CMD_GLOBE_FIRST && g->id <= CMD_GLOBE_LAST) {
                SetCursor(LoadCursorA(nullptr, IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_NCDESTROY:
            if (g->timer) KillTimer(hwnd, TIMER_ID);
            BtnStatus_Forget(hwnd);
            FreeFrames(g);
            // Detached before it is freed, so a later message finds no record.
            SetWindowLongPtrA(hwnd, 0, 0);
            Mem_Free(g);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
