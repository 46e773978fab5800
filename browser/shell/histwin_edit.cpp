// The Edit Hotlist Entry dialog: modeless over the Hotlist window, answering with a message.
#include <cstring>

#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/histwin.h"

namespace {

// Edits one title and URL in a modeless dialog, with the whole request kept in the single s_edit,
// so one edit can be under way at a time. HotWin_EditEntry fills s_edit before creating the
// dialog, because WM_INITDIALOG already reads it. The owner is disabled while the dialog is up. OK
// copies the fields to the caller's buffers and ends with result 1, and WM_CLOSE enables the owner
// again and posts it the result. The output buffers must therefore live until that message
// arrives.
struct EditEntry {
    HWND owner;
    const char* title;
    const char* url;
    char* title_out;
    char* url_out;
    int title_size;
    int url_size;
    int16_t result;
};

EditEntry s_edit;

INT_PTR CALLBACK EditEntryProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (msg == WM_CLOSE) {
        EnableWindow(dlg, FALSE);
        if (s_edit.owner) {
            // The owner is enabled before this dialog is destroyed; Windows cannot activate a
            // disabled window and would bring some other one forward.
            EnableWindow(s_edit.owner, TRUE);
            // Posted and not sent, so the owner handles the answer from its message loop, after
            // this dialog has been destroyed.
            PostMessageA(s_edit.owner, WM_DIALOG_RESULT, (WPARAM)s_edit.result, 0);
        }
        DestroyWindow(dlg);
        return TRUE;
    }
    if (INT_PTR result;
        Dlg_ModelessMessage(dlg, msg, wParam, s_edit.owner, &s_edit.result, &result))
        return result;
    switch (msg) {
        case WM_INITDIALOG: {
            if (s_edit.owner) EnableWindow(s_edit.owner, FALSE);
            // Starts as not accepted; the OK branch is what passes 1.
            s_edit.result = 0;
            // The limits leave room for the terminating zero, so a full field is read back whole.
            HWND title = GetDlgItem(dlg, IDC_EDIT_HOTLIST_TITLE),
                 url = GetDlgItem(dlg, IDC_EDIT_HOTLIST_URL);
            SendMessageA(title, EM_LIMITTEXT, (WPARAM)(s_edit.title_size - 1), 0);
            SendMessageA(url, EM_LIMITTEXT, (WPARAM)(s_edit.url_size - 1), 0);
            SetWindowTextA(title, s_edit.title);
            SetWindowTextA(url, s_edit.url);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) != IDOK) return FALSE;
            // The buffers are written only on OK, so a cancelled edit leaves the caller's text as
            // it was.
            GetDlgItemTextA(dlg, IDC_EDIT_HOTLIST_TITLE, s_edit.title_out, s_edit.title_size);
            GetDlgItemTextA(dlg, IDC_EDIT_HOTLIST_URL, s_edit.url_out, s_edit.url_size);
            return Dlg_ModelessEnd(dlg, &s_edit.result, 1);
    }
    return FALSE;
}

}  // namespace

int HotWin_EditEntry(HWND owner, const char* title, const char* url, char* title_out, char* url_out,
                     int title_size, int url_size) {
    // Checked before s_edit is touched. A size below 1 has no room even for the terminating zero.
    if (!title_out || !url_out || title_size < 1 || url_size < 1) return -1;
    // Null texts become empty strings, so the fields start blank. The input pointers are kept, not
    // copied, and are read in WM_INITDIALOG.
    s_edit = {owner,   title ? title : "", url ? url : "", title_out,
              url_out, title_size,         url_size,       0};
    return Dlg_CreateModeless(owner, IDD_EDIT_HOTLIST, EditEntryProc, 0, "Edit Hotlist Entry") ? 0
                                                                                               : -1;
}
