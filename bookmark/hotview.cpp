// The "HotList" window: folder tree, contents list and status edit, kept in step with the
// item tree through the watch list.
#include <algorithm>

#include "bookmark/bookmark.h"
#include "bookmark/hotstate.h"
#include "bookmark/hotwatch.h"
#include "bookmark/resource.h"
#include "platform/sfttree/sfttree.h"

// Shows the item tree as a folder tree on the left and the current folder's children on the right.
// Two vectors map row numbers to items, so a row inserted or deleted in a control must be matched
// in its vector at the same index. User actions arrive as control notifications and menu commands
// in HOTWNDPROC and go through OnCommand; changes to the tree come back as watch commands and
// reach OnWatch, which edits the rows. The code relies on Hot.window being set before commands are
// handled.
static const char kClass[] = "HotList";

static LRESULT Tree(HWND tree, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageA(tree, msg, wParam, lParam);
}

// Linear search by address; -1 means the item has no row, which callers must test before using the
// result.
static int IndexOf(const std::vector<HotItem*>& rows, const HotItem* item) {
    auto it = std::find(rows.begin(), rows.end(), item);
    return it == rows.end() ? -1 : (int)(it - rows.begin());
}

bool HotView_Register() {
    WNDCLASSA existing;
    // Registering the same class name twice fails, so a class already there counts as success.
    if (GetClassInfoA(Hot.instance, kClass, &existing)) return true;
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = HOTWNDPROC;
    wc.hInstance = Hot.instance;
    wc.hIcon = LoadIconA(Hot.instance, "HotlistIcon");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The window class takes a system colour index plus one in place of a brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = "HotlistMenu";
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc) != 0;
}

static bool HotView_CreateControls(HWND hwnd) {
    SFTTREE_REGISTERAPP();
    Hot.expand = LoadBitmapA(Hot.instance, "ExpandBitmap");
    Hot.contract = LoadBitmapA(Hot.instance, "ContractBitmap");
    Hot.url = LoadBitmapA(Hot.instance, "UrlBitmap");
    Hot.group = LoadBitmapA(Hot.instance, "GroupBitmap");
    Hot.folder_tree = CreateWindowA(
        SFTTREE_CLASS, "",
        WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | STS_NOTIFY | STS_MULTISEL | STS_DRAGDROP,
        CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, hwnd, (HMENU)IDC_FOLDER_TREE, Hot.instance, nullptr);
    Hot.contents = CreateWindowA(
        SFTTREE_CLASS, "",
        WS_CHILD | WS_BORDER | WS_VSCROLL | STS_NOTIFY | STS_MULTISEL | STS_DRAGDROP, CW_USEDEFAULT,
        0, CW_USEDEFAULT, 0, hwnd, (HMENU)IDC_CONTENTS, Hot.instance, nullptr);
    Hot.status = CreateWindowA(
        "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY | ES_CENTER | ES_AUTOHSCROLL,
        CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, hwnd, (HMENU)IDC_STATUS, Hot.instance, nullptr);
    // The two trees are required, but the status edit is not: the font loop skips a null window
    // and HOTWNDPROC does no layout without it.
    if (!Hot.folder_tree || !Hot.contents) return false;
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    for (HWND w : {Hot.folder_tree, Hot.contents, Hot.status})
        if (w) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    HotTreeCtl_Setup(Hot.folder_tree, Hot.group);
    Tree(Hot.folder_tree, STM_DEEPBUTTONS, 0);
    Tree(Hot.folder_tree, STM_SHOWLINES, Hot.lines);
    HotTreeCtl_Setup(Hot.contents, Hot.url);
    return true;
}

HWND HotView_Create(HWND owner) {
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // Two thirds of the screen's width and half its height, centred: 1920 by 1080 gives 1280 by
    // 540 at 320, 270.
    int w = sw * 2 / 3, h = sh / 2;
    HWND hwnd = CreateWindowA(kClass, HotStr(IDS_CAPTION), WS_OVERLAPPEDWINDOW, (sw - w) / 2,
                              (sh - h) / 2, w, h, owner, nullptr, Hot.instance, nullptr);
    if (!hwnd) return nullptr;
    // Messages sent during CreateWindowA arrive before this is set, so the window procedure
    // ignores their sizes. That is why WM_SIZE is sent by hand once the controls exist.
    Hot.window = hwnd;
    Hot.menu = GetMenu(hwnd);
    if (!HotView_CreateControls(hwnd)) return nullptr;
    RECT r;
    GetClientRect(hwnd, &r);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.right, r.bottom));
    return hwnd;
}

static void Status(const char* text) { SetWindowTextA(Hot.status, text ? text : ""); }

// ---- rows

// The folder's row and the rows of every folder below it, depth first, from `at` on.
static int InsertFolderRows(HotItem* folder, int at, int level) {
    Tree(Hot.folder_tree, STM_INSERTSTRING, at, reinterpret_cast<LPARAM>(folder->title));
    Tree(Hot.folder_tree, STM_SETLEVEL, at, level);
    // The vector entry goes in at the same index as the control's row, before the recursion, since
    // the rows below are placed relative to it.
    Hot.folder_rows.insert(Hot.folder_rows.begin() + at, folder);
    HotWatch_Add(&Hot.window, folder, HOT_REMOVED | HOT_CHANGED | HOT_CHILD_ADDED);
    ++at;
    // The return value is the next free row. A root holding A with A1 inside and then B, started
    // at 0, gives root 0, A 1, A1 2, B 3 and returns 4.
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c))
        if (HotItem_IsFolder(c)) at = InsertFolderRows(c, at, level + 1);
    return at;
}

void HotView_FillFolders() {
    Tree(Hot.folder_tree, STM_RESETCONTENT);
    // The vector is the only list here of the watched folders, so the watches are dropped before
    // it is cleared.
    for (HotItem* f : Hot.folder_rows) HotWatch_Remove(Hot.window, f);
    Hot.folder_rows.clear();
    if (!Hot.root) return;
    InsertFolderRows(Hot.root, 0, 0);
    // The root is in row 0; it is selected and opened by one level.
    Tree(Hot.folder_tree, STM_SETSEL, 1, 0);
    Tree(Hot.folder_tree, STM_EXPAND, 0, MAKELPARAM(1, 0));
}

// Serves both a single new child and the refill in HotView_FillContents. The child may need a row
// in the contents list, in the folder tree, or in both, and the search for an existing row keeps a
// second call from adding it twice.
static void ChildAdded(HotItem* child) {
    HotItem* parent = HotTree_FindParent(Hot.root, child);
    if (!parent) return;
    if (parent == Hot.current_folder && IndexOf(Hot.contents_rows, child) < 0) {
        HotTreeCtl_AddItem(Hot.contents, child, 0);
        Hot.contents_rows.push_back(child);
        HotWatch_Add(&Hot.window, child, HOT_REMOVED | HOT_CHANGED);
    }
    if (HotItem_IsFolder(child) && IndexOf(Hot.folder_rows, child) < 0) {
        // No row for the parent means that there is nowhere to hang the child.
        int p = IndexOf(Hot.folder_rows, parent);
        if (p < 0) return;
        int level = (int)Tree(Hot.folder_tree, STM_GETLEVEL, p);
        // Skips the parent's whole branch so that the new folder comes after its siblings. With
        // levels 0, 1, 2, 2, 1 and the parent in row 1, the search starts at 2, passes rows 2 and
        // 3, stops at 4 and inserts there with level 2.
        int at = p + 1;
        while (at < (int)Hot.folder_rows.size() && Tree(Hot.folder_tree, STM_GETLEVEL, at) > level)
            ++at;
        InsertFolderRows(child, at, level + 1);
    }
}

void HotView_FillContents() {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    Tree(Hot.contents, STM_RESETCONTENT);
    UpdateWindow(Hot.contents);
    // Painting is held back while rows are added, then turned on again with a full repaint at the
    // end; both halves must stay paired.
    SendMessageA(Hot.contents, WM_SETREDRAW, FALSE, 0);
    SendMessageA(Hot.status, WM_SETREDRAW, FALSE, 0);
    Tree(Hot.contents, STM_SETSEL, 0, -1);
    // The old rows are gone, so no item may stay current; callers must refresh the menus
    // afterwards.
    Hot.current_item = nullptr;
    for (HotItem* i : Hot.contents_rows) HotWatch_Remove(Hot.window, i);
    Hot.contents_rows.clear();
    if (Hot.current_folder)
        for (HotItem* c = HotTree_First(Hot.current_folder); c;
             c = HotTree_Next(Hot.current_folder, c))
            ChildAdded(c);
    Tree(Hot.contents, STM_SETSEL, 0, -1);
    SendMessageA(Hot.contents, WM_SETREDRAW, TRUE, 0);
    SendMessageA(Hot.status, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Hot.contents, nullptr, TRUE);
    InvalidateRect(Hot.status, nullptr, TRUE);
    SetCursor(old);
}

// Open dialogs that depend on the target folder are told here: the two Add dialogs show its name
// in their captions, the other three get a command.
void HotView_FolderChanged() {
    std::string name =
        Hot.current_folder && Hot.current_folder->title ? Hot.current_folder->title : "";
    if (Hot.add_url) SetWindowTextA(Hot.add_url, (HotStr(IDS_ADD_URL_TO) + (" " + name)).c_str());
    if (Hot.add_folder)
        SetWindowTextA(Hot.add_folder, (HotStr(IDS_ADD_FOLDER_TO) + (" " + name)).c_str());
    for (HWND d : {Hot.import, Hot.move, Hot.copy})
        if (d) SendMessageA(d, WM_COMMAND, HOTCMD_FOLDER_CHANGED, 0);
}

// The folder is set first because the refill reads it. The menus follow the refill, which clears
// the current item, and the dialogs come last.
static void MakeCurrentFolder(HotItem* folder) {
    Status("");
    Hot.current_folder = folder;
    HotView_FillContents();
    HotView_UpdateMenus();
    HotView_FolderChanged();
}

static void SelectFolderRow(int row) {
    // The control allows several selected rows, so the old selection is cleared before the one row
    // is set.
    Tree(Hot.folder_tree, STM_SETSEL, 0, -1);
    Tree(Hot.folder_tree, STM_SETSEL, 1, row);
    InvalidateRect(Hot.folder_tree, nullptr, FALSE);
}

// ---- notifications of the two trees

static void FolderTreeSelect() {
    int caret = (int)Tree(Hot.folder_tree, STM_GETCARET);
    if (caret < 0 || caret >= (int)Hot.folder_rows.size()) return;
    SelectFolderRow(caret);
    HotItem* folder = Hot.folder_rows[caret];
    // Clicking the folder that is already current does not refill the contents, which would lose
    // the selection there.
    if (folder != Hot.current_folder) MakeCurrentFolder(folder);
}

// Children shown are hidden and the reverse. With Ctrl held, the high word is 1 and the whole
// branch is affected instead of one level.
static void ToggleCaret(HWND tree) {
    int caret = (int)Tree(tree, STM_GETCARET);
    if (caret < 0) return;
    bool shown = Tree(tree, STM_CHILDRENSHOWN, caret) != 0;
    bool all = GetKeyState(VK_CONTROL) < 0;
    Tree(tree, STM_EXPAND, caret, MAKELPARAM(shown ? 0 : 1, all ? 1 : 0));
}

static void OnFolderTree(HWND hwnd, int code) {
    switch (code) {
        case STN_SELCHANGE:
        case STN_CLICK_INDENT:
            FolderTreeSelect();
            break;
        case STN_CLICK_PICTURE:
        case STN_DBLCLK_PICTURE:
            // The branch is toggled before the selection is handled, so a click on the picture
            // does both.
            ToggleCaret(Hot.folder_tree);
            FolderTreeSelect();
            break;
        case STN_DBLCLK_INDENT:
        case STN_DBLCLK_TEXT:
            FolderTreeSelect();
            SendMessageA(hwnd, WM_COMMAND, IDM_EDIT_LEFT, 0);
            break;
    }
}

static void ContentsSelChange() {
    // Room for one row is enough: the first selected row becomes the current item, and the count
    // tells whether it is the only one.
    int rows[1] = {-1};
    int n = (int)Tree(Hot.contents, STM_GETSELCOUNT);
    Tree(Hot.contents, STM_GETSELROWS, 1, reinterpret_cast<LPARAM>(rows));
    Hot.current_item = n > 0 && rows[0] >= 0 && rows[0] < (int)Hot.contents_rows.size()
                           ? Hot.contents_rows[rows[0]]
                           : nullptr;
    Status("");
    // The status shows an address only for a single selected URL; a folder or several rows leave
    // it empty.
    if (n == 1 && Hot.current_item && Hot.current_item->kind == HOT_URL)
        Status(Hot.current_item->text);
    HotView_UpdateMenus();
}

static void HideAfterGoto(HWND hwnd) {
    ShowWindow(hwnd, SW_MINIMIZE);
    ShowWindow(hwnd, SW_HIDE);
}

// A folder opens in place and is also selected and made visible in the folder tree; a URL is
// handed to the browser and the window hides.
static void ContentsOpen(HWND hwnd) {
    int caret = (int)Tree(Hot.contents, STM_GETCARET);
    if (caret < 0 || caret >= (int)Hot.contents_rows.size()) return;
    HotItem* item = Hot.contents_rows[caret];
    Hot.current_item = item;
    if (HotItem_IsFolder(item)) {
        int row = IndexOf(Hot.folder_rows, item);
        if (row >= 0) {
            SelectFolderRow(row);
            Tree(Hot.folder_tree, STM_MAKESHOWN, row, 1);
            Tree(Hot.folder_tree, STM_SCROLLINTOVIEW, row);
        }
        // This refills the contents vector, so the row number found earlier is no longer valid
        // there; the item pointer still is.
        MakeCurrentFolder(item);
        return;
    }
    GOTO_SELECTED_HOTLIST_FROMDLL(item->text);
    HideAfterGoto(hwnd);
    HotView_UpdateMenus();
}

static void OnContents(HWND hwnd, int code) {
    switch (code) {
        case STN_CLICK_PICTURE: {
            // Only Ctrl and Shift together keep the other rows selected. Without both, a click on
            // the picture leaves just the caret row selected.
            bool both = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) < 0;
            if (!both) Tree(Hot.contents, STM_SETSEL, 0, -1);
            Tree(Hot.contents, STM_SETSEL, 1, Tree(Hot.contents, STM_GETCARET));
            ContentsSelChange();
            break;
        }
        case STN_SELCHANGE:
            ContentsSelChange();
            break;
        case STN_DBLCLK_PICTURE:
        case STN_DBLCLK_TEXT:
            ContentsOpen(hwnd);
            break;
    }
}

// ---- watch notifications

static void RemoveFolderRows(int row) {
    // The rows below are those that follow with a deeper level. They go in one call because a
    // moved folder is announced once, with nothing said for the folders inside it.
    int level = (int)Tree(Hot.folder_tree, STM_GETLEVEL, row);
    int end = row + 1;
    while (end < (int)Hot.folder_rows.size() && Tree(Hot.folder_tree, STM_GETLEVEL, end) > level)
        ++end;
    bool current_gone = false;
    // The index stays at row, since each deletion moves the next one up into it; i only counts.
    // With row 2 and end 5, row 2 is deleted three times.
    for (int i = end - 1; i >= row; --i) {
        HotItem* f = Hot.folder_rows[row];
        current_gone |= f == Hot.current_folder;
        Tree(Hot.folder_tree, STM_EXPAND, row, MAKELPARAM(1, 1));
        Tree(Hot.folder_tree, STM_DELETESTRING, row);
        Hot.folder_rows.erase(Hot.folder_rows.begin() + row);
        HotWatch_Remove(Hot.window, f);
    }
    // Done after the loop, when the rows and the vector agree again; the view falls back to the
    // root.
    if (current_gone) {
        SelectFolderRow(0);
        MakeCurrentFolder(Hot.root);
    }
}

static void OnWatch(int event, HotItem* subject) {
    if (event == HOT_REMOVED) {
        // A folder can have a row in both lists, so both are searched.
        int row = IndexOf(Hot.contents_rows, subject);
        if (row >= 0) {
            Tree(Hot.contents, STM_DELETESTRING, row);
            Hot.contents_rows.erase(Hot.contents_rows.begin() + row);
            HotWatch_Remove(Hot.window, subject);
            if (Hot.current_item == subject) {
                Hot.current_item = nullptr;
                Status("");
            }
        }
        row = IndexOf(Hot.folder_rows, subject);
        if (row >= 0) RemoveFolderRows(row);
    } else if (event == HOT_CHANGED) {
        int frow = IndexOf(Hot.folder_rows, subject);
        // The current folder is not listed among its own children, so only its row in the folder
        // tree needs the new title.
        if (subject == Hot.current_folder) {
            Tree(Hot.folder_tree, STM_SETTEXT, frow, reinterpret_cast<LPARAM>(subject->title));
        } else {
            int row = IndexOf(Hot.contents_rows, subject);
            if (row >= 0)
                Tree(Hot.contents, STM_SETTEXT, row, reinterpret_cast<LPARAM>(subject->title));
            // A changed URL also puts its new address in the status; a changed folder clears it.
            if (subject->kind == HOT_URL) {
                if (row >= 0) Status(subject->text);
            } else {
                Status("");
                if (frow >= 0)
                    Tree(Hot.folder_tree, STM_SETTEXT, frow,
                         reinterpret_cast<LPARAM>(subject->title));
            }
        }
    } else if (event == HOT_CHILD_ADDED) {
        ChildAdded(subject);
    }
    // The menu texts quote titles and depend on the selection, so they are rebuilt after each
    // event.
    HotView_UpdateMenus();
}

// ---- commands from the dialogs

static void SelectItems(HotItem** items, int count) {
    // Items without a row in the present folder are skipped. Only a list of exactly one makes an
    // item current.
    Tree(Hot.contents, STM_SETSEL, 0, -1);
    for (int i = 0; i < count; ++i) {
        int row = IndexOf(Hot.contents_rows, items[i]);
        if (row >= 0) Tree(Hot.contents, STM_SETSEL, 1, row);
    }
    Hot.current_item = count == 1 ? items[0] : nullptr;
    HotView_UpdateMenus();
}

void HotView_CloseDialogs() {
    // Works through the addresses of the handles, so each one is both destroyed and reset; a stale
    // handle would make OpenModeless think the dialog is still open.
    for (HWND* d : {&Hot.del, &Hot.move, &Hot.add_url, &Hot.add_folder, &Hot.copy, &Hot.import}) {
        if (*d) DestroyWindow(*d);
        *d = nullptr;
    }
}

// The import dialog's tree follows the option too, but only while it exists.
void HotView_SetLines(bool lines) {
    Hot.lines = lines;
    Tree(Hot.folder_tree, STM_SHOWLINES, lines);
    if (Hot.import_tree) Tree(Hot.import_tree, STM_SHOWLINES, lines);
}

// Opens a modeless dialog, or brings the open one forward.
static HWND OpenModeless(HWND* handle, const char* tmpl, DLGPROC proc) {
    if (*handle) {
        if (IsWindowVisible(*handle)) SetFocus(*handle);
        return *handle;
    }
    // The new window is read back from the handle, not from this call's result, so the dialog
    // procedure must store its window there while it is being created.
    CreateDialogParamA(Hot.instance, tmpl, Hot.window, proc, 0);
    return *handle;
}

// Opens or reuses the dialog, then tells it which tree to take its items from. The handle is
// tested again before showing, since the command may have closed the dialog.
static void Grab(HWND* handle, const char* tmpl, DLGPROC proc, int grab, bool show) {
    HWND d = OpenModeless(handle, tmpl, proc);
    if (!d) return;
    SendMessageA(d, WM_COMMAND, grab, 0);
    if (show && *handle) {
        ShowWindow(*handle, SW_SHOW);
        SetFocus(*handle);
    }
}

static void OnCommand(HWND hwnd, int id, int high, LPARAM lParam) {
    switch (id) {
        case IDC_FOLDER_TREE:
            // A notification carries the control's window in lParam; without one there is nothing
            // to handle.
            if (lParam) OnFolderTree(hwnd, high);
            return;
        case IDC_CONTENTS:
            if (lParam) OnContents(hwnd, high);
            return;
        case HOTCMD_STATUS_TEXT:
            Status(reinterpret_cast<const char*>(lParam));
            return;
        case HOTCMD_WATCH:
            // The high word carries the event and lParam the item it concerns.
            OnWatch(high, reinterpret_cast<HotItem*>(lParam));
            return;
        case HOTCMD_SELECT_ITEM: {
            HotItem* item = reinterpret_cast<HotItem*>(lParam);
            Tree(Hot.contents, STM_SETSEL, 0, -1);
            int row = IndexOf(Hot.contents_rows, item);
            if (row >= 0) {
                Tree(Hot.contents, STM_SETSEL, 1, row);
                Tree(Hot.contents, STM_SCROLLINTOVIEW, row);
            }
            ContentsSelChange();
            return;
        }
        case HOTCMD_SELECT_ALL:
            Tree(Hot.contents, STM_SETSEL, 1, -1);
            return;
        case HOTCMD_SELECT_LIST:
            // The count travels in the high word, so it cannot exceed 65535; lParam points to the
            // array.
            SelectItems(reinterpret_cast<HotItem**>(lParam), high);
            return;
        case IDM_ADD_URL:
            OpenModeless(&Hot.add_url, "AddUrlDlg", ADDURLDLG);
            return;
        case IDM_ADD_FOLDER:
            OpenModeless(&Hot.add_folder, "AddGroupDlg", ADDGROUPDLG);
            return;
        case IDM_EDIT_LEFT:
            if (!Hot.current_folder) return;
            DialogBoxParamA(Hot.instance, "EditGroupDlg", hwnd, EDITGROUPDLG,
                            reinterpret_cast<LPARAM>(Hot.current_folder));
            // The edited folder may be the one whose name stands in the Add dialogs' captions.
            HotView_FolderChanged();
            return;
        case IDM_EDIT_RIGHT:
            if (!Hot.current_item) return;
            DialogBoxParamA(Hot.instance,
                            Hot.current_item->kind == HOT_URL ? "EditUrlDlg" : "EditGroupDlg", hwnd,
                            Hot.current_item->kind == HOT_URL ? EDITURLDLG : EDITGROUPDLG,
                            reinterpret_cast<LPARAM>(Hot.current_item));
            HotView_FolderChanged();
            return;
        case IDM_DELETE_LEFT:
        case IDM_DELETE_RIGHT: {
            int grab = id == IDM_DELETE_LEFT ? IDC_GRAB_FOLDER : IDC_GRAB_CONTENTS;
            Grab(&Hot.del, "DeleteItemsDlg", DELETEITEMSDLG, grab, Hot.confirm_delete);
            // With confirmation off the dialog is not shown; it still gathers the items and does
            // the deletion when it is sent OK.
            if (!Hot.confirm_delete && Hot.del) SendMessageA(Hot.del, WM_COMMAND, IDOK, 0);
            return;
        }
        case IDM_MOVE_LEFT:
        case IDM_MOVE_RIGHT:
            Grab(&Hot.move, "MoveItemsDlg", MOVEITEMSDLG,
                 id == IDM_MOVE_LEFT ? IDC_GRAB_FOLDER : IDC_GRAB_CONTENTS, true);
            return;
        case IDM_COPY_LEFT:
        case IDM_COPY_RIGHT:
            Grab(&Hot.copy, "CopyItemsDlg", COPYITEMSDLG,
                 id == IDM_COPY_LEFT ? IDC_GRAB_FOLDER : IDC_GRAB_CONTENTS, true);
            return;
        case IDM_SAVE:
            HotFile_Save();
            return;
        case IDM_IMPORT:
            OpenModeless(&Hot.import, "ImportDlg", IMPORTDLG);
            return;
        case IDM_GOTO:
            // Only a result of 1 hides the window; another result leaves it as it was.
            if (DialogBoxParamA(Hot.instance, "GoToDlg", hwnd, GOTODLG,
                                reinterpret_cast<LPARAM>(Hot.current_item)) == 1)
                HideAfterGoto(hwnd);
            return;
        case IDM_EXIT:
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return;
        case IDM_CONFIRM_DELETE:
        case IDM_CONFIRM_MOVE:
        case IDM_CONFIRM_COPY: {
            // A reference, so the toggle below changes the option itself and one block serves all
            // three.
            bool& option = id == IDM_CONFIRM_DELETE ? Hot.confirm_delete
                           : id == IDM_CONFIRM_MOVE ? Hot.confirm_move
                                                    : Hot.confirm_copy;
            option = !option;
            CheckMenuItem(Hot.menu, id, MF_BYCOMMAND | (option ? MF_CHECKED : MF_UNCHECKED));
            return;
        }
        case IDM_LINES: {
            // The item's own text is the state: if it now offers to show lines, they are turned on
            // and the text changes to the opposite offer.
            char text[64] = "";
            GetMenuStringA(Hot.menu, IDM_LINES, text, sizeof text, MF_BYCOMMAND);
            bool show = lstrcmpA(text, HotStr(IDS_SHOW_LINES)) == 0;
            ModifyMenuA(Hot.menu, IDM_LINES, MF_BYCOMMAND | MF_STRING, IDM_LINES,
                        HotStr(show ? IDS_HIDE_LINES : IDS_SHOW_LINES));
            HotView_SetLines(show);
            return;
        }
        case IDM_CLOSE_DIALOGS:
        case IDM_KEEP_DIALOGS:
            // The two items are a pair: one of them is checked at a time.
            Hot.close_dialogs = id == IDM_CLOSE_DIALOGS;
            CheckMenuItem(Hot.menu, IDM_CLOSE_DIALOGS, Hot.close_dialogs ? MF_CHECKED : 0);
            CheckMenuItem(Hot.menu, IDM_KEEP_DIALOGS, Hot.close_dialogs ? 0 : MF_CHECKED);
            return;
        case IDM_SAVE_AUTO:
        case IDM_SAVE_MANUAL:
            Hot.save_on_exit = id == IDM_SAVE_AUTO;
            CheckMenuItem(Hot.menu, IDM_SAVE_AUTO, Hot.save_on_exit ? MF_CHECKED : 0);
            CheckMenuItem(Hot.menu, IDM_SAVE_MANUAL, Hot.save_on_exit ? 0 : MF_CHECKED);
            return;
    }
}

// For 800 by 500 both columns are 378 wide, the left one from 15 to 393 and the right one from 407
// to 785. The contents end at 445 and the status runs from 460 to 485, level with the bottom of
// the folder tree.
static void Layout(int width, int height) {
    int w = width / 2 - 22;
    MoveWindow(Hot.folder_tree, 15, 15, w, height - 30, TRUE);
    MoveWindow(Hot.contents, width - w - 15, 15, w, height - 70, TRUE);
    MoveWindow(Hot.status, width - w - 15, height - 40, w, 25, TRUE);
    UpdateWindow(Hot.status);
}

extern "C" LRESULT CALLBACK HOTWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            // A new window starts with no rows, so watches and row lists from an earlier one are
            // dropped.
            HotWatch_Clear();
            Hot.contents_rows.clear();
            Hot.folder_rows.clear();
            return 0;
        case WM_SIZE:
            if (hwnd == Hot.window && Hot.status) Layout(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_COMMAND:
            // Answered here because OnCommand returns nothing and the sender needs the count.
            if (hwnd == Hot.window && LOWORD(wParam) == HOTCMD_SELECTED_COUNT)
                return Tree(Hot.contents, STM_GETSELCOUNT);
            if (hwnd == Hot.window) OnCommand(hwnd, LOWORD(wParam), HIWORD(wParam), lParam);
            return 0;
        case WM_CLOSE:
            // Closing only hides: returning without DefWindowProcA keeps the window, its rows and
            // the unsaved changes alive.
            ShowWindow(hwnd, SW_HIDE);
            HotView_CloseDialogs();
            return 0;
        case WM_DESTROY:
            // The save belongs to the hotlist window itself. It runs before the watches and rows
            // are cleared, and the question has no owner because this window is already going
            // away.
            if (hwnd != Hot.window) return 0;
            HotView_CloseDialogs();
            if (Hot.save_on_exit) {
                HotFile_Save();
            } else if (Hot.modified &&
                       MessageBoxA(nullptr, HotStr(IDS_SAVE_QUESTION), HotStr(IDS_FORGOT),
                                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
                HotFile_Save();
            }
            HotWatch_Clear();
            Hot.contents_rows.clear();
            Hot.folder_rows.clear();
            return 0;
        case WM_NCDESTROY:
            if (hwnd == Hot.window) {
                Hot.window = nullptr;
                Hot.menu = nullptr;
                Hot.folder_tree = Hot.contents = Hot.status = nullptr;
                Hot.window_count = 0;
                // By now the child controls are destroyed, so nothing still draws with these
                // bitmaps.
                for (HBITMAP* b : {&Hot.expand, &Hot.contract, &Hot.url, &Hot.group}) {
                    if (*b) DeleteObject(*b);
                    *b = nullptr;
                }
            }
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
