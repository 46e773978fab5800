// The document window: background, painting, scrolling, the menu's state and the document's
// commands; and the making of whole browser windows.
#include "browser/shell/docwin.h"

#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "bookmark/bookmark.h"
#include "browser/core/buffer.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/find.h"
#include "browser/core/history.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/paint.h"
#include "browser/html/print.h"
#include "browser/html/scroll.h"
#include "browser/html/textout.h"
#include "browser/image/image.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/docwin_forms.h"
#include "browser/shell/docwin_mouse.h"
#include "browser/shell/errors.h"
#include "browser/shell/finddlg.h"
#include "browser/shell/frame.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/progress.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/toolbar.h"
#include "platform/gdi/gdi.h"

// Makes and drives the window that shows a page. GDOC_RegisterClass must succeed before
// GDOC_CreateWindow, which passes the WindowContext through CreateWindowExA to WM_CREATE, where it
// is stored in the window's extra bytes. From then on GDOC_WndProc looks the context up for each
// message and hands the work to the painting, scrolling, menu or command code. Those parts share
// the context's current Document, which may be null, and its h_pos and v_pos, the document point
// at the client area's top left. Saving and copying build a text buffer first and then free it
// themselves.
int Plan_close(WindowContext* window);

// Filled by GDOC_RegisterClass and read by GDOC_CreateWindow, so windows are created under exactly
// the name that was registered.
static char s_className[64];
static int s_screenWidth, s_screenHeight;
static HCURSOR s_arrowCursor, s_linkCursor;

int GDOC_RegisterClass() {
    snprintf(s_className, sizeof s_className, "%s_HTML", App.short_name ? App.short_name : "");
    s_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    s_screenHeight = GetSystemMetrics(SM_CYSCREEN);
    s_arrowCursor = LoadCursor(nullptr, IDC_ARROW);
    s_linkCursor = LoadCursorA(App.instance, MAKEINTRESOURCEA(IDC_LINK));
    WNDCLASSA wc = {};
    // With CS_OWNDC the window keeps one device context for its whole life, so the handle
    // GDOC_Draw leaves in w->hdc still belongs to this window after EndPaint.
    wc.style = CS_OWNDC | CS_DBLCLKS;
    wc.lpfnWndProc = GDOC_WndProc;
    // Room for one pointer at offset 0. WM_CREATE writes the WindowContext there; until then
    // Windows keeps these bytes zero.
    wc.cbWndExtra = sizeof(WindowContext*);
    wc.hInstance = App.instance;
    wc.hIcon = LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_DOCUMENT));
    wc.hCursor = s_arrowCursor;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = s_className;
    return RegisterClassA(&wc) ? 1 : 0;
}

int GDOC_CreateWindow(WindowContext* window) {
    // The frame must exist already: it is the parent, and its document area gives the position and
    // size. WM_CREATE runs inside CreateWindowExA, so window->doc_window is already set when this
    // returns 1.
    if (!window || !window->frame) return 0;
    RECT area;
    Frame_GetDocArea(window->frame, &area);
    // Kiosk mode leaves out the horizontal scroll bar and the maximized state.
    const DWORD style = Prefs.kiosk ? WS_CHILD | WS_VISIBLE | WS_VSCROLL
                                    : WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_VSCROLL | WS_HSCROLL;
    HWND doc = CreateWindowExA(0, s_className, "", style, area.left, area.top,
                               area.right - area.left, area.bottom - area.top, window->frame,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_DOCWINDOW)),
                               App.instance, window);
    if (!doc) {
        App_ReportError(window, IDS_CANNOT_CREATE_WINDOW, s_className, nullptr);
        return 0;
    }
    return 1;
}

static int GDOCCreateBrowserWindow(WindowContext* window) {
    // The order matters: the frame is made first because the document window is its child, and it
    // is shown once both exist, so a half-built window is not displayed.
    if (!window || !Frame_Create(window)) return 0;
    if (!GDOC_CreateWindow(window)) {
        // A frame without its document window would stay on the screen with nothing to show.
        if (window->frame) DestroyWindow(window->frame);
        // DestroyWindow on the frame takes its child windows with it, so these handles are cleared
        // lest later code use windows that no longer exist.
        window->frame = window->toolbar = window->status_bar = nullptr;
        return 0;
    }
    ShowWindow(window->frame, SW_SHOW);
    Dlg_FlushErrors(window);
    return 1;
}

static int LoadHomePage(WindowContext* window, const char* referrer) {
    char home[NAV_URL_MAX + 1], start[NAV_URL_MAX + 1];
    Prefs_GetHomePageURL(home);
    int result = Nav_LoadURL(window, home, 1, 0, 0, 0, nullptr, referrer);
    // A negative result means the load failed. The start page is then tried once, unless it is the
    // same address ignoring case, where a second try would just repeat the failure.
    if (result < 0) {
        Prefs_GetStartPageURL(start);
        if (lstrcmpiA(start, home) != 0)
            result = Nav_LoadURL(window, start, 1, 0, 0, 0, nullptr, referrer);
    }
    return result;
}

int GDOC_OpenURLInNewWindow(const char* url, const char* referrer, int reload, int reload_images,
                            char* post_data) {
    // The post data belongs to this function from the call on. Each path that does not pass it to
    // Nav_LoadURL must free it: no context, no window, or no URL to send it to.
    WindowContext* window = Win_NewContext(1);  // reports 20055 itself
    if (!window) {
        Mem_Free(post_data);
        return -1;
    }
    if (!GDOC_CreateBrowserWindow(window)) {
        Mem_Free(post_data);
        // No browser window exists yet, so the context is closed directly; once the window is
        // made, a failed load goes through Plan_close instead.
        App_CloseContext(window);
        return -1;
    }
    int result;
    if (url)
        result = Nav_LoadURL(window, url, 1, post_data ? 1 : 0, reload, reload_images, post_data,
                             referrer);
    else {
        Mem_Free(post_data);
        result = LoadHomePage(window, nullptr);
    }
    if (result < 0) Plan_close(window);
    return result;
}

int GDOC_LoadURL(WindowContext* window, const char* url, const char* referrer) {
    if (window) return Nav_LoadURL(window, url, 1, 0, 0, 0, nullptr, referrer);
    return GDOC_OpenURLInNewWindow(url, referrer, 0, 0, nullptr);
}

// Background and painting.

static LRESULT GDOC_OnEraseBackground(HWND doc, WindowContext* w, HDC dc) {
    const Document* d = w ? w->current : nullptr;
    RECT client;
    GetClientRect(doc, &client);
    COLORREF color;
    // The page's own colour comes first, unless the preferences ignore document attributes. Next
    // comes the system colour, painted by DefWindowProcA with the class brush, and last the colour
    // from the preferences. Returning 1 tells Windows that the background is done.
    if (!Prefs.ignore_document_attributes && d && (d->flags & DOCF_BGCOLOR)) {
        color = d->background_color;
    } else if (Prefs.use_system_colors) {
        return DefWindowProcA(doc, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    } else {
        color = Prefs_GetBackgroundColor();
    }
    GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(dc, &client, brush);
    return 1;
}

static void GDOC_Draw(WindowContext* w, HDC dc) {
    if (!w || !w->current) return;
    if (w->relayout_pending) {
        // Cleared before the layout runs, so a request made during Layout_Reformat stays set for
        // the next paint instead of being wiped out afterwards. The view is measured after this
        // step because the layout can change it.
        w->relayout_pending = 0;
        Layout_Reformat(w);
    }
    Rect32 view;
    Scroll_GetViewExtent(w, &view);
    w->hdc = dc;
    Paint_DrawElements(w, view.left, view.top, view.right, view.bottom, 0, 0);
}

static void GDOC_OnPaint(HWND doc, WindowContext* w) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even when there is no context or Document and nothing is drawn.
    // They validate the update region; without them Windows would keep sending WM_PAINT.
    HDC dc = BeginPaint(doc, &ps);
    GDOC_Draw(w, dc);
    EndPaint(doc, &ps);
}

// Scrolling.

static int32_t Clamp(int64_t value, int32_t limit) {
    // The upper limit is applied before zero, so a negative limit still gives 0: value 50 with
    // limit -1 becomes -1, then 0. The 64-bit argument lets callers add or multiply first without
    // overflow.
    if (value > limit) value = limit;
    if (value < 0) value = 0;
    return static_cast<int32_t>(value);
}

// Document pixels per step of the vertical bar. It is used as a divisor, so a scale of zero or
// less counts as 1.
static int32_t Unit(const Document* d) { return d->v_scale > 0 ? d->v_scale : 1; }

// One scroll-bar step on either axis; the horizontal codes have the vertical ones' values
// (SB_LINELEFT is SB_LINEUP, SB_LEFT is SB_TOP, ...). The vertical bar counts in scroll units.
static void ScrollAxis(HWND doc, bool vertical, int code, int position) {
    WindowContext* w = Win_GetRecord(doc);
    if (!w || !w->current) return;
    Document* d = w->current;
    App_CloseDroppedCombo();
    Scroll_FlushBars(w);  // the user scrolls on bars that show the whole layout
    RECT client;
    GetClientRect(doc, &client);
    const int32_t size = (vertical ? client.bottom : client.right) + 1;
    const int32_t line = size / 8, page = size - line;
    const int32_t unit = vertical ? Unit(d) : 1;
    const int32_t limit = vertical ? d->v_limit : d->h_limit;
    // A reference to the context's own field, so the assignment further down moves the window's
    // stored position.
    int32_t& pos = vertical ? w->v_pos : w->h_pos;
    const int64_t origin = pos;
    int64_t target;
    switch (code) {
        case SB_LINEUP:
            target = origin - line;
            break;
        case SB_LINEDOWN:
            target = origin + line;
            break;
        case SB_PAGEUP:
            target = origin - page;
            break;
        case SB_PAGEDOWN:
            target = origin + page;
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The thumb reports bar units, so they are turned back into pixels: position 100 with
            // v_scale 4 means pixel 400. The cast widens before multiplying. The horizontal bar
            // has unit 1.
            target = (int64_t)position * unit;
            break;
        case SB_TOP:
            target = 0;
            break;
        case SB_BOTTOM:
            target = limit;
            break;
        default:
            // Other codes, such as SB_ENDSCROLL when the mouse is released, move nothing.
            return;
    }
    const int32_t next = Clamp(target, limit);
    if (next == pos) return;
    const int32_t old = pos;
    // Stored before UpdateWindow, which sends WM_PAINT at once; the uncovered strip must be drawn
    // for the new position. The scroll distance is old minus next, so going from 100 to 160 shifts
    // the picture up by 60. With no rectangle given, ScrollWindow moves child windows along too,
    // which keeps form controls over their elements.
    pos = next;
    SetScrollPos(doc, vertical ? SB_VERT : SB_HORZ, next / unit, TRUE);
    if (vertical)
        ScrollWindow(doc, 0, old - next, nullptr, nullptr);
    else
        ScrollWindow(doc, old - next, 0, nullptr, nullptr);
    UpdateWindow(doc);
}

void GDOC_VScroll(HWND doc, int code, int position) { ScrollAxis(doc, true, code, position); }

void GDOC_HScroll(HWND doc, int code, int position) { ScrollAxis(doc, false, code, position); }

void GDOC_ScrollTo(HWND doc, int32_t x, int32_t y) {
    WindowContext* w = Win_GetRecord(doc);
    if (!w || !w->current) return;
    Document* d = w->current;
    Scroll_FlushBars(w);
    x = Clamp(x, d->h_limit);
    y = Clamp(y, d->v_limit);
    if (x == w->h_pos && y == w->v_pos) return;
    // Both axes move in one ScrollWindow call, so a diagonal move shifts the picture once. The
    // distances need the old positions, so the new ones are stored after this call but before
    // UpdateWindow repaints.
    ScrollWindow(doc, w->h_pos - x, w->v_pos - y, nullptr, nullptr);
    if (x != w->h_pos) SetScrollPos(doc, SB_HORZ, x, TRUE);
    if (y != w->v_pos) SetScrollPos(doc, SB_VERT, y / Unit(d), TRUE);
    w->h_pos = x;
    w->v_pos = y;
    UpdateWindow(doc);
}

void GDOC_ScrollElementIntoView(WindowContext* w, int32_t element) {
    if (!w || !w->current || !w->doc_window) return;
    Document* d = w->current;
    // A zero v_limit means there is nowhere to scroll vertically. The index is checked here, so
    // callers may pass -1 for no element.
    if (d->v_limit == 0 || !d->elements || element < 0 || element >= d->element_count) return;
    Scroll_FlushBars(w);
    const Element& e = d->elements[element];
    RECT client;
    GetClientRect(w->doc_window, &client);
    const int32_t top = e.top - w->v_pos, bottom = e.bottom - w->v_pos;
    // Compared in client coordinates, and vertically only; a box that is already whole in view
    // causes no movement.
    if (top >= client.top && bottom <= client.bottom) return;
    // A box starting above the view is aligned by its top, otherwise by its bottom. With v_pos 100
    // and a client height of 400, a box from 560 to 600 lies at 460 to 500, so step is 102 and
    // v_pos becomes 202. Its bottom is then at 398, leaving the 2-pixel margin.
    const int32_t step = top < client.top ? top - client.top - 2 : bottom - client.bottom + 2;
    const int32_t next = Clamp((int64_t)w->v_pos + step, d->v_limit);
    const int32_t old = w->v_pos;
    w->v_pos = next;
    SetScrollPos(w->doc_window, SB_VERT, next / Unit(d), TRUE);
    if (next != old) ScrollWindow(w->doc_window, 0, old - next, nullptr, nullptr);
    UpdateWindow(w->doc_window);
}

// The menu's state.

static bool HasSelection(const Document* d) {
    // A negative element index at either end means that nothing is selected.
    return d && d->sel_start_element >= 0 && d->sel_end_element >= 0;
}

static void Enable(HMENU menu, int id, bool on) {
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

static void GDOC_OnInitMenu(WindowContext* w, HMENU menu) {
    if (!w || !menu) return;
    // The bars receive the same menu first, so the states set below win for any item that both
    // touch.
    if (w->url_bar) SendMessageA(w->url_bar, TBM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    if (w->button_bar) SendMessageA(w->button_bar, TBM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // The higher the progress level, the fewer commands stay available: most document commands
    // need level 1 or less, Home and Reload allow 2, and Back and Forward are refused from 3 on.
    // Close, New Window and Exit are enabled at any level.
    const int level = Progress_GetLevel(w);
    const Document* d = w->current;
    HWND focus = GetFocus();
    const bool in_frame = focus && w->frame && (focus == w->frame || IsChild(w->frame, focus));

    // With the focus in an edit field the four editing commands follow that field's selection, its
    // undo state and the clipboard. Elsewhere they depend on the focus being inside this frame,
    // and Copy also on a selection in the page.
    if (App_FocusIsClass("EDIT")) {
        DWORD from = 0, to = 0;
        SendMessageA(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                     reinterpret_cast<LPARAM>(&to));
        const bool selected = from != to;
        Enable(menu, CMD_UNDO, level <= 1 && SendMessageA(focus, EM_CANUNDO, 0, 0) != 0);
        Enable(menu, CMD_CUT, level <= 1 && selected);
        Enable(menu, CMD_PASTE, level <= 1 && IsClipboardFormatAvailable(CF_TEXT));
        Enable(menu, CMD_COPY, level <= 1 && selected);
    } else {
        const bool edit_ok = in_frame && level < 3;
        Enable(menu, CMD_UNDO, edit_ok);
        Enable(menu, CMD_CUT, edit_ok);
        Enable(menu, CMD_PASTE, edit_ok);
        Enable(menu, CMD_COPY, (d && HasSelection(d) && level <= 1) || edit_ok);
    }
    Enable(menu, CMD_BACK, Nav_CanBack(w) && level < 3);
    Enable(menu, CMD_FORWARD, Nav_CanForward(w) && level < 3);
    Enable(menu, CMD_LOAD_IMAGES, d && d->images_pending && level < 2);
    for (int id : {CMD_SELECT_ALL, CMD_PRINT, CMD_FIND, CMD_SAVE_AS})
        Enable(menu, id, d && level <= 1);
    Enable(menu, CMD_FIND_AGAIN, d && level <= 1 && w->find_text[0]);
    Enable(menu, CMD_HOME, d && level <= 2);
    Enable(menu, CMD_ADD_CURRENT, d && level <= 2);
    Enable(menu, CMD_RELOAD, d && !(d->flags & DOCF_SOURCE) && level <= 2);
    Enable(menu, CMD_VIEW_SOURCE, d && d->source && level <= 1);
    for (int id : {CMD_CLOSE, CMD_NEW_WINDOW, CMD_EXIT}) Enable(menu, id, true);
    for (int id : {CMD_OPEN_URL, CMD_OPEN_LOCAL, CMD_HELP}) Enable(menu, id, level <= 1);
}

// Commands.

// Writes the bytes whole, in binary mode: the plain text already ends its lines with CR LF, and
// a source keeps its line ends and any NUL bytes as they were received.
static int SaveBytes(WindowContext* window, const char* path, const char* data, int32_t length) {
    FILE* file = fopen(path, "wb");
    if (!file) {
        Err_Report(window, IDS_UNABLE_TO_SAVE, path, nullptr);
        return 0;
    }
    // A length of zero or less writes nothing and still counts as success, leaving an empty file.
    const size_t wrote = length > 0 ? fwrite(data, 1, static_cast<size_t>(length), file) : 0;
    // Buffered bytes may not reach the disk until fclose, so its result counts as much as that of
    // fwrite; a full disk can show up here first.
    const bool closed = fclose(file) == 0;
    if (wrote != static_cast<size_t>(length > 0 ? length : 0) || !closed) {
        Err_Report(window, IDS_UNABLE_TO_SAVE, path, nullptr);
        return 0;
    }
    return 1;
}

static bool HasSource(const Document* d) {
    return d && d->source && d->source->data && d->source->length > 0;
}

int GDOC_SaveDocument(WindowContext* window, const char* path, int filter, int kind) {
    if (!window || !window->current || !path) return 0;
    const Document* d = window->current;
    // Both values matter, because filter 1 means the source only in the list offered for kind 3.
    // With kind 8, filter 1 is plain text, and so is any other filter of kind 3.
    if (filter == 1 && kind == 3) {
        if (!HasSource(d)) {
            Err_Report(window, IDS_NO_SOURCE, nullptr, nullptr);
            return 0;
        }
        return SaveBytes(window, path, d->source->data, d->source->length);
    }
    ByteBuffer* text = TextOut_Document(window);
    if (!text) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return 0;
    }
    const int written = SaveBytes(window, path, ByteBuf_Data(text), ByteBuf_Length(text));
    // The rendering belongs to this function and is freed whether or not the write succeeded.
    ByteBuf_Free(text);
    return written;
}

static void SaveAs(WindowContext* w) {
    // The same kind goes to the dialog and to GDOC_SaveDocument, so the filter number is read
    // against the list it was chosen from.
    const int kind = w->current && w->current->source ? 3 : 8;
    char path[MAX_PATH] = "";
    const int filter =
        Dlg_SaveAs(w->frame, nullptr, path, sizeof path, kind, App_LoadString(IDS_SAVE_AS));
    if (filter == SAVEAS_CANCELLED) return;
    GDOC_SaveDocument(w, path, filter, kind);
}

// The selection as CF_TEXT. The clipboard is opened for the document window: one opened for no
// window would leave it without owner, and setting its data would then fail.
static void CopySelection(WindowContext* w) {
    ByteBuffer* text = TextOut_Selection(w);
    bool copied = false;
    if (text) {
        const int32_t length = ByteBuf_Length(text);
        // CF_TEXT needs a terminating NUL, hence the extra byte, and the clipboard requires a
        // movable block. It is unlocked again before being handed over.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(length) + 1);
        if (char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
            memcpy(p, ByteBuf_Data(text), static_cast<size_t>(length));
            p[length] = 0;
            GlobalUnlock(block);
            if (OpenClipboard(w->doc_window)) {
                if (EmptyClipboard() && SetClipboardData(CF_TEXT, block)) copied = true;
                CloseClipboard();
            }
        }
        // After a successful SetClipboardData the system owns the block and it must not be freed
        // here. On any other path it is still ours.
        if (!copied && block) GlobalFree(block);
        ByteBuf_Free(text);
    }
    if (!copied) Err_Report(w, IDS_CANNOT_COPY, nullptr, nullptr);
}

static void SelectAll(WindowContext* w) {
    Document* d = w->current;
    if (!d || !d->elements || d->element_count <= 0) return;
    int32_t last = 0;
    // Follows the next links, because the last element of the page need not be the last in the
    // array. The step count ends the walk even if the links form a loop.
    for (int32_t i = 0, steps = 0; i >= 0 && i < d->element_count && steps <= d->element_count;
         i = d->elements[i].next, ++steps)
        last = i;
    const Element& e = d->elements[last];
    d->sel_start_element = 0;
    d->sel_start_offset = 0;
    d->sel_end_element = last;
    // Selection ends are boundaries between characters: the end is after the last one.
    d->sel_end_offset = (e.kind == 1 && e.text_length > 0) ? e.text_length : 0;
    d->selection_set = 1;  // the start is the anchor
    if (w->doc_window) InvalidateRect(w->doc_window, nullptr, TRUE);
}

static void FindAgain(WindowContext* w) {
    Document* d = w->current;
    if (!d) return;
    // The whole selection is kept so that a search that finds nothing leaves the user's selection
    // as it was, whatever Find_Next did to these fields meanwhile.
    const int32_t saved[5] = {d->sel_start_element, d->sel_start_offset, d->sel_end_element,
                              d->sel_end_offset, d->selection_set};
    if (Find_Next(w)) return;
    d->sel_start_element = saved[0];
    d->sel_start_offset = saved[1];
    d->sel_end_element = saved[2];
    d->sel_end_offset = saved[3];
    d->selection_set = static_cast<int16_t>(saved[4]);
}

static void LoadMissingImages(WindowContext* w) {
    NavImagesParams* p = static_cast<NavImagesParams*>(Mem_Alloc(sizeof(NavImagesParams)));
    if (!p) return;
    p->mode = 1;
    // Once the thread is created the parameter block is the task's; it is freed here only when
    // creation fails.
    if (!Thread_Create(Nav_LoadImagesTask, p, w)) Mem_Free(p);
}

static void ReportUnknownCommand(WindowContext* w, int id) {
    char prefix[64], text[512], number[16];
    snprintf(prefix, sizeof prefix, App_LoadString(IDS_ERROR_PREFIX), 0ul);
    snprintf(number, sizeof number, "%d", id);
    // Message 150 carries a "%d"; its one number is put in as text.
    char format[256];
    // Copied into a local buffer because the next step edits it. Changing "%d" to "%s" makes the
    // format fit the arguments, which are both strings.
    lstrcpynA(format, App_LoadString(IDS_NOT_IMPLEMENTED_FOR_TYPE), sizeof format);
    if (char* d = strstr(format, "%d")) d[1] = 's';
    snprintf(text, sizeof text, format, "GDOC_OnCommand", number);
    App_ReportError(w, ERR_TEXT, prefix, text);
}

LRESULT GDOC_OnCommand(HWND doc, int id, LPARAM) {
    WindowContext* w = Win_GetRecord(doc);
    if (!w) return 0;
    Document* d = w->current;
    HWND focus = GetFocus();
    const bool edit = App_FocusIsClass("EDIT");
    if (id > 8191) return 0;  // form control notifications
    // The popup menu's range is taken out before the switch, so those ids never reach the
    // unknown-command report.
    if (id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST) return GDOC_OnPopupCommand(doc, id);
    switch (id) {
        case CMD_SAVE_AS:
            SaveAs(w);
            return 0;
        case CMD_FIND:
            Dlg_ShowFind(w);
            return 0;
        case CMD_ADD_CURRENT:
            // A page without an address cannot be added. One without a title is listed under its
            // address.
            if (d && d->url && d->url[0])
                HOTADDCURRENT(focus, SW_SHOW, (d->title && d->title[0]) ? d->title : d->url,
                              d->url);
            return 0;
        case CMD_PRINT:
            if (d) Print_Document(w, Print_DocumentPages);
            return 0;
        case CMD_BACKGROUND_WALLPAPER:
            if (d && d->background) GDOC_SetWallpaper(d->background);
            return 0;
        case CMD_CUT:
            // Cut, Paste and Undo act only on a focused edit field; with the focus elsewhere they
            // do nothing, since the page itself cannot be edited.
            if (edit) SendMessageA(focus, WM_CUT, 0, 0);
            return 0;
        case CMD_PASTE:
            if (edit) SendMessageA(focus, WM_PASTE, 0, 0);
            return 0;
        case CMD_UNDO:
            if (edit) SendMessageA(focus, WM_UNDO, 0, 0);
            return 0;
        case CMD_COPY:
            if (edit)
                SendMessageA(focus, WM_COPY, 0, 0);
            else
                CopySelection(w);
            return 0;
        case CMD_SELECT_ALL:
            if (edit)
                SendMessageA(focus, EM_SETSEL, 0, -1);
            else
                SelectAll(w);
            return 0;
        case CMD_FIND_AGAIN:
            FindAgain(w);
            return 0;
        case CMD_VIEW_SOURCE:
            if (d) Nav_ViewSource(w);
            return 0;
        case CMD_BACK:
            Nav_Back(w);
            return 0;
        case CMD_FORWARD:
            Nav_Forward(w);
            return 0;
        case CMD_RELOAD:
            Nav_Reload(w);
            return 0;
        case CMD_HOME:
            LoadHomePage(w, w->present_request ? w->present_request->referrer : nullptr);
            return 0;
        case CMD_LOAD_IMAGES:
            LoadMissingImages(w);
            return 0;
        case CMD_VIEW_BACKGROUND:
            // The two ones after the zero ask for a reload of the page and of its images, in the
            // same argument places GDOC_OpenURLInNewWindow fills.
            if (d && d->background && d->background->url[0])
                Nav_LoadURL(w, d->background->url, 1, 0, 1, 1, nullptr, nullptr);
            return 0;
        default:
            ReportUnknownCommand(w, id);
            return 0;
    }
}

LRESULT CALLBACK GDOC_WndProc(HWND doc, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Can be null, since messages such as WM_NCCREATE arrive before WM_CREATE has stored the
    // context; the handlers called below must allow for that.
    WindowContext* w = Win_GetRecord(doc);
    switch (msg) {
        case WM_CREATE: {
            const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            w = static_cast<WindowContext*>(create->lpCreateParams);
            SetWindowLongPtrA(doc, 0, reinterpret_cast<LONG_PTR>(w));
            if (w) w->doc_window = doc;
            return 0;
        }
        case WM_SETFOCUS:
            // The document window does not keep the focus itself; the frame takes the keys.
            if (w && w->frame) SetFocus(w->frame);
            return 0;
        case WM_PAINT:
            GDOC_OnPaint(doc, w);
            return 0;
        case WM_ERASEBKGND:
            return GDOC_OnEraseBackground(doc, w, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORBTN:
            break;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORMSGBOX:
            return 0;
        case WM_COMMAND:
            // Ids above 8191 with a control handle in lParam are notifications from form controls.
            // All other commands, from menus or accelerators, go to GDOC_OnCommand.
            if (LOWORD(wParam) > 8191 && lParam)
                return GDOC_OnFormNotify(w, reinterpret_cast<HWND>(lParam), HIWORD(wParam));
            return GDOC_OnCommand(doc, LOWORD(wParam), lParam);
        case WM_VSCROLL:
            // The message carries 16 bits of thumb position, so long pages depend on the vertical
            // bar counting in units of v_scale rather than pixels.
            GDOC_VScroll(doc, LOWORD(wParam), (short)HIWORD(wParam));
            return 0;
        case WM_HSCROLL:
            GDOC_HScroll(doc, LOWORD(wParam), (short)HIWORD(wParam));
            return 0;
        case GDOC_VSCROLL:
            // This message carries no thumb position, so 0 is passed; it suits the line, page, top
            // and bottom codes.
            GDOC_VScroll(doc, static_cast<int>(wParam), 0);
            return 0;
        case GDOC_HSCROLL:
            GDOC_HScroll(doc, static_cast<int>(wParam), 0);
            return 0;
        case WM_INITMENU:
            GDOC_OnInitMenu(w, reinterpret_cast<HMENU>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            GDOC_OnLButtonDown(doc, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            GDOC_OnMouseMove(doc, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            GDOC_OnLButtonUp(doc, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam);
            return 0;
        case WM_RBUTTONUP:
            GDOC_OnRButtonUp(doc, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_TIMER:
            GDOC_OnTimer(doc, wParam);
            return 0;
        case WM_CANCELMODE:
            GDOC_OnCancelMode(doc);
            // Goes on to DefWindowProcA, which does the standard part of cancelling, such as
            // releasing the mouse capture.
            break;
        default:
            break;
    }
    return DefWindowProcA(doc, msg, wParam, lParam);
}

void GDOC_AddServices(ShellServices* services) {
    // The function is static, so this table entry is how code outside this file reaches it.
    services->GDOC_CreateBrowserWindow = GDOCCreateBrowserWindow;
}
