// Delete, Move and Copy: modeless dialogs that grab entries from the window's selection and
// keep the grabbed list valid through the watch list.
#include <algorithm>

#include "bookmark/hotstate.h"
#include "bookmark/hotwatch.h"
#include "bookmark/resource.h"
#include "platform/sfttree/sfttree.h"

namespace {
enum GrabKind { GRAB_DELETE, GRAB_MOVE, GRAB_COPY };

// The state of one dialog, which outlives the window and is reset when it opens and closes. The
// list and the rows of the tree control run in parallel, list[i] being row i, so a change to one
// must be made to the other. The handle is a pointer to the dialog's slot in Hot, through which
// the functions below find the window. For Delete the destination stays null.
struct Grab {
    GrabKind kind;
    HWND* handle;
    int tree_id;
    HotItem* source;
    HotItem* dest;
    std::vector<HotItem*> list;
};

Grab s_delete{GRAB_DELETE, &Hot.del, IDC_DELETE_TREE, nullptr, nullptr, {}};
Grab s_move{GRAB_MOVE, &Hot.move, IDC_MOVE_TREE, nullptr, nullptr, {}};
Grab s_copy{GRAB_COPY, &Hot.copy, IDC_COPY_TREE, nullptr, nullptr, {}};

// Removal and renaming are the two events that OnWatch acts on.
const unsigned kMask = HOT_REMOVED | HOT_CHANGED;

HWND TreeOf(const Grab& g) { return GetDlgItem(*g.handle, g.tree_id); }

void ShowName(const Grab& g, int id, const HotItem* folder) {
    SetDlgItemTextA(*g.handle, id, folder && folder->title ? folder->title : "");
}

void EndWatches(Grab& g) { HotWatch_RemoveWindow(*g.handle); }

// Empties the list and the control together but leaves the watches, so callers that also want
// those gone call EndWatches.
void ClearList(Grab& g) {
    g.list.clear();
    SendMessageA(TreeOf(g), STM_RESETCONTENT, 0, 0);
}

void Watch(Grab& g, HotItem* item) { HotWatch_Add(g.handle, item, kMask); }

void SetSource(Grab& g, HotItem* folder) {
    g.source = folder;
    if (folder) Watch(g, folder);
    ShowName(g, IDC_SOURCE, folder);
    // Move and Copy begin with the destination equal to the source, which CheckTransfer refuses;
    // the user has to go to another folder first, and FolderChanged then records it.
    if (g.kind != GRAB_DELETE) {
        g.dest = folder;
        ShowName(g, IDC_DESTINATION, folder);
    }
}

void AddToList(Grab& g, HotItem* item) {
    g.list.push_back(item);
    // The watch is what brings a later removal or renaming of this entry to OnWatch.
    Watch(g, item);
    HotTreeCtl_AddItem(TreeOf(g), item, 0);
}

void GrabContents(Grab& g) {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // All watches of the window go at once, so this must come before SetSource and AddToList set
    // the new ones.
    EndWatches(g);
    ClearList(g);
    SetSource(g, Hot.current_folder);
    int n = (int)HotSendWindow(HOTCMD_SELECTED_COUNT, 0, 0);
    if (n > 0 && Hot.contents) {
        std::vector<int> rows(n);
        // The count is taken anew from the control's answer, and each row is checked against the
        // window's rows before it is used as an index.
        n = (int)SendMessageA(Hot.contents, STM_GETSELROWS, n, reinterpret_cast<LPARAM>(&rows[0]));
        for (int i = 0; i < n; ++i)
            if (rows[i] >= 0 && rows[i] < (int)Hot.contents_rows.size())
                AddToList(g, Hot.contents_rows[rows[i]]);
    }
    SetCursor(old);
}

// Grabs the current folder itself as the single entry, with its parent as the source. Without a
// current folder the list is left empty.
void GrabFolder(Grab& g) {
    EndWatches(g);
    ClearList(g);
    HotItem* folder = Hot.current_folder;
    if (!folder) return;
    HWND dialog = *g.handle;
    // The root has no parent to be taken out of, so Move and Copy refuse it. For Delete, a yes
    // selects everything in it and grabs that, so the contents are listed and not the root itself.
    if (folder == Hot.root) {
        g.source = g.dest = nullptr;
        if (g.kind == GRAB_MOVE) return HotMsg(dialog, IDS_MOVE_TOP);
        if (g.kind == GRAB_COPY) return HotMsg(dialog, IDS_COPY_TOP);
        if (MessageBoxA(dialog, HotStr(IDS_DELETE_ROOT), HotStr(IDS_SORRY),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        HotSendWindow(HOTCMD_SELECT_ALL, 0, 0);
        Hot.current_item = nullptr;
        HotSendWindow(HOTCMD_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(""));
        GrabContents(g);
        return;
    }
    SetSource(g, HotTree_FindParent(Hot.root, folder));
    AddToList(g, folder);
}

// Keeps the list, the control and the two folder names in step with the tree, including the
// deletions that DeleteListed makes itself. One item can be both destination and listed entry, so
// a match in one role does not end the tests for the next.
void OnWatch(Grab& g, int event, HotItem* subject) {
    HWND dialog = *g.handle;
    auto at = std::find(g.list.begin(), g.list.end(), subject);
    if (event == HOT_REMOVED) {
        if (g.kind != GRAB_DELETE && subject == g.dest) {
            SetDlgItemTextA(dialog, IDC_DESTINATION, "");
            HotWatch_Remove(dialog, subject);
            g.dest = nullptr;
        }
        // The listed entries came out of this folder, so the list goes with it. The return is
        // needed because clearing the list has made the iterator invalid, and all watches have
        // ended already.
        if (subject == g.source) {
            EndWatches(g);
            ClearList(g);
            g.source = nullptr;
            SetDlgItemTextA(dialog, IDC_SOURCE, "");
            return;
        }
        if (at != g.list.end()) {
            // The row number is worked out from the iterator, so the row goes before the erase
            // that invalidates it.
            SendMessageA(TreeOf(g), STM_DELETESTRING, at - g.list.begin(), 0);
            g.list.erase(at);
            HotWatch_Remove(dialog, subject);
        }
    } else if (event == HOT_CHANGED) {
        if (subject == g.source) ShowName(g, IDC_SOURCE, subject);
        if (g.kind != GRAB_DELETE && subject == g.dest) ShowName(g, IDC_DESTINATION, subject);
        if (at != g.list.end())
            SendMessageA(TreeOf(g), STM_SETTEXT, at - g.list.begin(),
                         reinterpret_cast<LPARAM>(subject->title));
    }
}

void FocusGrab(HWND dialog) { SetFocus(GetDlgItem(dialog, IDC_GRAB_CONTENTS)); }

void DeleteListed(Grab& g) {
    HWND dialog = *g.handle;
    if (g.list.empty()) return HotMsg(dialog, IDS_NOTHING_TO_DELETE);
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Each deletion comes back as removed and takes the entry out of the list.
    while (!g.list.empty()) {
        // Taking the last entry first leaves the row numbers of the others unchanged.
        HotItem* e = g.list.back();
        HotItem* parent = HotTree_FindParent(Hot.root, e);
        if (parent) {
            HotTree_Delete(e, parent);
        } else {
            // An entry no longer found under the root cannot be deleted there, so it is dropped
            // from the control and the list by hand; otherwise the loop would meet it again
            // without end.
            SendMessageA(TreeOf(g), STM_DELETESTRING, g.list.size() - 1, 0);
            g.list.pop_back();
        }
    }
    g.source = nullptr;
    SetDlgItemTextA(dialog, IDC_SOURCE, "");
    FocusGrab(dialog);
    EndWatches(g);
    HotView_SetModified(true);
    HotView_UpdateMenus();
    SetCursor(old);
    // WM_DESTROY clears the handle slot and the state, so this has to follow everything that uses
    // them.
    if (Hot.close_dialogs) DestroyWindow(dialog);
}

// The checks of Move and Copy; false (after its message) at the first that fails.
bool CheckTransfer(Grab& g) {
    HWND dialog = *g.handle;
    bool move = g.kind == GRAB_MOVE;
    UINT failed = 0;
    // Only the first failure is reported, and the destination is known to be set before the later
    // tests use it. The last test looks for a destination below a listed entry: with A listed and
    // A/B as destination, a move would hang A beneath itself, out of the root's reach.
    if (g.list.empty())
        failed = move ? IDS_NOTHING_TO_MOVE : IDS_NOTHING_TO_COPY;
    else if (!g.dest)
        failed = IDS_NO_DESTINATION;
    else if (g.dest == g.source)
        failed = move ? IDS_MOVE_SAME : IDS_COPY_SAME;
    else if (std::find(g.list.begin(), g.list.end(), g.dest) != g.list.end())
        failed = move ? IDS_MOVE_INTO_SELF : IDS_COPY_INTO_SELF;
    else if (std::any_of(g.list.begin(), g.list.end(),
                         [&](HotItem* e) { return HotTree_IsBelow(g.dest, e); }))
        failed = move ? IDS_MOVE_INTO_SUB : IDS_COPY_INTO_SUB;
    if (failed) {
        HotMsg(dialog, failed);
        FocusGrab(dialog);
        return false;
    }
    // The question comes only after all checks have passed, and a no leaves the list as it was for
    // another try.
    bool confirm = move ? Hot.confirm_move : Hot.confirm_copy;
    if (confirm && MessageBoxA(dialog, HotStr(move ? IDS_MOVE_QUESTION : IDS_COPY_QUESTION),
                               HotStr(IDS_ARE_YOU_SURE), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        FocusGrab(dialog);
        return false;
    }
    return true;
}

// Takes the dialog as a parameter, since the slot in Hot is cleared once the window is destroyed.
void Finish(Grab& g, HWND dialog) {
    EndWatches(g);
    if (Hot.close_dialogs)
        DestroyWindow(dialog);
    else
        FocusGrab(dialog);
}

void MoveListed(Grab& g) {
    HWND dialog = *g.handle;
    if (!CheckTransfer(g)) return;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // With redrawing off, the contents list is painted once after the loop and not after each
    // entry.
    SendMessageA(Hot.contents, WM_SETREDRAW, FALSE, 0);
    // In list order, so the entries keep their order in the destination.
    std::vector<HotItem*> moved = g.list;
    // The loop runs over a copy because OnWatch can erase from the list while entries move. The
    // copy also names the entries to select below, after the list has been cleared.
    for (HotItem* e : moved) {
        HotItem* parent = HotTree_FindParent(Hot.root, e);
        // An entry that is no longer under the root is passed over.
        if (parent) HotTree_Move(e, parent, g.dest);
    }
    SendMessageA(Hot.contents, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Hot.contents, nullptr, TRUE);
    HotSendWindow(HOTCMD_SELECT_LIST, (int)moved.size(), reinterpret_cast<LPARAM>(moved.data()));
    ClearList(g);
    HotView_SetModified(true);
    HotView_UpdateMenus();
    SetCursor(old);
    Finish(g, dialog);
}

void CopyListed(Grab& g) {
    HWND dialog = *g.handle;
    if (!CheckTransfer(g)) return;
    // The copies are first gathered in a folder outside the tree. When memory runs out half-way,
    // the destination has not been touched, and deleting this folder removes the partial copies.
    HotItem* staging = HotItem_New(HOT_FOLDER, nullptr, nullptr);
    if (!staging) {
        HotMsg(dialog, IDS_NO_MEMORY);
        FocusGrab(dialog);
        return;
    }
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    int ok = 1;
    for (HotItem* e : g.list) {
        HotTree_CopyBranch(e, staging, &ok);
        if (!ok) break;
    }
    SendMessageA(Hot.contents, WM_SETREDRAW, FALSE, 0);
    std::vector<HotItem*> copies;
    if (ok)
        while (!HotItem_IsEmpty(staging)) {
            // Each move takes the first child out of the staging folder, so the loop ends when
            // that is empty.
            HotItem* c = staging->first;
            copies.push_back(c);
            HotTree_Move(c, staging, g.dest);
        }
    SendMessageA(Hot.contents, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(Hot.contents, nullptr, TRUE);
    // After success the folder is empty by now; after a failure it still holds the partial copies,
    // which go with it. It was never linked anywhere, hence the null parent.
    HotTree_Delete(staging, nullptr);
    ClearList(g);
    SetCursor(old);
    // The list has been cleared already, so after a failure the user has to grab the entries
    // again.
    if (!ok) {
        HotMsg(dialog, IDS_NO_MEMORY);
        FocusGrab(dialog);
        EndWatches(g);
        return;
    }
    HotSendWindow(HOTCMD_SELECT_LIST, (int)copies.size(), reinterpret_cast<LPARAM>(copies.data()));
    HotView_SetModified(true);
    HotView_UpdateMenus();
    Finish(g, dialog);
}

void FolderChanged(Grab& g) {
    HWND dialog = *g.handle;
    // When destination and source are the same folder, its watch belongs to the source, so it is
    // neither removed nor added twice. With source S, going to T adds a watch on T, and going back
    // to S drops it while the one on S stays.
    if (g.dest && g.dest != g.source) HotWatch_Remove(dialog, g.dest);
    g.dest = Hot.current_folder;
    if (g.dest && g.dest != g.source) Watch(g, g.dest);
    ShowName(g, IDC_DESTINATION, g.dest);
}

INT_PTR GrabProc(Grab& g, HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            *g.handle = dialog;
            g.source = g.dest = nullptr;
            g.list.clear();
            // TreeOf finds the control through the handle slot, so the slot has to be set before
            // this call.
            HotTreeCtl_Setup(TreeOf(g), Hot.url);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_GRAB_CONTENTS:
                    GrabContents(g);
                    break;
                case IDC_GRAB_FOLDER:
                    GrabFolder(g);
                    break;
                case HOTCMD_WATCH:
                    // Watch events arrive as a command too, with the event in the high word and
                    // the item in lParam.
                    OnWatch(g, HIWORD(wParam), reinterpret_cast<HotItem*>(lParam));
                    break;
                case HOTCMD_FOLDER_CHANGED:
                    // The delete dialog has no destination to follow.
                    if (g.kind != GRAB_DELETE) FolderChanged(g);
                    break;
                case IDOK:
                    if (g.kind == GRAB_DELETE)
                        DeleteListed(g);
                    else if (g.kind == GRAB_MOVE)
                        MoveListed(g);
                    else
                        CopyListed(g);
                    break;
                case IDCANCEL:
                    DestroyWindow(dialog);
                    break;
            }
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(dialog);
            return TRUE;
        case WM_DESTROY:
            // A dialog can be cancelled with entries still grabbed, so its watches end here, or
            // later events would be meant for a window that is gone.
            HotWatch_RemoveWindow(dialog);
            g.list.clear();
            g.source = g.dest = nullptr;
            if (*g.handle == dialog) *g.handle = nullptr;
            return TRUE;
    }
    return FALSE;
}
}  // namespace

// Each of these entry points ties the shared procedure to its own state, so the three dialogs can
// be open side by side, each with its own list, but just one of each kind.
extern "C" INT_PTR CALLBACK DELETEITEMSDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return GrabProc(s_delete, d, m, w, l);
}
extern "C" INT_PTR CALLBACK MOVEITEMSDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return GrabProc(s_move, d, m, w, l);
}
extern "C" INT_PTR CALLBACK COPYITEMSDLG(HWND d, UINT m, WPARAM w, LPARAM l) {
    return GrabProc(s_copy, d, m, w, l);
}
