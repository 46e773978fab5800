// The History and Hotlist tool windows. Their lists are not live views: they are filled on
// opening, on the stores' refresh calls and after Delete and Edit. Every line keeps its entry's
// URL, so Go To, Delete and Edit act on the entry the user picked even when the table was
// reordered or changed since the list was filled.
#include "browser/shell/histwin.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "browser/core/err.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/hotlist.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"
#include "browser/shell/toolwin.h"
#include "browser/shell/winlist.h"

namespace {

// One dialog procedure serves both windows, while s_window, s_selection and s_position keep each
// kind's handle, line and place. InitDialog attaches a ToolWindow record to the dialog and
// WM_NCDESTROY destroys it, so Record answers null before and after that span. Go To, Delete and
// Edit turn the selected line into its URL and that into a current table index through
// SelectedEntry. Delete, EditDone and Refresh then put the line to select in s_selection and call
// Fill, which rebuilds the list and keys together. Editing has two halves: Edit opens the dialog,
// and EditDone applies the answer when WM_DIALOG_RESULT arrives.
struct ToolWindow {
    int16_t kind;
    HWND list, del, edit, exportButton, go, url, close;
    std::vector<std::string> keys;  // each line's URL, in line order
    std::string editedKey;          // the entry Edit Hotlist Entry is changing
    // The Edit dialog writes its answer into title and urlBuffer. They live in the record, not on
    // Edit's stack, because that dialog is modeless and fills them after Edit has returned.
    char title[256];
    char urlBuffer[1025];
};

// All three arrays are indexed by kind, Hotlist 0 and History 1. A null window means that kind is
// closed.
HWND s_window[2];
int32_t s_selection[2];
POINT s_position[2];

const char* KindName(int kind) { return kind == HISTWIN_HISTORY ? "History" : "Hotlist"; }
const char* Section(int kind) {
    return kind == HISTWIN_HISTORY ? "History Window" : "Hotlist Window";
}

// Fetched anew for each use rather than kept in the record, since the Hotlist's table is whichever
// folder is current at that moment.
HashTable* Table(int kind) {
    return kind == HISTWIN_HISTORY ? GHist_Table() : Hotlist_CurrentFolder();
}

ToolWindow* Record(HWND dlg) {
    return reinterpret_cast<ToolWindow*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

// The index the table holds line `line` at, by the order the lists show.
int32_t TableIndex(int kind, int32_t count, int32_t line) {
    return kind == HISTWIN_HISTORY ? line : count - 1 - line;
}

// The selected line's entry as it is in the table now: its index, or -1 when nothing is
// selected or the entry has gone.
int32_t SelectedEntry(ToolWindow* r) {
    // The line number is used only to pick the URL from keys; the index comes from a search of the
    // table. It holds until the table next changes, so callers ask for it just before using it.
    LRESULT line = SendMessageA(r->list, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR || line < 0 || (size_t)line >= r->keys.size()) return -1;
    return Hash_Find(Table(r->kind), r->keys[(size_t)line].c_str(), nullptr, nullptr);
}

// Shows the URL of the selected line, or clears the field when there is no selection. It reads
// keys and not the table, so it works even for an entry that has since been removed.
void ShowSelectedUrl(ToolWindow* r) {
    LRESULT line = SendMessageA(r->list, LB_GETCURSEL, 0, 0);
    bool has = line != LB_ERR && line >= 0 && (size_t)line < r->keys.size();
    SetWindowTextA(r->url, has ? URL_ShortForDisplay(r->keys[(size_t)line].c_str()) : "");
}

// Go To and Delete need a selection, Edit needs one in the Hotlist, and Export needs just a list
// with lines in it.
void UpdateButtons(ToolWindow* r) {
    bool selected = SendMessageA(r->list, LB_GETCURSEL, 0, 0) != LB_ERR;
    EnableWindow(r->go, selected);
    EnableWindow(r->del, selected);
    EnableWindow(r->edit, selected && r->kind == HISTWIN_HOTLIST);
    EnableWindow(r->exportButton, SendMessageA(r->list, LB_GETCOUNT, 0, 0) > 0);
}

// Rebuilds the whole list from the table. The caller sets s_selection first, because
// LB_RESETCONTENT drops the list box's own selection and the line to select is taken from there.
void Fill(HWND dlg) {
    ToolWindow* r = Record(dlg);
    if (!r) return;
    // Sorting comes before any index is read, as TableIndex takes History's line number for the
    // table index.
    if (r->kind == HISTWIN_HISTORY) GHist_SortByTime();
    HashTable* table = Table(r->kind);
    SendMessageA(r->list, LB_RESETCONTENT, 0, 0);
    r->keys.clear();
    int32_t count = Hash_Count(table);
    HDC dc = GetDC(r->list);
    // Text is measured with the list's own font; a fresh DC has the system font selected and would
    // give other widths.
    HGDIOBJ old = dc ? SelectObject(dc, (HFONT)SendMessageA(r->list, WM_GETFONT, 0, 0)) : nullptr;
    int widest = 0;
    for (int32_t line = 0; line < count; ++line) {
        const char *key = nullptr, *value = nullptr;
        int32_t data = 0;
        // An entry that cannot be read is left out of both the list and keys, so the two stay in
        // step and later lines still find their own URL.
        if (Hash_GetByIndex(table, TableIndex(r->kind, count, line), &key, &value, &data) != 0)
            continue;
        // The title is shown when there is one. A Hotlist sub-folder has no value, so its key is
        // shown instead.
        const char* text = value ? value : (key ? key : "");
        r->keys.push_back(key ? key : "");
        SendMessageA(r->list, LB_ADDSTRING, 0, (LPARAM)text);
        SIZE size = {};
        if (dc && GetTextExtentPoint32A(dc, text, (int)strlen(text), &size) && size.cx > widest)
            widest = size.cx;
    }
    if (dc) {
        TEXTMETRICA tm = {};
        GetTextMetricsA(dc, &tm);
        // The list's font is taken out of the DC before the DC is released, as GDI expects the
        // original object back.
        SelectObject(dc, old);
        ReleaseDC(r->list, dc);
        // A list box does not work out its horizontal scroll range from its strings, so the widest
        // line is passed to it, with one average character as margin.
        SendMessageA(r->list, LB_SETHORIZONTALEXTENT, (WPARAM)(widest + tm.tmAveCharWidth), 0);
    }
    if (!r->keys.empty()) SendMessageA(r->list, LB_SETCURSEL, (WPARAM)s_selection[r->kind], 0);
    UpdateButtons(r);
    ShowSelectedUrl(r);
}

void Refresh(int kind) {
    HWND dlg = s_window[kind];
    ToolWindow* r = dlg ? Record(dlg) : nullptr;
    if (!r) return;
    LRESULT line = SendMessageA(r->list, LB_GETCURSEL, 0, 0);
    s_selection[kind] = line == LB_ERR ? 0 : (int32_t)line;
    Fill(dlg);
}

int ReadPosition(int kind, const char* key) {
    char text[33];
    GetPrivateProfileStringA(Section(kind), key, "", text, sizeof text, App.ini_path);
    // A missing or empty key gives -100, which Clamp turns into 0, so a first opening lands at the
    // left or top edge.
    return text[0] ? atoi(text) : -100;
}

// Moves a window back inside the screen along one axis. With full 1024 and size 300, at 900
// becomes 724, since 900 + 300 passes the edge; at -100 becomes 0.
int Clamp(int at, int size, int full) {
    if (at + size > full) return full - size;
    return at < 0 ? 0 : at;
}

void PlaceWindow(HWND dlg, int kind) {
    RECT rect;
    GetWindowRect(dlg, &rect);
    int x =
        Clamp(ReadPosition(kind, "x"), rect.right - rect.left, GetSystemMetrics(SM_CXFULLSCREEN));
    int y =
        Clamp(ReadPosition(kind, "y"), rect.bottom - rect.top, GetSystemMetrics(SM_CYFULLSCREEN));
    SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Stored here too, so WritePosition has a valid place even if the user does not move the
    // window.
    s_position[kind] = {x, y};
}

// Writes the remembered place instead of asking the window, which may be minimized when it closes.
void WritePosition(int kind) {
    char number[16];
    snprintf(number, sizeof number, "%d", (int)s_position[kind].x);
    WritePrivateProfileStringA(Section(kind), "x", number, App.ini_path);
    snprintf(number, sizeof number, "%d", (int)s_position[kind].y);
    WritePrivateProfileStringA(Section(kind), "y", number, App.ini_path);
}

// History has no Edit: Export moves to Edit's place and Close to Export's.
void ArrangeHistoryButtons(ToolWindow* r, HWND dlg) {
    auto place = [dlg](HWND control) {
        RECT rect;
        GetWindowRect(control, &rect);
        // GetWindowRect answers in screen coordinates, but SetWindowPos takes a child's place in
        // its parent's client area. The two points are the rectangle's corners.
        MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    // Both places are measured before any button moves; Close needs the spot Export is about to
    // leave.
    RECT edit = place(r->edit), exportAt = place(r->exportButton);
    ShowWindow(r->edit, SW_HIDE);
    SetWindowPos(r->close, nullptr, exportAt.left, exportAt.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowPos(r->exportButton, nullptr, edit.left, edit.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Finds the browser window that owns a frame. A null frame stops the loop at once and gives null,
// as does a window that is not a browser frame.
WindowContext* ContextOfFrame(HWND frame) {
    for (WindowContext* w = App.window_list; frame && w; w = w->next)
        if (w->frame == frame) return w;
    return nullptr;
}

void GoTo(HWND dlg, ToolWindow* r) {
    WindowContext* window = HistWin_FindBrowserWindow();
    if (!window) return;
    WinList_Activate(window->frame);
    if (r->kind == HISTWIN_HOTLIST) Hotlist_Save();
    // Looked up after the activation and the save, so that anything they do to the table cannot
    // leave a stale index.
    int32_t index = SelectedEntry(r);
    const char *key = nullptr, *value = nullptr;
    // A hotlist sub-folder (no value) has no URL to load.
    if (index >= 0 && Hash_GetByIndex(Table(r->kind), index, &key, &value, nullptr) == 0 && key &&
        value) {
        std::string url = key;  // the load may change the table
        Nav_LoadURL(window, url.c_str(), 1, 0, 0, 0, nullptr, nullptr);
    }
    (void)dlg;
}

// Removes the selected entry and keeps the selection and scroll position as near as possible.
// Nothing happens when there is no selection or the entry has already gone from the table.
void Delete(HWND dlg, ToolWindow* r) {
    LRESULT line = SendMessageA(r->list, LB_GETCURSEL, 0, 0);
    int32_t index = SelectedEntry(r);
    if (line == LB_ERR || index < 0) return;
    LRESULT top = SendMessageA(r->list, LB_GETTOPINDEX, 0, 0);
    LRESULT count = SendMessageA(r->list, LB_GETCOUNT, 0, 0);
    if (r->kind == HISTWIN_HISTORY)
        GHist_Delete(index);
    else
        Hotlist_DeleteItem(index);
    s_selection[r->kind] = (line == count - 1 && line > 0) ? (int32_t)line - 1 : (int32_t)line;
    Fill(dlg);
    // Filling resets the scroll position, so the old top line is restored afterwards.
    SendMessageA(r->list, LB_SETTOPINDEX, (WPARAM)top, 0);
}

void Edit(HWND dlg, ToolWindow* r) {
    int32_t index = SelectedEntry(r);
    const char *key = nullptr, *value = nullptr;
    // A sub-folder has no value and cannot be edited here.
    if (index < 0 || Hash_GetByIndex(Table(r->kind), index, &key, &value, nullptr) != 0 || !value)
        return;
    // The URL is copied because the answer comes later, when the index may have changed and the
    // key's memory may be gone. EditDone finds the entry again by this copy.
    r->editedKey = key ? key : "";
    HotWin_EditEntry(dlg, value ? value : "", key ? key : "", r->title, r->urlBuffer,
                     (int)sizeof r->title, (int)sizeof r->urlBuffer);
}

// Applies the Edit dialog's answer. Cancel changes nothing, and so does an empty URL, since the
// URL is the entry's key. An empty title is replaced by the URL, and the entry's data number is
// carried over.
void EditDone(HWND dlg, ToolWindow* r, WPARAM ok) {
    if (!ok) return;
    HashTable* table = Table(r->kind);
    const char* value = nullptr;
    int32_t data = 0;
    int32_t index = Hash_Find(table, r->editedKey.c_str(), &value, &data);
    if (index < 0 || !r->urlBuffer[0]) return;  // the entry went away meanwhile
    Hash_ReplaceAt(table, index, r->urlBuffer, r->title[0] ? r->title : r->urlBuffer, data);
    LRESULT line = SendMessageA(r->list, LB_GETCURSEL, 0, 0);
    s_selection[r->kind] = line == LB_ERR ? 0 : (int32_t)line;
    Hotlist_Save();
    Fill(dlg);
}

// Needs a browser window before it asks for a file name, because the exported page is loaded there
// once written.
void Export(HWND dlg, ToolWindow* r) {
    WindowContext* window = HistWin_FindBrowserWindow();
    if (!window) return;
    WinList_Activate(window->frame);
    char path[MAX_PATH] = "";
    const char* title =
        App_LoadString(r->kind == HISTWIN_HISTORY ? IDS_EXPORT_HISTORY : IDS_EXPORT_HOTLIST);
    if (Dlg_SaveAs(dlg, nullptr, path, sizeof path, SAVEAS_HTML, title) == SAVEAS_CANCELLED ||
        !path[0])
        return;
    // Both writers answer 0 when the file was written, -1 when it could not be created.
    int failed = r->kind == HISTWIN_HISTORY ? GHist_Save(path, 0) : Hotlist_WriteFile(path);
    if (!failed && IsWindow(window->frame)) Cmd_LoadLocalFile(window->frame, path);
}

INT_PTR InitDialog(HWND dlg, int kind) {
    s_window[kind] = dlg;
    void* block = Mem_Alloc(sizeof(ToolWindow));
    if (!block) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        // Closing is posted, so the dialog is destroyed after its creation has finished. No record
        // is attached then, and the WM_CLOSE branch skips WritePosition.
        PostMessageA(dlg, WM_CLOSE, 0, 0);
        return TRUE;
    }
    // The block is raw memory, and the string and vector members need their constructors run.
    // WM_NCDESTROY does the reverse: destructor first, then Mem_Free.
    ToolWindow* r = new (block) ToolWindow();
    r->kind = (int16_t)kind;
    r->list = GetDlgItem(dlg, IDC_TOOL_LIST);
    r->del = GetDlgItem(dlg, IDC_TOOL_DELETE);
    r->edit = GetDlgItem(dlg, IDC_TOOL_EDIT);
    r->exportButton = GetDlgItem(dlg, IDC_TOOL_EXPORT);
    r->go = GetDlgItem(dlg, IDC_TOOL_GOTO);
    r->url = GetDlgItem(dlg, IDC_TOOL_URL);
    r->close = GetDlgItem(dlg, IDCANCEL);
    // Must come before Fill, which gets the record from the dialog and returns at once without it.
    SetWindowLongPtrA(dlg, DWLP_USER, (LONG_PTR)r);
    Fill(dlg);
    SetWindowTextA(dlg, KindName(kind));
    s_selection[kind] = 0;
    if (kind == HISTWIN_HISTORY) ArrangeHistoryButtons(r, dlg);
    PlaceWindow(dlg, kind);
    ShowWindow(dlg, SW_SHOW);
    return TRUE;
}

HWND HotlistGetWindow() { return s_window[HISTWIN_HOTLIST]; }
HWND HistoryGetWindow() { return s_window[HISTWIN_HISTORY]; }

void HistWinEnableBoth(int enable) {
    for (HWND w : s_window)
        if (w) EnableWindow(w, enable ? TRUE : FALSE);
}

int HotlistIsOpen() { return s_window[HISTWIN_HOTLIST] ? 1 : 0; }
void HotlistRefresh() { Refresh(HISTWIN_HOTLIST); }
void HistoryRefreshIfOpen() {
    if (History_IsOpen()) History_Refresh();
}

}  // namespace

INT_PTR CALLBACK HistWin_DlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (INT_PTR result; Dlg_TrackActive(dlg, msg, wParam, &result)) return result;
    // Null for messages that arrive before WM_INITDIALOG, so each branch that uses the record
    // tests it.
    ToolWindow* r = Record(dlg);
    if (Dlg_ClickWhileDisabled(dlg, msg, lParam)) return TRUE;
    if (INT_PTR result; Dlg_IconicMessage(dlg, msg, &result)) return result;
    switch (msg) {
        case WM_INITDIALOG:
            return InitDialog(dlg, (int)lParam);
        case WM_ENTERIDLE:
            App_IdlePump();
            return FALSE;
        case WM_MOVE:
            // A minimized window reports a place far off the screen; storing it would lose the
            // real one.
            if (r && !IsIconic(dlg)) {
                RECT rect;
                GetWindowRect(dlg, &rect);
                s_position[r->kind] = {rect.left, rect.top};
            }
            return FALSE;
        case WM_DIALOG_RESULT:
            if (r) EditDone(dlg, r, wParam);
            return TRUE;
        case WM_COMMAND: {
            // Codes 0 to 2 cover button clicks, accelerators, and the list's selection change and
            // double click. Higher ones, such as the list's focus notices, are ignored.
            if (!r || HIWORD(wParam) > 2) return FALSE;
            switch (LOWORD(wParam)) {
                case IDC_TOOL_LIST:
                    ShowSelectedUrl(r);
                    if (HIWORD(wParam) == LBN_DBLCLK) GoTo(dlg, r);
                    return TRUE;
                case IDOK:
                case IDC_TOOL_GOTO:
                    GoTo(dlg, r);
                    return TRUE;
                case IDC_TOOL_DELETE:
                    Delete(dlg, r);
                    return TRUE;
                case IDC_TOOL_EDIT:
                    if (r->kind == HISTWIN_HOTLIST) Edit(dlg, r);
                    return TRUE;
                case IDC_TOOL_EXPORT:
                    Export(dlg, r);
                    return TRUE;
                case IDCANCEL:
                case IDC_TOOL_CLOSE:
                    PostMessageA(dlg, WM_CLOSE, 0, 0);
                    return TRUE;
            }
            return FALSE;
        }
        case WM_CLOSE:
            if (r) WritePosition(r->kind);
            DestroyWindow(dlg);
            return TRUE;
        case WM_NCDESTROY:
            // WM_NCDESTROY is the last message a window gets, so the handle is dropped here and a
            // later Refresh or HistWin_Show sees the window as closed.
            for (HWND& w : s_window)
                if (w == dlg) w = nullptr;
            if (r) {
                SetWindowLongPtrA(dlg, DWLP_USER, 0);
                r->~ToolWindow();
                Mem_Free(r);
            }
            return FALSE;
    }
    return FALSE;
}

void HistWin_Show(int kind) {
    // Any other value becomes the Hotlist, which keeps the index inside the two-element arrays.
    kind = kind == HISTWIN_HISTORY ? HISTWIN_HISTORY : HISTWIN_HOTLIST;
    if (HWND open = s_window[kind]; open && IsWindow(open)) {
        if (kind == HISTWIN_HISTORY)
            WinList_Activate(open);
        else
            Dlg_BringForward(open);
        return;
    }
    HINSTANCE instance = App.instance ? App.instance : GetModuleHandleA(nullptr);
    if (!CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_TOOL_WINDOW), App.hidden_window,
                            HistWin_DlgProc, (LPARAM)kind))
        App_ReportError(nullptr, IDS_CANNOT_CREATE_DIALOG, KindName(kind), nullptr);
}

int History_IsOpen() { return s_window[HISTWIN_HISTORY] ? 1 : 0; }
void History_Refresh() { Refresh(HISTWIN_HISTORY); }

WindowContext* HistWin_FindBrowserWindow() {
    if (App.last_active_frame && IsWindow(App.last_active_frame))
        if (WindowContext* w = ContextOfFrame(App.last_active_frame)) return w;
    // GW_HWNDNEXT walks down the Z order, so the first frame met is the uppermost one below the
    // Hotlist. Without a Hotlist window there is no starting point and the answer is null.
    HWND hotlist = Hotlist_GetWindow();
    for (HWND h = hotlist ? GetWindow(hotlist, GW_HWNDNEXT) : nullptr; h;
         h = GetWindow(h, GW_HWNDNEXT))
        if (WindowContext* w = ContextOfFrame(h)) return w;
    return nullptr;
}

void HistWin_AddServices(ShellServices* services) {
    services->HistWin_RefreshIfOpen = HistoryRefreshIfOpen;
    services->HotWin_IsOpen = HotlistIsOpen;
    services->HotWin_Refresh = HotlistRefresh;
}

// Until the tool windows register, neither is ever open.
SERVICE_PLAIN_DEFAULTS(ToolWinServices, TOOLWIN_SERVICES)

SERVICE_DEFINE_TABLE(ToolWinServices, TOOLWIN_SERVICES, ToolWin_SetServices)

void ToolWin_Register() {
    // Static, so the table stays valid after this function returns; the lambda fills it once, on
    // the first call.
    static const ToolWinServices services = [] {
        ToolWinServices s = {};
        s.Hotlist_GetWindow = HotlistGetWindow;
        s.History_GetWindow = HistoryGetWindow;
        s.HistWin_EnableBoth = HistWinEnableBoth;
        return s;
    }();
    ToolWin_SetServices(&services);
}
