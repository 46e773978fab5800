// Small helpers of the DLL's windows: strings, message boxes, dialog texts, tree set-up.
#include <cstdio>

#include "bookmark/hotfile.h"
#include "bookmark/hotstate.h"
#include "bookmark/resource.h"
#include "platform/sfttree/sfttree.h"

// Wraps the string table, message boxes and control messages for the other windows. HotStr hands
// out four 256-byte buffers in turn, so a result lasts until the fourth call after it: with calls
// 1 to 5, the fifth overwrites the first. The message helpers use it for texts and captions and
// run on that limit.
const char* HotStr(UINT id) {
    static char buffers[4][256];
    static int next;
    char* b = buffers[next++ & 3];
    if (!LoadStringA(Hot.instance, id, b, sizeof buffers[0])) b[0] = 0;
    return b;
}

void HotMsgText(HWND owner, const char* text, UINT caption, UINT icon) {
    MessageBoxA(owner, text, HotStr(caption ? caption : IDS_SORRY), MB_OK | icon);
}

void HotMsg(HWND owner, UINT id) { HotMsgText(owner, HotStr(id)); }

void HotMsgReadError(HWND owner, int result, int line, const char* path) {
    // Running out of memory is not tied to a place in the file, so no line or path is shown.
    if (result == HOTFILE_NO_MEMORY) {
        HotMsg(owner, IDS_NO_MEMORY);
        return;
    }
    char text[600];
    snprintf(text, sizeof text, "%s %d %s \"%s\"",
             HotStr(result == HOTFILE_TOO_DEEP ? IDS_TOO_DEEP : IDS_BAD_LINE), line,
             HotStr(IDS_IN_HOTLIST_FILE), path);
    HotMsgText(owner, text);
}

std::string HotDlgText(HWND dialog, int id, int max) {
    // One extra byte holds the terminator: a max of 131 needs 132. The resize then drops it and
    // the unused tail.
    std::string text(max + 1, '\0');
    int n = GetDlgItemTextA(dialog, id, &text[0], max + 1);
    text.resize(n > 0 ? n : 0);
    return text;
}

// Zero can also mean that there is no window.
LRESULT HotSendWindow(int command, int high, LPARAM lParam) {
    if (!Hot.window) return 0;
    return SendMessageA(Hot.window, WM_COMMAND, MAKEWPARAM(command, high), lParam);
}

// The leaf is the default picture; HotTreeCtl_AddItem replaces it on folder rows.
void HotTreeCtl_Setup(HWND tree, HBITMAP leaf) {
    HBITMAP pictures[3] = {Hot.expand, Hot.contract, leaf};
    SendMessageA(tree, STM_SETPICTURES, 0, reinterpret_cast<LPARAM>(pictures));
}

int HotTreeCtl_AddItem(HWND tree, const HotItem* item, int level) {
    int row = (int)SendMessageA(tree, STM_ADDSTRING, 0, reinterpret_cast<LPARAM>(item->title));
    if (level) SendMessageA(tree, STM_SETLEVEL, row, level);
    if (HotItem_IsFolder(item))
        SendMessageA(tree, STM_SETROWPICTURE, row, reinterpret_cast<LPARAM>(Hot.group));
    return row;
}
