// Loading and saving the hotlist file from the DLL: the wait cursor and the messages.
#include <cstdio>

#include "bookmark/hotfile.h"
#include "bookmark/hotstate.h"
#include "bookmark/resource.h"

// Moves the hotlist between disk and the module state. Loading frees the old tree, makes a fresh
// root that is also the current folder, takes the path from the settings and reports a read error
// after the tree is in place; saving writes that same tree back to that path.
int HotFile_Load(const char* title, const char* text) {
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // A new load replaces the tree; the old one is freed, not leaked.
    if (Hot.root) HotTree_Delete(Hot.root, nullptr);
    Hot.root = HotItem_New(HOT_ROOT, HotStr_Dup(text), HotStr_Dup(title));
    Hot.current_folder = Hot.root;
    Hot.current_item = nullptr;
    HotFileSettings settings = HotFile_ReadSettings();
    Hot.path = settings.hotlist_path;
    Hot.path_unread = false;
    if (Hot.root) {
        HotFileLoad load = HotFile_LoadInto(Hot.root, settings);
        Hot.path_unread = load.hotlist_unread;
        if (load.opened && load.result != HOTFILE_OK)
            HotMsgReadError(Hot.window, load.result, load.line, load.read_path.c_str());
    }
    SetCursor(old);
    return 1;
}

void HotFile_Save() {
    if (!Hot.modified || !Hot.root) return;
    char text[600];
    // Modified stays set on this way out and after a failed write, so the changes still count as
    // unsaved.
    if (Hot.path_unread) {
        snprintf(text, sizeof text, "%s \"%s\"", HotStr(IDS_SAVE_KEPT), Hot.path.c_str());
        HotMsgText(Hot.window, text);
        return;
    }
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    bool ok = HotFile_SaveTo(Hot.path.c_str(), Hot.root, HotStr(IDS_PAGE_HEADING));
    SetCursor(old);
    if (!ok) {
        snprintf(text, sizeof text, "%s \"%s\"", HotStr(IDS_SAVE_FAILED), Hot.path.c_str());
        HotMsgText(Hot.window, text);
        return;
    }
    // Cleared only after a complete write; this also grays the Save item.
    HotView_SetModified(false);
}
