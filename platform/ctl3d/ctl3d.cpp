// The 3D look's calls: registration, the pass over a dialog's controls, and the hook that
// runs it after each dialog's WM_INITDIALOG while automatic subclassing is on.
#include "platform/ctl3d/ctl3d.h"

#include "platform/ctl3d/ctl3dlook.h"

static_assert(CTL3D_EDITS == kCtl3dEdits && CTL3D_LISTBOXES == kCtl3dListBoxes,
              "the flags are the model's");

namespace {
Ctl3dRegistry g_registry;
HHOOK g_hook = nullptr;

bool IsDialog(HWND hwnd) {
    char name[16] = "";
    return GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, "#32770") == 0;
}

// After the dialog's own WM_INITDIALOG, so the controls it adds then are treated too. A hook
// rather than a subclass: the dialog's window procedure chain stays as its program made it.
LRESULT CALLBACK AfterMessage(int code, WPARAM wParam, LPARAM lParam) {
    const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && m->message == WM_INITDIALOG && IsDialog(m->hwnd))
        Ctl3dSubclassDlg(m->hwnd, CTL3D_ALL);
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

void UpdateHook() {
    if (g_registry.AnyAutomatic() && !g_hook)
        g_hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AfterMessage, nullptr, GetCurrentThreadId());
    if (!g_registry.AnyAutomatic() && g_hook) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}
}  // namespace

BOOL Ctl3dRegister(HINSTANCE instance) {
    g_registry.Register(instance);
    return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE instance) {
    if (!g_registry.SetAutomatic(instance)) return FALSE;
    UpdateHook();
    return g_hook != nullptr;
}

BOOL Ctl3dSubclassDlg(HWND dialog, WORD flags) {
    if (!IsWindow(dialog)) return FALSE;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[32] = "";
        GetClassNameA(child, name, sizeof name);
        Ctl3dStyles now{(uint32_t)GetWindowLongA(child, GWL_STYLE),
                        (uint32_t)GetWindowLongA(child, GWL_EXSTYLE)};
        Ctl3dStyles look = Ctl3d_Look(Ctl3d_KindOf(name), now, flags);
        if (look == now) continue;
        SetWindowLongA(child, GWL_STYLE, (LONG)look.style);
        SetWindowLongA(child, GWL_EXSTYLE, (LONG)look.ex_style);
        SetWindowPos(child, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

BOOL Ctl3dUnregister(HINSTANCE instance) {
    if (!g_registry.Unregister(instance)) return FALSE;
    UpdateHook();
    return TRUE;
}
