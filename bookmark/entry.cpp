// The DLL's entry points: start-up and exit, HOTACTIVATE and HOTADDCURRENT.
#include "bookmark/bookmark.h"
#include "bookmark/hotstate.h"
#include "bookmark/hotwatch.h"
#include "bookmark/resource.h"
#include "platform/sfttree/sfttree.h"

// Holds the state shared by the whole DLL and carries its life from load to unload. DllMain fills
// in the instance and the watch sender; HOTACTIVATE then builds the window, loads the tree and
// fills the views in that order. HOTADDCURRENT goes through HOTACTIVATE first, so it can be called
// with no window open.
HotState Hot;

static void WatchSend(HWND watcher, WPARAM wParam, LPARAM lParam) {
    if (IsWindow(watcher)) SendMessageA(watcher, WM_COMMAND, wParam, lParam);
}

extern "C" int WINAPI WEP(int) {
    if (Hot.root) HotTree_Delete(Hot.root, nullptr);
    // All three are cleared together, so no pointer into the freed tree remains and a second call
    // does nothing.
    Hot.root = Hot.current_folder = Hot.current_item = nullptr;
    return 1;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        Hot.instance = instance;
        DisableThreadLibraryCalls(instance);
        HotWatch_SetSender(WatchSend);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        WEP(0);  // unloaded while the process goes on: free the tree
    }
    return TRUE;
}

extern "C" int WINAPI HOTACTIVATE(HWND owner, int show, LPSTR title, LPSTR text) {
    if (Hot.window_count > 0 && Hot.window && IsWindow(Hot.window)) {
        ShowWindow(Hot.window, SW_RESTORE);
        SetFocus(Hot.window);
        // An open window is only brought back, and title and text are ignored. Failed creation
        // also returns 0, so 0 means no new window was made.
        return 0;
    }
    ++Hot.window_count;
    if (!HotView_Register() || !HotView_Create(owner)) {
        // Nothing stays half made, so the next call tries again.
        if (Hot.window) DestroyWindow(Hot.window);
        Hot.window = nullptr;
        Hot.window_count = 0;
        return 0;
    }
    HotFile_Load(title ? title : HotStr(IDS_ROOT_TITLE), text);
    HotView_FillFolders();
    HotView_FillContents();
    // Cleared after loading and filling, so a list just read starts out unmodified.
    HotView_SetModified(false);
    HotView_UpdateMenus();
    for (HWND w : {Hot.folder_tree, Hot.contents, Hot.status, Hot.window}) {
        ShowWindow(w, show);
        UpdateWindow(w);
    }
    return 1;
}

extern "C" int WINAPI HOTADDCURRENT(HWND owner, int show, LPSTR title, LPSTR url) {
    HOTACTIVATE(owner, show, nullptr, nullptr);
    if (!Hot.window || !Hot.current_folder) return 1;  // nowhere to add to
    if (Hot.add_url) {
        SetDlgItemTextA(Hot.add_url, IDC_TITLE, title ? title : "");
        SetDlgItemTextA(Hot.add_url, IDC_VALUE, url ? url : "");
        SetFocus(Hot.add_url);
        return 1;
    }
    // The pair lives on this stack frame. WM_INITDIALOG runs inside the create call, so the dialog
    // must take what it needs then and not keep the pointer.
    HotUrlPair pair = {title, url};
    CreateDialogParamA(Hot.instance, "AddUrlDlg", Hot.window, ADDURLDLG,
                       reinterpret_cast<LPARAM>(&pair));
    return 1;
}
