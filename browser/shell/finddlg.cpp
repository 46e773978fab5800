// The Find dialog: the search runs as the dialog goes away, so the frame is enabled again and
// the match can be scrolled into view.
#include "browser/shell/finddlg.h"

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/find.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"

// Runs a search in two stages, first collecting the choices and then searching once the dialog is
// being destroyed. Dlg_ShowFind fills a record from the window's last search and hands it to
// Dlg_FindProc, which keeps it in DWLP_USER. OK copies the controls into the record and ends the
// dialog with confirmed as its result. WM_NCDESTROY then calls Search if the dialog was confirmed
// and its window is still listed, and frees the record either way.
HWND Dlg_ShowFind(WindowContext* w) {
    if (!w) return nullptr;
    FindDialog* r = static_cast<FindDialog*>(Mem_Alloc(sizeof(FindDialog)));
    if (!r) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    r->context = w;
    lstrcpynA(r->text, w->find_text, sizeof r->text);
    r->match_case = w->find_match_case;
    HINSTANCE instance = App.instance ? App.instance : GetModuleHandleA(nullptr);
    HWND dlg = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_FIND), w->doc_window, Dlg_FindProc,
                                  (LPARAM)r);
    if (!dlg) {
        Mem_Free(r);
        App_ReportError(w, IDS_CANNOT_CREATE_DIALOG, "Find", nullptr);
        return nullptr;
    }
    ShowWindow(dlg, SW_SHOW);
    return dlg;
}

// The pointer is only compared, not followed, so this works even if the window's record is gone.
static bool StillOpen(const WindowContext* w) {
    for (const WindowContext* c = App.window_list; c; c = c->next)
        if (c == w) return true;
    return false;
}

static void Search(const FindDialog* r) {
    WindowContext* w = r->context;
    lstrcpynA(w->find_text, r->text, sizeof w->find_text);
    w->find_match_case = r->match_case;
    Document* d = w->current;
    if (!d) {
        Find_Next(w);  // reports that the text was not found
        return;
    }
    // Kept so that a failed search leaves the selection as it was. For example, a selection from
    // element 5, offset 2 to element 5, offset 6 becomes all -1 for a search from the top, and
    // gets 5, 2, 5, 6 back if nothing matches.
    const int32_t saved[4] = {d->sel_start_element, d->sel_start_offset, d->sel_end_element,
                              d->sel_end_offset};
    const int16_t saved_anchor = d->selection_set;
    // A negative element means no selection, so Find_Next has no earlier match to continue from.
    if (r->start_from_top) {
        d->sel_start_element = d->sel_start_offset = -1;
        d->sel_end_element = d->sel_end_offset = -1;
        d->selection_set = 1;
    }
    if (Find_Next(w)) return;
    d->sel_start_element = saved[0];
    d->sel_start_offset = saved[1];
    d->sel_end_element = saved[2];
    d->sel_end_offset = saved[3];
    d->selection_set = saved_anchor;
}

static int Checked(HWND control) {
    return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

INT_PTR CALLBACK Dlg_FindProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    FindDialog* r = reinterpret_cast<FindDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG have no record yet, hence the null test.
    if (INT_PTR result; Dlg_ModelessMessage(dlg, msg, wParam, GetWindow(dlg, GW_OWNER),
                                            r ? &r->confirmed : nullptr, &result))
        return result;
    switch (msg) {
        case WM_INITDIALOG: {
            r = reinterpret_cast<FindDialog*>(lParam);
            // Windows makes the top-level window above doc_window the owner, so this disables the
            // whole frame.
            if (HWND owner = GetWindow(dlg, GW_OWNER)) EnableWindow(owner, FALSE);
            SetWindowLongPtrA(dlg, DWLP_USER, (LONG_PTR)r);
            r->edit = GetDlgItem(dlg, IDC_FIND_TEXT);
            r->match_case_control = GetDlgItem(dlg, IDC_FIND_MATCH_CASE);
            r->start_control = GetDlgItem(dlg, IDC_FIND_FROM_TOP);
            SendMessageA(r->match_case_control, BM_SETCHECK,
                         r->match_case ? BST_CHECKED : BST_UNCHECKED, 0);
            SendMessageA(r->start_control, BM_SETCHECK, BST_CHECKED, 0);
            // The limit is 512 characters, which leaves the last of the 513 bytes for the
            // terminator.
            SendMessageA(r->edit, EM_LIMITTEXT, sizeof r->text - 1, 0);
            SetWindowTextA(r->edit, r->text);
            EnableWindow(GetDlgItem(dlg, IDOK), r->text[0] != 0);
            return TRUE;
        }
        case WM_COMMAND:
            if (!r) return FALSE;
            switch (LOWORD(wParam)) {
                case IDC_FIND_TEXT:
                    if (HIWORD(wParam) == EN_CHANGE)
                        EnableWindow(GetDlgItem(dlg, IDOK), GetWindowTextLengthA(r->edit) > 0);
                    return TRUE;
                case IDOK:
                    // Enter reaches here even while OK is greyed; there is nothing to find then.
                    if (GetWindowTextLengthA(r->edit) <= 0) return TRUE;
                    // The controls are read now because they no longer exist when WM_NCDESTROY
                    // starts the search.
                    r->start_from_top = (int16_t)Checked(r->start_control);
                    r->match_case = (int16_t)Checked(r->match_case_control);
                    GetWindowTextA(r->edit, r->text, sizeof r->text);
                    return Dlg_ModelessEnd(dlg, &r->confirmed, 1);
            }
            return FALSE;
        case WM_NCDESTROY:
            if (r) {
                // Cleared before the search, so a message reaching the dialog during it finds no
                // record that is about to be freed.
                SetWindowLongPtrA(dlg, DWLP_USER, 0);
                // A window closed under the dialog takes its search with it.
                if (r->confirmed && StillOpen(r->context)) Search(r);
                Mem_Free(r);
            }
            return FALSE;
    }
    return FALSE;
}
