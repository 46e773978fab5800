// The Import dialog: reads a file into a staging root of its own, shows it, and on Import
// moves what it read into the current folder.
#include "bookmark/hotstate.h"

#include <commdlg.h>

#include <cstdio>

#include "bookmark/hotfile.h"
#include "bookmark/resource.h"
#include "platform/sfttree/sfttree.h"

// Reads a bookmark file into a private tree rooted at s_staging, shows that tree as rows, and
// moves its top-level entries into Hot.current_folder when Import is pressed. Browse picks a path,
// LoadFile parses it and fills the rows, and Import hands the entries over; the dialog procedure
// routes the buttons to them. ClearStaging empties rows and staging tree together between these
// steps, and WM_DESTROY frees whatever was not moved. The default button style moves along with
// the steps, and the Enter key in the subclassed controls depends on it.
static HotItem* s_staging;

static HotItem* NewStaging() { return HotItem_New(HOT_ROOT, nullptr, HotStr_Dup("")); }

static void DropStaging() {
    if (s_staging) HotTree_Delete(s_staging, nullptr);
    s_staging = nullptr;
}

// Empties the tree and makes a new staging root; false when it cannot be made.
static bool ClearStaging(HWND dialog) {
    // Rows go before the items they were built from, so no row outlives its item.
    SendDlgItemMessageA(dialog, IDC_IMPORT_TREE, STM_RESETCONTENT, 0, 0);
    DropStaging();
    s_staging = NewStaging();
    return s_staging != nullptr;
}

static void SetDefault(HWND dialog, int id, bool on) {
    // HotKeys_Handle finds the button for Enter by this style, so a change here also changes what
    // Enter does.
    SendDlgItemMessageA(dialog, id, BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

static void ShowFolder(HWND dialog) {
    SetDlgItemTextA(
        dialog, IDC_DESTINATION,
        Hot.current_folder && Hot.current_folder->title ? Hot.current_folder->title : "");
}

static void FillRows(HWND tree, const HotItem* folder, int level) {
    // A folder's row is followed at once by its children, one level deeper. Folder A holding link
    // x gives row A at level 0, then row x at level 1.
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c)) {
        int row = (int)SendMessageA(tree, STM_ADDSTRING, 0, reinterpret_cast<LPARAM>(c->title));
        SendMessageA(tree, STM_SETLEVEL, row, level);
        if (c->kind == HOT_URL)
            SendMessageA(tree, STM_SETROWPICTURE, row, reinterpret_cast<LPARAM>(Hot.url));
        else
            FillRows(tree, c, level + 1);
    }
}

static void Browse(HWND dialog) {
    char filter[128];
    lstrcpynA(filter, HotStr(IDS_IMPORT_FILTER), sizeof filter);
    // The file dialog wants its filter parts separated by nulls: "A|*.a|" becomes A, *.a and an
    // empty string that ends the list. The loop steps past each null it writes and stops at the
    // original one.
    for (char* p = filter; *p; ++p)
        if (*p == '|') *p = 0;
    char windows[MAX_PATH] = "";
    GetWindowsDirectoryA(windows, sizeof windows);
    char file[256] = "";
    char title[128];
    lstrcpynA(title, HotStr(IDS_IMPORT_TITLE), sizeof title);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    // The 255 includes the closing null, so at most 254 characters come back, the same number
    // LoadFile passes when it reads the field.
    ofn.nMaxFile = 255;
    ofn.lpstrInitialDir = windows;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_SHOWHELP | OFN_HIDEREADONLY;
    if (!GetOpenFileNameA(&ofn)) return;
    SetDlgItemTextA(dialog, IDC_IMPORT_FILE, file);
    // Rows read from an earlier file would not belong to the new path, so they go at once.
    // Cancelling the file dialog returns above and leaves them alone.
    if (!ClearStaging(dialog)) return (void)DestroyWindow(dialog);
    SetDefault(dialog, IDC_BROWSE, false);
    SetDefault(dialog, IDC_LOAD_FILE, true);
    SetFocus(GetDlgItem(dialog, IDC_LOAD_FILE));
}

static void LoadFile(HWND dialog) {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    if (!ClearStaging(dialog)) {
        SetCursor(old);
        DestroyWindow(dialog);
        return;
    }
    std::string path = HotDlgText(dialog, IDC_IMPORT_FILE, 254);
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) {
        SetCursor(old);
        HotMsg(dialog, IDS_IMPORT_NO_OPEN);
        HWND edit = GetDlgItem(dialog, IDC_IMPORT_FILE);
        SetFocus(edit);
        SendMessageA(edit, EM_SETSEL, 0, -1);
        return;
    }
    int format = (int)SendDlgItemMessageA(dialog, IDC_FORMAT, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives -1 when nothing is selected, which falls back to format 0. The choice
    // stays in Hot, so the dialog selects it again when it next opens.
    Hot.import_format = format < 0 ? 0 : format;
    int line = 1;
    int result = Hot.import_format == 1 ? HotFile_ReadNetscape(f, s_staging, 0, &line)
                                        : HotFile_ReadPage(f, s_staging, 0, &line);
    fclose(f);
    SetDefault(dialog, IDC_BROWSE, false);  // one default button at a time
    SetDefault(dialog, IDC_LOAD_FILE, false);
    SetDefault(dialog, IDCANCEL, true);
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    SetCursor(old);
    if (result != HOTFILE_OK) {
        // A failed read can leave some entries in the staging tree, so the tree is replaced and
        // half a file cannot be imported. The rows were cleared above and are not filled yet.
        DropStaging();
        s_staging = NewStaging();
        HotMsgReadError(dialog, result, line, path.c_str());
        if (!s_staging) DestroyWindow(dialog);
        return;
    }
    HWND tree = GetDlgItem(dialog, IDC_IMPORT_TREE);
    SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
    FillRows(tree, s_staging, 0);
    SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint what changed meanwhile, so the whole tree is
    // invalidated.
    InvalidateRect(tree, nullptr, TRUE);
    if (SendMessageA(tree, STM_GETCOUNT, 0, 0) > 0) {
        SetDefault(dialog, IDCANCEL, false);
        SetDefault(dialog, IDC_LOAD_FILE, false);
        SetDefault(dialog, IDOK, true);
        SetFocus(GetDlgItem(dialog, IDOK));
    } else {
        HotMsg(dialog, IDS_IMPORT_EMPTY);
    }
}

static void Import(HWND dialog) {
    HWND tree = GetDlgItem(dialog, IDC_IMPORT_TREE);
    if (SendMessageA(tree, STM_GETCOUNT, 0, 0) > 0 && s_staging && Hot.current_folder) {
        HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        std::vector<HotItem*> entries;
        // Entries are collected before any is moved, because a move changes the sibling links this
        // walk follows. Only the top level is listed; a folder takes its contents along.
        for (HotItem* c = HotTree_First(s_staging); c; c = HotTree_Next(s_staging, c))
            entries.push_back(c);
        for (HotItem* e : entries) HotTree_Move(e, s_staging, Hot.current_folder);
        HotSendWindow(HOTCMD_SELECT_LIST, (int)entries.size(),
                      reinterpret_cast<LPARAM>(entries.data()));
        HotView_SetModified(true);
        HotView_UpdateMenus();
        SetCursor(old);
        if (!Hot.close_dialogs) HotMsgText(dialog, HotStr(IDS_IMPORT_DONE), IDS_CONGRATULATIONS);
    }
    // Moved entries now hang under the current folder, so this frees only what is left in staging.
    // It is tested first, so the rows are emptied whether or not the dialog then closes.
    if (!ClearStaging(dialog) || Hot.close_dialogs) DestroyWindow(dialog);
}

extern "C" INT_PTR CALLBACK IMPORTDLG(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
        case WM_INITDIALOG: {
            Hot.import = dialog;
            DropStaging();
            s_staging = NewStaging();
            if (!s_staging) {
                // DestroyWindow sends WM_DESTROY before it returns, so the cleanup there serves
                // this early exit too.
                DestroyWindow(dialog);
                return TRUE;
            }
            HWND tree = GetDlgItem(dialog, IDC_IMPORT_TREE);
            Hot.import_tree = tree;
            SendMessageA(tree, STM_DEEPBUTTONS, 0, 0);
            HotTreeCtl_Setup(tree, Hot.group);
            SendMessageA(tree, STM_SHOWLINES, Hot.lines, 0);
            ShowFolder(dialog);
            // LoadFile takes index 1 as the Netscape format, so the order here must match its
            // test.
            for (UINT id : {IDS_FORMAT_OWN, IDS_FORMAT_NETSCAPE})
                SendDlgItemMessageA(dialog, IDC_FORMAT, CB_ADDSTRING, 0,
                                    reinterpret_cast<LPARAM>(HotStr(id)));
            SendDlgItemMessageA(dialog, IDC_FORMAT, CB_SETCURSEL, Hot.import_format, 0);
            SetFocus(GetDlgItem(dialog, IDC_IMPORT_FILE));
            HotKeys_Import(dialog);
            // FALSE keeps the dialog manager from moving the focus away from the file field set
            // above.
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_BROWSE:
                    Browse(dialog);
                    break;
                case IDC_LOAD_FILE:
                    LoadFile(dialog);
                    break;
                case IDOK:
                    Import(dialog);
                    break;
                case IDCANCEL:
                    DestroyWindow(dialog);
                    break;
                case HOTCMD_FOLDER_CHANGED:
                    ShowFolder(dialog);
                    break;
                case IDC_IMPORT_TREE:
                    if (HIWORD(wParam) == STN_CLICK_PICTURE ||
                        HIWORD(wParam) == STN_DBLCLK_PICTURE) {
                        HWND tree = GetDlgItem(dialog, IDC_IMPORT_TREE);
                        int caret = (int)SendMessageA(tree, STM_GETCARET, 0, 0);
                        if (caret >= 0) {
                            bool shown = SendMessageA(tree, STM_CHILDRENSHOWN, caret, 0) != 0;
                            // The low word asks for the opposite of the present state, 1 when the
                            // children are hidden and 0 when they show. The high word is 1 while
                            // Ctrl is held, as GetKeyState is negative for a key that is down.
                            SendMessageA(tree, STM_EXPAND, caret,
                                         MAKELPARAM(shown ? 0 : 1, GetKeyState(VK_CONTROL) < 0));
                        }
                    }
                    break;
            }
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            DropStaging();
            Hot.import_tree = nullptr;
            if (Hot.import == dialog) Hot.import = nullptr;
            return TRUE;
    }
    return FALSE;
}
