// The Errors window: each browser window's messages, one per line, in a modeless dialog that
// keeps the window's frame disabled until the user closes it.
#include "browser/shell/errors.h"

#include <new>
#include <string>

#include "browser/core/window.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/winlist.h"
#include "platform/syscalls/syscalls.h"

// Gathers each browser window's messages in a record whose whole text is copied into that window's
// edit control. DlgAppendError picks the window, opens the dialog if none is up, and appends to
// the record kept in DWLP_USER; with no window at all, the text waits in s_pending and goes ahead
// of the next message that reaches a record. WM_INITDIALOG sets errors_window and then the record,
// so both can be read once CreateDialogParamA returns. WM_NCDESTROY frees the record and clears
// errors_window, so a later message opens a new dialog.
struct ErrorsRecord {
    HWND edit;
    std::string text;
    WindowContext* context;
};

// Messages reported while no browser window existed, each followed by CR LF.
static std::string* s_pending;

static WindowContext* Errors_ContextOfFrame(HWND frame) {
    for (WindowContext* w = App.window_list; w; w = w->next)
        if (w->frame == frame) return w;
    return nullptr;
}

// A null window falls back to the last active frame's window, then to the head of the window list;
// the one chosen is also activated. If neither exists, the text is queued.
static void DlgAppendError(WindowContext* window, const char* text) {
    if (!text) text = "";
    if (!window) {
        if (App.last_active_frame && IsWindow(App.last_active_frame))
            window = Errors_ContextOfFrame(App.last_active_frame);
        if (!window) window = App.window_list;
        if (window) WinList_Activate(window->frame);
    }
    if (!window) {
        try {
            if (!s_pending) s_pending = new std::string;
            s_pending->append(text).append("\r\n");
        } catch (const std::bad_alloc&) {
            delete s_pending;
            s_pending = nullptr;
        }
        return;
    }

    // A disabled Errors window can't take input, so the next enabled window is activated in its
    // place.
    if (window->errors_window) {
        if (IsWindowEnabled(window->errors_window))
            SetActiveWindow(window->errors_window);
        else
            WinList_ActivateNextEnabled(window->errors_window);
    } else {
        CreateDialogParamA(App.instance, MAKEINTRESOURCEA(IDD_ERRORS), window->frame,
                           Dlg_ErrorsProc, (LPARAM)window);
        if (!window->errors_window && window->frame) EnableWindow(window->frame, TRUE);
    }
    // This stays null if the dialog wasn't created or its record couldn't be allocated; the
    // message is then shown in a message box.
    ErrorsRecord* r =
        window->errors_window
            ? reinterpret_cast<ErrorsRecord*>(GetWindowLongPtrA(window->errors_window, DWLP_USER))
            : nullptr;
    if (!r) {
        char caption[256];
        lstrcpynA(caption, App_LoadString(IDS_OUT_OF_MEMORY_CAPTION), sizeof caption);
        Sys.MessageBoxA(window->frame, text, caption, MB_ICONEXCLAMATION);
        return;
    }
    // Queued text goes first: "a\r\n" pending and a new "b" give "a\r\nb\r\n". The queue is
    // deleted only after it was appended, so running out of memory in that append keeps it for a
    // later message.
    try {
        if (s_pending) {
            r->text += *s_pending;
            delete s_pending;
            s_pending = nullptr;
        }
        r->text.append(text).append("\r\n");
    } catch (const std::bad_alloc&) {
        return;
    }
    SetWindowTextA(r->edit, r->text.c_str());
}

// The line break is only a carrier: appending it makes DlgAppendError move the queued text into
// the window.
void Dlg_FlushErrors(WindowContext* window) {
    if (s_pending) Dlg_AppendError(window, "\r\n");
}

INT_PTR CALLBACK Dlg_ErrorsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    ErrorsRecord* r = reinterpret_cast<ErrorsRecord*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (INT_PTR result;
        Dlg_ModelessMessage(dlg, msg, wParam, GetWindow(dlg, GW_OWNER), nullptr, &result))
        return result;
    if (INT_PTR result; Dlg_IconicMessage(dlg, msg, &result)) return result;
    switch (msg) {
        case WM_INITDIALOG: {
            WindowContext* context = reinterpret_cast<WindowContext*>(lParam);
            context->errors_window = dlg;
            RECT rc;
            GetWindowRect(dlg, &rc);
            SetWindowPos(dlg, nullptr,
                         rc.left + GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXSIZE),
                         rc.top + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYSIZE), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
            ShowWindow(dlg, SW_SHOW);
            if (context->frame) EnableWindow(context->frame, FALSE);
            ErrorsRecord* rec =
                new (std::nothrow) ErrorsRecord{GetDlgItem(dlg, IDC_ERRORS_TEXT), {}, context};
            if (!rec) {
                // The close is posted because the dialog is still being created here.
                PostMessageA(dlg, WM_CLOSE, 0, 0);
                return TRUE;
            }
            SetWindowLongPtrA(dlg, DWLP_USER, (LONG_PTR)rec);
            SendMessageA(rec->edit, EM_SETLIMITTEXT, 0, 0);
            SetWindowTextA(rec->edit, "");
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) Dlg_ModelessEnd(dlg, nullptr, 0);
            return TRUE;
        case WM_NCDESTROY:
            // Found by handle rather than through the record, since r is null when its allocation
            // failed.
            for (WindowContext* w = App.window_list; w; w = w->next)
                if (w->errors_window == dlg) w->errors_window = nullptr;
            if (r) {
                r->context->errors_window = nullptr;
                delete r;
                SetWindowLongPtrA(dlg, DWLP_USER, 0);
            }
            return FALSE;
        case WM_SETCURSOR: {
            UINT mouse = HIWORD(lParam);
            // The frame's rule for clicks on a disabled window holds here too: a button press
            // activates the next enabled one.
            if (!IsWindowEnabled(dlg) &&
                (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)) {
                WinList_ActivateNextEnabled(dlg);
                return TRUE;
            }
            return FALSE;
        }
        case WM_ENTERIDLE:
            App_IdlePump();
            return FALSE;
        default:
            return FALSE;
    }
}

void Errors_AddServices(ShellServices* services) { services->Dlg_AppendError = DlgAppendError; }
