// The button bar of the toolbar strip: its buttons, their layout and their enabled states.
#include <cstring>

#include "browser/core/document.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/progress.h"
#include "browser/shell/toolbar.h"

// Lays out the toolbar's buttons from a table and keeps their enabled states in step with the
// window's document and progress level. ButtonBar_InitMetrics picks the table and computes
// positions, so it has to run before ButtonBar_Create, which allocates one handle per row and
// creates the bar. The bar's WM_CREATE then makes the buttons, and ButtonBar_UpdateStates later
// walks table and handles by the same index. The handle block lives in the WindowContext and is
// freed by the bar's WM_DESTROY.
enum { BUTTON_SIZE = 24 };

// Each row holds the command, the pictures for up, pressed and disabled, the gap after the button
// in border widths, and the x position that ButtonBar_InitMetrics fills in. A gap of 12 separates
// groups; 1 keeps neighbours together.
static ToolbarButton s_kioskRows[] = {
    {CMD_BACK, {IDB_BACK, IDB_BACK_PRESSED, IDB_BACK_DISABLED}, 12, 0},
    {CMD_PRINT, {IDB_PRINT, IDB_PRINT_PRESSED, IDB_PRINT_DISABLED}, 1, 0},
};

static ToolbarButton s_normalRows[] = {
    {CMD_HOME, {IDB_HOME, IDB_HOME_PRESSED, IDB_HOME_DISABLED}, 1, 0},
    {CMD_OPEN_URL, {IDB_OPEN_URL, IDB_OPEN_URL_PRESSED, IDB_OPEN_URL_DISABLED}, 1, 0},
    {CMD_OPEN_LOCAL, {IDB_OPEN_LOCAL, IDB_OPEN_LOCAL_PRESSED, IDB_OPEN_LOCAL_DISABLED}, 12, 0},
    {CMD_RELOAD, {IDB_RELOAD, IDB_RELOAD_PRESSED, IDB_RELOAD_DISABLED}, 1, 0},
    {CMD_LOAD_IMAGES, {IDB_LOAD_IMAGES, IDB_LOAD_IMAGES_PRESSED, IDB_LOAD_IMAGES_DISABLED}, 12, 0},
    {CMD_FIND, {IDB_FIND, IDB_FIND_PRESSED, IDB_FIND_DISABLED}, 1, 0},
    {CMD_FIND_AGAIN, {IDB_FIND_AGAIN, IDB_FIND_AGAIN_PRESSED, IDB_FIND_AGAIN_DISABLED}, 12, 0},
    {CMD_PRINT, {IDB_PRINT, IDB_PRINT_PRESSED, IDB_PRINT_DISABLED}, 1, 0},
    {CMD_SAVE_AS, {IDB_SAVE_AS, IDB_SAVE_AS_PRESSED, IDB_SAVE_AS_DISABLED}, 12, 0},
    {CMD_HOTLIST, {IDB_HOTLIST, IDB_HOTLIST_PRESSED, IDB_HOTLIST_DISABLED}, 1, 0},
    {CMD_ADD_CURRENT, {IDB_ADD_CURRENT, IDB_ADD_CURRENT_PRESSED, IDB_ADD_CURRENT_DISABLED}, 12, 0},
    {CMD_HELP, {IDB_HELP, IDB_HELP_PRESSED, IDB_HELP_DISABLED}, 1, 0},
    {CMD_STOP, {IDB_STOP, IDB_STOP_PRESSED, IDB_STOP_DISABLED}, 0, 0},
};

// Row i belongs to window->buttons[i], so the table must not be switched while a bar exists: its
// block was sized for the old row count.
static ToolbarButton* s_rows = s_normalRows;
static int s_rowCount = sizeof s_normalRows / sizeof s_normalRows[0];

void ButtonBar_InitMetrics() {
    if (Prefs.kiosk) {
        s_rows = s_kioskRows;
        s_rowCount = sizeof s_kioskRows / sizeof s_kioskRows[0];
    } else {
        s_rows = s_normalRows;
        s_rowCount = sizeof s_normalRows / sizeof s_normalRows[0];
    }
    int b = TBar_Border();
    // With a border of 1 the normal row starts Home at 8, Open URL at 8 + 1 + 24 = 33, Open Local
    // at 58 and, after its gap of 12, Reload at 94.
    int x = 8 * b;
    for (int i = 0; i < s_rowCount; ++i) {
        s_rows[i].x = (int16_t)x;
        x += b * s_rows[i].spacing + BUTTON_SIZE;
    }
    // The last term would make up for an odd button size; with 24 it adds nothing, giving 32 for a
    // border of 1.
    App.button_bar_height = (int16_t)(8 * b + BUTTON_SIZE + (BUTTON_SIZE % 2));
}

const ToolbarButton* ButtonBar_Table(int* count) {
    if (count) *count = s_rowCount;
    return s_rows;
}

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

// The strip keeps its WindowContext in its first window long; null when the bar has no parent or
// the strip has no context yet.
static WindowContext* StripContext(HWND bar) {
    HWND strip = GetParent(bar);
    return strip ? reinterpret_cast<WindowContext*>(GetWindowLongPtrA(strip, 0)) : nullptr;
}

// Puts a third of the height left over by both bars above this one, less a pixel: a strip 80 high
// with bars of 32 and 30 leaves 18, so y is 18 / 3 - 1 = 5.
static int BarY(HWND strip) {
    RECT r;
    GetClientRect(strip, &r);
    return (r.bottom - App.button_bar_height - App.url_bar_height) / 3 - 1;
}

int ButtonBar_Create(HWND strip) {
    WindowContext* window = reinterpret_cast<WindowContext*>(GetWindowLongPtrA(strip, 0));
    char name[64];
    TBar_ClassName("%s_GWC", name, sizeof name);
    HWND* block = static_cast<HWND*>(Mem_Alloc(sizeof(HWND) * (uint32_t)s_rowCount));
    if (!block || !window) {
        Mem_Free(block);
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return 0;
    }
    // Must be set before CreateWindowA: the bar's WM_CREATE arrives during that call and fills the
    // block, and ButtonBar_WndProc passes everything to the default procedure while it is null.
    window->buttons = block;
    RECT r;
    GetClientRect(strip, &r);
    HWND bar = CreateWindowA(name, "", WS_CHILD | WS_VISIBLE, 0, BarY(strip), r.right,
                             App.button_bar_height, strip, (HMENU)(INT_PTR)ID_BUTTONBAR, Instance(),
                             (LPVOID)ButtonBar_WndProc);
    if (!bar) {
        if (window->buttons == block) {  // else the bar's WM_DESTROY has freed it
            window->buttons = nullptr;
            Mem_Free(block);
        }
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, name, nullptr);
        return 0;
    }
    return 1;
}

// Does nothing until the bar and its handle block exist. The progress level decides how much stays
// usable: at level 2 with a document loaded, Home, Reload and a possible Back still work, while
// Print, Find, Save As and Load Images are off.
void ButtonBar_UpdateStates(WindowContext* window) {
    if (!window || !window->buttons || !window->button_bar) return;
    int level = Progress_GetLevel(window);
    Document* doc = window->current;
    for (int i = 0; i < s_rowCount; ++i) {
        int on = 0;
        switch (s_rows[i].command) {
            case CMD_SAVE_AS:
            case CMD_PRINT:
            case CMD_FIND:
                on = doc && level <= 1;
                break;
            case CMD_FIND_AGAIN:
                // Needs an earlier search text to repeat.
                on = doc && level <= 1 && window->find_text[0];
                break;
            case CMD_BACK:
                on = Nav_CanBack(window) && level < 3;
                break;
            case CMD_HOME:
            case CMD_ADD_CURRENT:
                on = doc && level < 3;
                break;
            case CMD_LOAD_IMAGES:
                on = doc && level <= 1 && Doc_HasPendingImages(doc);
                break;
            case CMD_RELOAD:
                // A document flagged as source view cannot be reloaded.
                on = doc && level < 3 && !(doc->flags & DOCF_SOURCE);
                break;
            case CMD_STOP:
                // Depends only on work in progress, so a first load without a document can be
                // stopped too.
                on = window->progress != nullptr;
                break;
            default:
                // The remaining commands, such as Open URL, Hotlist and Help, need neither a
                // document nor an idle window.
                on = 1;
        }
        if (window->buttons[i]) Button_SetEnabled(window->buttons[i], on);
    }
}

LRESULT CALLBACK ButtonBar_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowContext* window = StripContext(hwnd);
    if (!window || !window->buttons) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            window->button_bar = hwnd;
            for (int i = 0; i < s_rowCount; ++i) {
                const ToolbarButton& row = s_rows[i];
                window->buttons[i] =
                    PushButton_Create(window, hwnd, row.x, row.command, row.bitmaps[0],
                                      row.bitmaps[1], row.bitmaps[2], BUTTON_SIZE, BUTTON_SIZE);
                // Makes CreateWindowA fail and destroys the bar, whose WM_DESTROY frees the block;
                // ButtonBar_Create then sees that window->buttons has changed and does not free it
                // again.
                if (!window->buttons[i]) return -1;
                if (row.command == CMD_STOP) window->stop_button = window->buttons[i];
            }
            return 0;
        case TBM_LAYOUT: {
            RECT r;
            GetClientRect(GetParent(hwnd), &r);
            MoveWindow(hwnd, 0, BarY(GetParent(hwnd)), r.right, App.button_bar_height, TRUE);
            return 0;
        }
        case TBM_SHOW:
            // States are brought up to date first, so the bar does not appear with old ones.
            ButtonBar_UpdateStates(window);
            ShowWindow(hwnd, SW_SHOW);
            return 0;
        case TBM_REFRESH:
            ButtonBar_UpdateStates(window);
            return 0;
        case TBM_GO:
        case TBM_RESET:
        case TBM_INITMENU:
            return 0;
        case WM_CTLCOLORBTN:
            SetBkColor((HDC)wParam, GetSysColor(COLOR_BTNFACE));
            // The caller only borrows this brush. The system brush stands in while the program's
            // own does not exist.
            return (LRESULT)(App.button_face_brush ? App.button_face_brush
                                                   : GetSysColorBrush(COLOR_BTNFACE));
        case WM_DESTROY:
            // stop_button is a second reference to one of these handles and must not outlive them;
            // one that belongs elsewhere is left alone.
            for (int i = 0; i < s_rowCount; ++i)
                if (window->buttons[i] && window->buttons[i] == window->stop_button)
                    window->stop_button = nullptr;
            Mem_Free(window->buttons);
            // From here ButtonBar_WndProc treats the bar as having no state, so later messages get
            // default handling.
            window->buttons = nullptr;
            // Cleared only if it still names this bar.
            if (window->button_bar == hwnd) window->button_bar = nullptr;
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
