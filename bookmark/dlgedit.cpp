// Add URL and Add Folder (modeless), Edit URL, Edit Folder and Go to (modal).
#include "bookmark/bookmark.h"
#include "bookmark/hotfile.h"
#include "bookmark/hotstate.h"
#include "bookmark/resource.h"

// Runs the dialogs that add, edit and open hotlist entries, working on the shared Hot state. The
// two add dialogs share AddProc and AddEntry, the two edit dialogs EditProc; a flag picks the URL
// or folder controls. OK checks the fields, makes heap copies of the texts, changes the tree, then
// marks the hotlist modified and refreshes the menus. The add dialogs keep their handle in Hot
// while open and end with DestroyWindow; the modal ones end with EndDialog, giving 1 after OK and
// 0 after Cancel.
static void FocusSelected(HWND dialog, int id) {
    HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

static void SetCaption(HWND dialog, UINT prefix) {
    // Without a current folder the dialog keeps the caption it was created with.
    if (!Hot.current_folder) return;
    std::string caption = std::string(HotStr(prefix)) + " " +
                          (Hot.current_folder->title ? Hot.current_folder->title : "");
    SetWindowTextA(dialog, caption.c_str());
}

// Adds a URL or a folder to the current folder, after the dialog's checks.
static void AddEntry(HWND dialog, bool url) {
    std::string text, title;
    if (url) {
        text = HotDlgText(dialog, IDC_VALUE, 130);
        // A failed check returns with the dialog still open, so what was typed can be corrected.
        if (text.empty()) return HotMsg(dialog, IDS_NEED_URL);
        title = HotDlgText(dialog, IDC_TITLE, 130);
        if (title.empty()) return HotMsg(dialog, IDS_NEED_TITLE);
    } else {
        title = HotDlgText(dialog, IDC_NAME, HOT_NAME_MAX);
        if (title.empty()) return HotMsg(dialog, IDS_NEED_NAME);
    }
    HotItem* folder = Hot.current_folder;
    if (!folder) return;
    // A clash of titles is refused before anything is allocated, so there is nothing to release on
    // this way out.
    if (HotTree_TitleExists(folder, title.c_str())) return HotMsg(dialog, IDS_TITLE_EXISTS);
    if (!url) text = HotDlgText(dialog, IDC_DESC, HOT_DESC_MAX);
    char* t = HotStr_Dup(text.c_str());
    char* n = HotStr_Dup(title.c_str());
    HotItem* item = t && n ? HotItem_New(url ? HOT_URL : HOT_FOLDER, t, n) : nullptr;
    // The copies belong to the item only once it exists. Until then they are freed here, and since
    // free accepts null, one branch serves a failed copy and a failed item alike.
    if (!item) {
        free(t);
        free(n);
        return HotMsg(dialog, IDS_NO_MEMORY);
    }
    // The item is linked into its folder before it becomes current and the window is asked to
    // select it.
    HotTree_Append(item, folder);
    Hot.current_item = item;
    // The name field is selected again, so in a dialog that stays open the next entry can be typed
    // over it.
    FocusSelected(dialog, url ? IDC_TITLE : IDC_NAME);
    HotSendWindow(HOTCMD_SELECT_ITEM, 0, reinterpret_cast<LPARAM>(item));
    HotView_SetModified(true);
    HotView_UpdateMenus();
    // This comes last because the dialog's handle is used above; without the setting the dialog
    // stays open for more entries.
    if (Hot.close_dialogs) DestroyWindow(dialog);
}

static INT_PTR AddProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, bool url) {
    // A reference to the slot in Hot, so the same code sets and clears the right one of the two.
    HWND& handle = url ? Hot.add_url : Hot.add_folder;
    switch (msg) {
        case WM_INITDIALOG:
            handle = dialog;
            SetCaption(dialog, url ? IDS_ADD_URL_TO : IDS_ADD_FOLDER_TO);
            // The creation parameter is optional: a title and URL pair fills the fields in, and 0
            // leaves them as they are.
            if (url && lParam) {
                const HotUrlPair* pair = reinterpret_cast<const HotUrlPair*>(lParam);
                SetDlgItemTextA(dialog, IDC_TITLE, pair->title ? pair->title : "");
                SetDlgItemTextA(dialog, IDC_VALUE, pair->url ? pair->url : "");
            }
            if (url)
                HotKeys_AddUrl(dialog);
            else
                HotKeys_AddGroup(dialog);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK)
                AddEntry(dialog, url);
            else if (LOWORD(wParam) == IDCANCEL)
                DestroyWindow(dialog);
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            // The slot is cleared only while it still names this dialog, so the handle of another
            // one would not be lost.
            if (handle == dialog) handle = nullptr;
            return TRUE;
    }
    return FALSE;
}

extern "C" INT_PTR CALLBACK ADDURLDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return AddProc(d, m, w, l, true);
}
extern "C" INT_PTR CALLBACK ADDGROUPDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return AddProc(d, m, w, l, false);
}

static INT_PTR EditProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, bool url) {
    // The item being edited travels between messages in the dialog's user slot, which
    // WM_INITDIALOG fills from the creation parameter; before that it is null.
    HotItem* item = reinterpret_cast<HotItem*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG:
            item = reinterpret_cast<HotItem*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            SetDlgItemTextA(dialog, url ? IDC_TITLE : IDC_NAME, item->title ? item->title : "");
            SetDlgItemTextA(dialog, url ? IDC_VALUE : IDC_DESC, item->text ? item->text : "");
            FocusSelected(dialog, url ? IDC_TITLE : IDC_NAME);
            // FALSE keeps the focus that FocusSelected has just set; with TRUE the dialog manager
            // would choose the control itself.
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 0);
            } else if (LOWORD(wParam) == IDOK) {
                std::string text, title;
                if (url) {
                    text = HotDlgText(dialog, IDC_VALUE, HOT_URL_MAX);
                    // The comma shows the message and still returns TRUE, so the command counts as
                    // handled and the dialog stays open.
                    if (text.empty()) return HotMsg(dialog, IDS_NEED_URL), TRUE;
                    title = HotDlgText(dialog, IDC_TITLE, HOT_TITLE_MAX);
                    if (title.empty()) return HotMsg(dialog, IDS_NEED_TITLE), TRUE;
                } else {
                    title = HotDlgText(dialog, IDC_NAME, 130);
                    if (title.empty()) return HotMsg(dialog, IDS_NEED_NAME), TRUE;
                    text = HotDlgText(dialog, IDC_DESC, HOT_DESC_MAX);
                }
                char* t = HotStr_Dup(text.c_str());
                char* n = HotStr_Dup(title.c_str());
                // Both copies are made before the item is touched, so when either fails the item
                // keeps its old title and text.
                if (!t || !n) {
                    free(t);
                    free(n);
                    return HotMsg(dialog, IDS_NO_MEMORY), TRUE;
                }
                HotTree_SetTexts(item, t, n);
                HotView_SetModified(true);
                HotView_UpdateMenus();
                EndDialog(dialog, 1);
            }
            return TRUE;
    }
    return FALSE;
}

extern "C" INT_PTR CALLBACK EDITURLDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return EditProc(d, m, w, l, true);
}
extern "C" INT_PTR CALLBACK EDITGROUPDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return EditProc(d, m, w, l, false);
}

extern "C" INT_PTR CALLBACK GOTODLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            const HotItem* item = reinterpret_cast<const HotItem*>(lParam);
            // Only a URL fills the fields in; for a folder or no item the dialog opens without
            // them.
            if (item && item->kind == HOT_URL) {
                SetDlgItemTextA(dialog, IDC_VALUE, item->text ? item->text : "");
                SetDlgItemTextA(dialog, IDC_GOTO_TITLE, item->title ? item->title : "");
            }
            FocusSelected(dialog, IDC_VALUE);
            return FALSE;
        }
        case WM_COMMAND:
            // EN_CHANGE also arrives when the program sets the field during WM_INITDIALOG. The
            // focus test leaves those out, so the title goes only once the user edits the URL and
            // it no longer belongs to it.
            if (LOWORD(wParam) == IDC_VALUE && HIWORD(wParam) == EN_CHANGE &&
                GetFocus() == GetDlgItem(dialog, IDC_VALUE)) {
                SetDlgItemTextA(dialog, IDC_GOTO_TITLE, "");
            } else if (LOWORD(wParam) == IDOK) {
                std::string url = HotDlgText(dialog, IDC_VALUE, 253);
                // The export takes a writable string, so it gets the string's own buffer, which is
                // zero-terminated even when empty and lives until the call returns.
                GOTO_SELECTED_HOTLIST_FROMDLL(&url[0]);
                EndDialog(dialog, 1);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 0);
            }
            return TRUE;
    }
    return FALSE;
}
