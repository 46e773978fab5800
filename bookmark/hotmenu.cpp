// The hotlist menu's texts and states, following the selection and the modified flag.
#include <cstdio>

#include "bookmark/hotstate.h"
#include "bookmark/resource.h"
#include "platform/sfttree/sfttree.h"

// Builds the wording and the enabled state of the menu items from the module state and writes both
// straight into the live menu. HotView_UpdateMenus reads the current folder, the current item and
// the count of selected contents rows, then passes each text through SetText and each state
// through Enable. HotView_SetModified is the short path that touches the Save item alone.
static void SetText(int id, const char* kind, const char* name, UINT side) {
    char kind8[9];
    // At most 8 characters of the kind word fit, the ninth byte being the terminator; a longer
    // word is cut.
    snprintf(kind8, sizeof kind8, "%s", kind);
    char text[300];
    snprintf(text, sizeof text, "%s \"%s\" %s", kind8, name ? name : "", HotStr(side));
    MENUITEMINFOA mi = {};
    mi.cbSize = sizeof mi;
    mi.fMask = MIIM_STRING;
    mi.dwTypeData = text;
    SetMenuItemInfoA(Hot.menu, id, FALSE, &mi);
}

static void Enable(int id, bool on) {
    EnableMenuItem(Hot.menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

static const char* KindWord(const HotItem* item) {
    return HotStr(item->kind == HOT_URL ? IDS_KIND_URL : IDS_KIND_FOLDER);
}

void HotView_UpdateMenus() {
    if (!Hot.menu) return;
    const HotItem* folder = Hot.current_folder;
    // The folder items follow the current folder, not the tree control's selection.
    for (int id : {IDM_EDIT_LEFT, IDM_DELETE_LEFT, IDM_MOVE_LEFT, IDM_COPY_LEFT}) {
        if (folder)
            SetText(id, HotStr(IDS_KIND_FOLDER), folder->title, IDS_ON_LEFT);
        else
            SetText(id, "", HotStr(IDS_NO_SELECTION), IDS_ON_LEFT);
        if (id != IDM_MOVE_LEFT) Enable(id, folder != nullptr);
    }
    int selected = Hot.contents ? (int)SendMessageA(Hot.contents, STM_GETSELCOUNT, 0, 0) : 0;
    const HotItem* item = Hot.current_item;
    // The count comes from the control and the item from the module state, so both must agree
    // before the item's title and kind are read.
    bool one = selected == 1 && item;
    if (one)
        SetText(IDM_EDIT_RIGHT, KindWord(item), item->title, IDS_ON_RIGHT);
    else
        SetText(IDM_EDIT_RIGHT, "", HotStr(IDS_NO_SELECTION), IDS_ON_RIGHT);
    Enable(IDM_EDIT_RIGHT, one);
    for (int id : {IDM_DELETE_RIGHT, IDM_MOVE_RIGHT, IDM_COPY_RIGHT}) {
        if (one)
            SetText(id, KindWord(item), item->title, IDS_ON_RIGHT);
        else
            SetText(id, "", HotStr(selected > 1 ? IDS_SELECTED_ITEMS : IDS_NO_SELECTION),
                    IDS_ON_RIGHT);
        Enable(id, one);
    }
    Enable(IDM_GOTO, one && item->kind == HOT_URL);
    Enable(IDM_SAVE, Hot.modified);
}

// The flag is stored even with no menu; the next HotView_UpdateMenus shows it.
void HotView_SetModified(bool modified) {
    Hot.modified = modified;
    if (Hot.menu) Enable(IDM_SAVE, modified);
}
