// The spin control's window and the DLL that registers its class while it is loaded: arrows
// drawn pressed while held, steps sent to the buddy, repeated on a timer, and the arrow keys.
#include "platform/muscroll/muscroll.h"

#include "platform/muscroll/spinmodel.h"

namespace {
const UINT_PTR kRepeatTimer = 1;
HINSTANCE g_module = nullptr;

// One per window: created in WM_NCCREATE, kept in the window's extra bytes and deleted in
// WM_NCDESTROY. While the button is down, held stays set even if the mouse slides off the arrow;
// only pressed follows the mouse, and timer steps need both.
struct Spin {
    SpinModel model;
    HWND buddy = nullptr;
    SpinPart held = SPIN_NONE;  // the arrow the mouse went down on
    bool pressed = false;       // drawn pressed: held and the mouse is on it
    bool focus = false;
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it.
Spin* Of(HWND hwnd) { return reinterpret_cast<Spin*>(GetWindowLongPtrA(hwnd, 0)); }

// The model steps first, even if there is no window to tell. A buddy that has been destroyed is
// passed over for the parent.
void Send(HWND hwnd, Spin* s, SpinPart part) {
    int position = s->model.Step(part);
    HWND target = s->buddy && IsWindow(s->buddy) ? s->buddy : GetParent(hwnd);
    if (!target) return;
    WORD code = part == SPIN_UP ? SB_LINEUP : SB_LINEDOWN;
    // The position travels as 16 bits, so -1 arrives as 0xFFFF and the receiver must read the high
    // word as signed.
    SendMessageA(target, WM_VSCROLL, MAKEWPARAM(code, (WORD)position),
                 reinterpret_cast<LPARAM>(hwnd));
}

void Paint(HWND hwnd, Spin* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    // The same split as SpinModel::HitPart, so clicks match the drawing: at height 21 the up arrow
    // has rows 0 to 9 and the down arrow 10 to 20.
    const int half = r.bottom / 2;
    const UINT inactive = IsWindowEnabled(hwnd) ? 0 : DFCS_INACTIVE;
    RECT up = {0, 0, r.right, half}, down = {0, half, r.right, r.bottom};
    DrawFrameControl(dc, &up, DFC_SCROLL,
                     DFCS_SCROLLUP | inactive |
                         (s->pressed && s->held == SPIN_UP ? DFCS_PUSHED | DFCS_FLAT : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     DFCS_SCROLLDOWN | inactive |
                         (s->pressed && s->held == SPIN_DOWN ? DFCS_PUSHED | DFCS_FLAT : 0));
    if (s->focus) {
        RECT f = {1, 1, r.right - 1, r.bottom - 1};
        DrawFocusRect(dc, &f);
    }
    EndPaint(hwnd, &ps);
}

SpinPart PartAt(HWND hwnd, LPARAM lParam) {
    RECT r;
    GetClientRect(hwnd, &r);
    // The casts keep the sign: with the mouse captured, a point left of or above the window has
    // negative coordinates.
    return SpinModel::HitPart(r.right, r.bottom, (short)LOWORD(lParam), (short)HIWORD(lParam));
}

void Release(HWND hwnd, Spin* s) {
    KillTimer(hwnd, kRepeatTimer);
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window at once;
    // that case calls Release only while an arrow is held, so it does not run twice.
    s->held = SPIN_NONE;
    s->pressed = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK SpinProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Spin* s = Of(hwnd);
    // Some messages arrive before WM_NCCREATE, when there is no state to work on yet.
    if (!s && msg != WM_NCCREATE) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCCREATE:
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new Spin));
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd, 0, 0);
            delete s;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case MSM_SETBUDDY:
            s->buddy = reinterpret_cast<HWND>(wParam);
            return 0;
        case MSM_SETRANGE:
            s->model.SetRange((short)LOWORD(lParam), (short)HIWORD(lParam));
            return 0;
        case MSM_GETRANGE:
            return (LRESULT)s->model.Range();
        case MSM_SETPOS:
            s->model.SetPosition((short)LOWORD(wParam));
            return 0;
        case WM_PAINT:
            Paint(hwnd, s);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased, since Paint covers the whole client area with the
            // two arrows; erasing first would flicker.
            return 1;
        case WM_ENABLE:
            // Ends a hold in progress, or the timer would go on sending steps from a disabled
            // control.
            if (!wParam) Release(hwnd, s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SpinPart part = PartAt(hwnd, lParam);
            if (part == SPIN_NONE) return 0;
            // Without WS_TABSTOP the focus stays where it was, for example in the buddy being
            // edited.
            if (GetWindowLongA(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
            s->held = part;
            s->pressed = true;
            SetCapture(hwnd);
            InvalidateRect(hwnd, nullptr, FALSE);
            // Shows the arrow pressed before Send, which does not return until the target has
            // handled the step.
            UpdateWindow(hwnd);
            // Started before Send, so that if the target's handler takes the capture away, Release
            // also stops this timer.
            SetTimer(hwnd, kRepeatTimer, SpinModel::kFirstDelay, nullptr);
            Send(hwnd, s, part);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s->held != SPIN_NONE) {
                // Sliding off the arrow only pauses the steps: the timer keeps running, and they
                // resume when the mouse comes back.
                bool on = PartAt(hwnd, lParam) == s->held;
                if (on != s->pressed) {
                    s->pressed = on;
                    InvalidateRect(hwnd, nullptr, FALSE);
                }
            }
            return 0;
        case WM_TIMER:
            if (wParam != kRepeatTimer) break;
            if (s->held == SPIN_NONE) {
                KillTimer(hwnd, kRepeatTimer);
                return 0;
            }
            // Setting the same timer id replaces the first, longer delay: a hold steps at 0, then
            // at about 400, 460 and 520 ms.
            SetTimer(hwnd, kRepeatTimer, SpinModel::kRepeat, nullptr);
            if (s->pressed) Send(hwnd, s, s->held);
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (s->held != SPIN_NONE) Release(hwnd, s);
            return 0;
        case WM_GETDLGCODE:
            // Keeps a dialog from using the arrow keys to move between its controls, so they reach
            // WM_KEYDOWN.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_DOWN) {
                Send(hwnd, s, wParam == VK_UP ? SPIN_UP : SPIN_DOWN);
                return 0;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            s->focus = msg == WM_SETFOCUS;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        WNDCLASSA wc = {};
        // CS_GLOBALCLASS lets other modules create the control by class name. With CS_DBLCLKS a
        // quick second press comes as WM_LBUTTONDBLCLK, which SpinProc treats as another press. A
        // resize redraws everything because both halves depend on the size.
        wc.style = CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = SpinProc;
        // Room for the Spin pointer that Of reads at offset 0.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hInstance = instance;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = MUSCROLL_CLASS;
        // A class that is already registered counts as success; FALSE here would make loading the
        // DLL fail.
        return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    // Freed by its program: no window of the class may outlive the code behind it.
    if (reason == DLL_PROCESS_DETACH && !reserved) UnregisterClassA(MUSCROLL_CLASS, g_module);
    return TRUE;
}
