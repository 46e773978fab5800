// The Preferences dialog: modeless, with every other window disabled while it is open. OK
// writes the settings to navora.ini; a link colour chosen with Set... takes effect at once.
#include "browser/shell/prefsdlg.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "browser/core/str.h"
#include "browser/html/font.h"
#include "browser/net/dcache.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/toolbar.h"
#include "platform/syscalls/syscalls.h"

namespace {

// Keeps one modeless dialog whose controls are loaded from Prefs at WM_INITDIALOG and copied back
// only when OK runs Apply; Cancel drops whatever was typed. Link colours and the cache flush
// bypass that path and act at once. Apply checks the cache size before it touches any setting,
// then takes over proxies, cache, sizes and fonts, saves, and posts WM_CLOSE. The handle here is
// set by InitDialog and cleared at WM_NCDESTROY, so a second open request finds the existing
// window.
HWND s_dialog;
// Apply compares the field with this copy, so a home page the user did not touch leaves
// Prefs.home_page as it was. Holds 1024 characters and the terminator.
char s_homeShown[1025];  // the home page as shown at opening

// The position is the stored value: "Medium" is saved as 2. Reordering the names would change the
// meaning of settings already saved, and a new name also needs the count 5 in InitDialog raised.
const char* const kSizes[] = {"Very Small", "Small", "Medium", "Large", "Very Large"};
// Stored by position as well, from 0 for "Never" to 2 for "Always".
const char* const kVerify[] = {"Never", "Once per Session", "Always"};

// A stored value outside the list selects the first entry: 7 of 5 names shows entry 0, and OK then
// saves 0. Selection reads the position back, so the combo box must keep the order in which the
// names are added.
void FillChoices(HWND combo, const char* const* names, int count, int selected) {
    for (int i = 0; i < count; ++i) SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)names[i]);
    SendMessageA(combo, CB_SETCURSEL, (WPARAM)(selected >= 0 && selected < count ? selected : 0),
                 0);
}

// Every TrueType family, by its full name, into the combo box in lParam.
int CALLBACK Prefs_FontEnumProc(const LOGFONTA* font, const TEXTMETRICA*, DWORD type,
                                LPARAM lParam) {
    // Returning 1 goes on to the next font; 0 would end the enumeration. The type is tested before
    // the cast below, because only TrueType fonts are sure to come with the full name.
    if (!(type & TRUETYPE_FONTTYPE)) return 1;
    const char* name =
        reinterpret_cast<const char*>(reinterpret_cast<const ENUMLOGFONTA*>(font)->elfFullName);
    HWND combo = reinterpret_cast<HWND>(lParam);
    // The exact search (from the top, -1) keeps a name that is reported twice from being listed
    // twice.
    if (SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name) == CB_ERR)
        SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)name);
    return 1;
}

void FillFonts(HWND dlg, int id, const char* face) {
    HWND combo = GetDlgItem(dlg, id);
    HDC dc = GetDC(dlg);
    // A null family name asks for one font of each family rather than the styles of a single one.
    EnumFontFamiliesA(dc, nullptr, reinterpret_cast<FONTENUMPROCA>(Prefs_FontEnumProc),
                      (LPARAM)combo);
    ReleaseDC(dlg, dc);
    // A face the system reaches only through a substitute is not listed; it is kept, so that
    // OK does not change it behind the user's back.
    LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)face);
    // An empty face is not added; the first entry is then selected instead.
    if (at == CB_ERR && face[0]) at = SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)face);
    SendMessageA(combo, CB_SETCURSEL, at == CB_ERR || at == CB_ERRSPACE ? 0 : (WPARAM)at, 0);
}

void ShowCacheUsed(HWND dlg) {
    // Rounds down: 1535 bytes show as 1.
    SetDlgItemInt(dlg, IDC_PREFS_CACHE_USED, DCache_BytesUsed() / 1024, FALSE);
}

// "http://host:port/" -> host and port (80 when there is none or it is 0).
void SplitProxy(const char* proxy, char* host, size_t host_size, int* port) {
    host[0] = 0;
    *port = 0;
    // Text without any slash, the empty string included, counts as no proxy: host stays empty and
    // port 0, which InitDialog shows as two blank fields.
    if (!strchr(proxy, '/')) return;
    const char* p = strstr(proxy, "//");
    p = p ? p + 2 : proxy;
    size_t n = strcspn(p, ":/");
    // lstrcpynA counts the terminator, hence n + 1: "gw" needs 3. A longer host is cut to
    // host_size - 1 characters.
    lstrcpynA(host, p, (int)(n + 1 < host_size ? n + 1 : host_size));
    *port = p[n] == ':' ? atoi(p + n + 1) : 0;
    if (*port <= 0) *port = 80;
}

void InitDialog(HWND dlg) {
    s_dialog = dlg;
    CheckDlgButton(dlg, IDC_PREFS_IMAGES,
                   Prefs.display_inline_images ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_PREFS_UNDERLINE, Prefs.anchor_underline ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_PREFS_TOOLBAR, Prefs.show_toolbar ? BST_CHECKED : BST_UNCHECKED);
    // Only the per-protocol proxies are written to the ini file; HTTP's is the one shown.
    char host[256];
    int port;
    SplitProxy(Prefs.http_proxy_server[0] ? Prefs.http_proxy_server : Prefs.proxy_server, host,
               sizeof host, &port);
    SetDlgItemTextA(dlg, IDC_PREFS_PROXY_HOST, host);
    if (host[0] || port) SetDlgItemInt(dlg, IDC_PREFS_PROXY_PORT, (UINT)port, FALSE);
    Prefs_GetHomePageURL(s_homeShown);
    SetDlgItemTextA(dlg, IDC_PREFS_HOME_PAGE, s_homeShown);
    // The limits match the buffers that Apply reads into, less the terminator, so typed text is
    // not cut there. EM_LIMITTEXT restricts what the user enters, not text set by the program.
    SendDlgItemMessageA(dlg, IDC_PREFS_HOME_PAGE, EM_LIMITTEXT, 1024, 0);
    SendDlgItemMessageA(dlg, IDC_PREFS_PROXY_HOST, EM_LIMITTEXT, 255, 0);
    SendDlgItemMessageA(dlg, IDC_PREFS_PROXY_PORT, EM_LIMITTEXT, 8, 0);
    SendDlgItemMessageA(dlg, IDC_PREFS_NO_PROXY, EM_LIMITTEXT, 1024, 0);
    SendDlgItemMessageA(dlg, IDC_PREFS_NEWS_SERVER, EM_LIMITTEXT, sizeof Prefs.nntp_server - 1, 0);
    SendDlgItemMessageA(dlg, IDC_PREFS_CACHE_DIR, EM_LIMITTEXT,
                        sizeof Prefs.disk_cache_directory - 1, 0);
    SetDlgItemTextA(dlg, IDC_PREFS_NO_PROXY, Prefs.no_proxy);
    SetDlgItemTextA(dlg, IDC_PREFS_NEWS_SERVER, Prefs.nntp_server);
    FillChoices(GetDlgItem(dlg, IDC_PREFS_DISPLAY_SIZE), kSizes, 5, Prefs.display_text_size);
    FillChoices(GetDlgItem(dlg, IDC_PREFS_PRINT_SIZE), kSizes, 5, Prefs.print_text_size);
    FillFonts(dlg, IDC_PREFS_FONT_MAIN, Prefs.font_main);
    FillFonts(dlg, IDC_PREFS_FONT_HEADER, Prefs.font_header);
    FillFonts(dlg, IDC_PREFS_FONT_MONOSPACE, Prefs.font_monospace);
    SetDlgItemTextA(dlg, IDC_PREFS_CACHE_DIR, Prefs.disk_cache_directory);
    SetDlgItemInt(dlg, IDC_PREFS_CACHE_SIZE, (UINT)Prefs.disk_cache_size_kb, FALSE);
    ShowCacheUsed(dlg);
    FillChoices(GetDlgItem(dlg, IDC_PREFS_VERIFY), kVerify, 3, Prefs.disk_cache_verify_policy);
    CheckDlgButton(dlg, IDC_PREFS_CACHE_CLEAR_ON_EXIT,
                   Prefs.disk_cache_clear_on_exit ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dlg, IDC_PREFS_CACHE_ENABLE,
                   Prefs.enable_disk_cache ? BST_CHECKED : BST_UNCHECKED);
}

void DrawColour(const DRAWITEMSTRUCT* item) {
    COLORREF colour =
        item->CtlID == IDC_PREFS_LINK_COLOR ? Prefs.anchor_color : Prefs.anchor_color_visited;
    RECT r = item->rcItem;
    FillRect(item->hDC, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    FrameRect(item->hDC, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // Two pixels in on each side, which leaves a white ring between the black frame and the
    // colour.
    InflateRect(&r, -2, -2);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(item->hDC, &r, brush);
    // Only the created brush is deleted; the stock brushes above belong to the system.
    DeleteObject(brush);
}

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

// Whole kilobytes only: an empty, signed or lettered field is refused.
bool ReadSizeLimit(HWND dlg, int32_t* kb) {
    char text[32];
    GetDlgItemTextA(dlg, IDC_PREFS_CACHE_SIZE, text, sizeof text);
    // strtoul by itself would skip blanks, accept a sign and stop quietly at a letter, so the
    // digits are checked first.
    if (!text[0] || strspn(text, "0123456789") != strlen(text)) return false;
    // strtoul sets errno on overflow but does not reset it on success; an old error would refuse a
    // good number.
    errno = 0;
    unsigned long value = strtoul(text, nullptr, 10);
    // The limit is 2097151 KB, the largest size whose byte count still fits a signed 32-bit
    // integer.
    if (errno || value > 0x7FFFFFFFul / 1024) return false;
    *kb = (int32_t)value;
    return true;
}

// The cache directory field against the setting: asks, creates, and stores it only when it
// exists afterwards; otherwise the old directory goes back into the field.
void TakeCacheDirectory(HWND dlg) {
    char dir[sizeof Prefs.disk_cache_directory];
    GetDlgItemTextA(dlg, IDC_PREFS_CACHE_DIR, dir, sizeof dir);
    if (strcmp(dir, Prefs.disk_cache_directory) == 0) return;
    const char* caption = App_LoadString(IDS_PREFS_CACHE_DIR_CAPTION);
    if (Sys.MessageBoxA(dlg, App_LoadString(IDS_PREFS_NEW_CACHE_DIR), caption,
                        MB_ICONQUESTION | MB_OKCANCEL) != IDOK) {
        SetDlgItemTextA(dlg, IDC_PREFS_CACHE_DIR, Prefs.disk_cache_directory);
        return;
    }
    // CreateDirectoryA makes just the last level of the path; a missing parent gives
    // ERROR_PATH_NOT_FOUND, which selects the "one level" message below.
    if (!CreateDirectoryA(dir, nullptr)) {
        // The error is read before GetFileAttributesA is called, since that call can overwrite it.
        DWORD error = GetLastError(), attributes = GetFileAttributesA(dir);
        // An existing directory is what was asked for.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            int text = error == ERROR_PATH_NOT_FOUND ? IDS_PREFS_CACHE_DIR_ONE_LEVEL
                                                     : IDS_PREFS_CACHE_DIR_EXISTS;
            Sys.MessageBoxA(dlg, App_LoadString(text), caption,
                            MB_ICONEXCLAMATION | MB_RETRYCANCEL);
            // Only the directory is given up here; Apply carries on with the other settings.
            SetDlgItemTextA(dlg, IDC_PREFS_CACHE_DIR, Prefs.disk_cache_directory);
            return;
        }
    }
    App_AddBackslash(dir, sizeof dir);
    DCache_SetDirectory(dir);
}

// A proxy that was seeded from the HTTP one follows it, cleared included.
void SetProxies(const char* proxy) {
    char old[sizeof Prefs.http_proxy_server];
    lstrcpynA(old, Prefs.http_proxy_server[0] ? Prefs.http_proxy_server : Prefs.proxy_server,
              sizeof old);
    for (char* seeded : {Prefs.gopher_proxy_server, Prefs.ftp_proxy_server})
        if (strcmp(seeded, old) == 0) lstrcpynA(seeded, proxy, sizeof Prefs.ftp_proxy_server);
    lstrcpynA(Prefs.http_proxy_server, proxy, sizeof Prefs.http_proxy_server);
    lstrcpynA(Prefs.proxy_server, proxy, sizeof Prefs.proxy_server);
}

// Leaves `out` unchanged when nothing is selected or the name is too long for the local buffer, so
// the current font setting survives.
void SelectedText(HWND dlg, int id, char* out, size_t size) {
    HWND combo = GetDlgItem(dlg, id);
    LRESULT at = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    char text[256] = "";
    // CB_GETLBTEXT takes no buffer size, so the length is asked for first; up to 255 characters
    // fit.
    if (at != CB_ERR && SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)at, 0) < (LRESULT)sizeof text)
        SendMessageA(combo, CB_GETLBTEXT, (WPARAM)at, (LPARAM)text);
    if (text[0]) lstrcpynA(out, text, (int)size);
}

// No selection reads as 0, the same entry that FillChoices falls back to.
int Selection(HWND dlg, int id) {
    LRESULT at = SendDlgItemMessageA(dlg, id, CB_GETCURSEL, 0, 0);
    return at == CB_ERR ? 0 : (int)at;
}

void Apply(HWND dlg) {
    int32_t size_kb;
    // Runs before any assignment: a refused size leaves all settings as they were and the dialog
    // open, with the field selected for retyping.
    if (!ReadSizeLimit(dlg, &size_kb)) {
        Sys.MessageBoxA(dlg, App_LoadString(IDS_PREFS_SIZE_NOT_NUMBER),
                        App.product_name ? App.product_name : "", MB_ICONEXCLAMATION | MB_OK);
        HWND field = GetDlgItem(dlg, IDC_PREFS_CACHE_SIZE);
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
        return;
    }
    int16_t toolbar = Checked(dlg, IDC_PREFS_TOOLBAR);
    // Compared before the setting is overwritten, since the toolbars are laid out again only when
    // this choice changed.
    bool relayout = toolbar != Prefs.show_toolbar;
    Prefs.show_toolbar = toolbar;
    Prefs.display_inline_images = Checked(dlg, IDC_PREFS_IMAGES);
    Prefs.anchor_underline = Checked(dlg, IDC_PREFS_UNDERLINE);

    char host[256], proxy[sizeof Prefs.proxy_server] = "";
    GetDlgItemTextA(dlg, IDC_PREFS_PROXY_HOST, host, sizeof host);
    if (host[0]) {
        BOOL number = FALSE;
        // Read as signed, so "-5" arrives as a negative number and becomes 80, as do 0 and an
        // empty field.
        int port = (int)GetDlgItemInt(dlg, IDC_PREFS_PROXY_PORT, &number, TRUE);
        snprintf(proxy, sizeof proxy, "http://%s:%d/", host, number && port > 0 ? port : 80);
    }
    // With an empty host `proxy` is still "", which clears the HTTP proxy and those that followed
    // it.
    SetProxies(proxy);

    char home[sizeof Prefs.home_page];
    GetDlgItemTextA(dlg, IDC_PREFS_HOME_PAGE, home, sizeof home);
    if (strcmp(home, s_homeShown) != 0) lstrcpynA(Prefs.home_page, home, sizeof Prefs.home_page);
    GetDlgItemTextA(dlg, IDC_PREFS_NO_PROXY, Prefs.no_proxy, sizeof Prefs.no_proxy);
    GetDlgItemTextA(dlg, IDC_PREFS_NEWS_SERVER, Prefs.nntp_server, sizeof Prefs.nntp_server);

    TakeCacheDirectory(dlg);
    Prefs.disk_cache_verify_policy = (int16_t)Selection(dlg, IDC_PREFS_VERIFY);
    Prefs.disk_cache_clear_on_exit = Checked(dlg, IDC_PREFS_CACHE_CLEAR_ON_EXIT);
    Prefs.disk_cache_size_kb = size_kb;
    // The old state is kept because both branches below depend on the change: off to on starts the
    // cache, on to off empties it.
    int16_t was_on = Prefs.enable_disk_cache;
    int16_t on = Checked(dlg, IDC_PREFS_CACHE_ENABLE);
    Prefs.enable_disk_cache = on;
    if (!was_on && on) DCache_Init();
    // A size of 0 counts as off even with the box ticked: the cache is emptied and the setting
    // ends as 0.
    if ((was_on && !on) || size_kb == 0) {
        Prefs.enable_disk_cache = 1;  // the cache empties itself only while on
        DCache_Clear();
        ShowCacheUsed(dlg);
        Prefs.enable_disk_cache = 0;
    }
    DCache_MakeRoom(0);

    Prefs.display_text_size = (int16_t)Selection(dlg, IDC_PREFS_DISPLAY_SIZE);
    Prefs.print_text_size = (int16_t)Selection(dlg, IDC_PREFS_PRINT_SIZE);
    SelectedText(dlg, IDC_PREFS_FONT_MAIN, Prefs.font_main, sizeof Prefs.font_main);
    SelectedText(dlg, IDC_PREFS_FONT_HEADER, Prefs.font_header, sizeof Prefs.font_header);
    SelectedText(dlg, IDC_PREFS_FONT_MONOSPACE, Prefs.font_monospace, sizeof Prefs.font_monospace);

    // Comes after every assignment above, so that the file receives the final values, including a
    // cache switched off by size 0.
    Prefs_Save();
    if (relayout) TBAR_RelayoutAll();
    Font_FreeAll();
    Win_ResetDocumentFonts();
    // Posted, not sent, so the dialog closes only after this command has been handled.
    PostMessageA(dlg, WM_CLOSE, 0, 0);
}

void Browse(HWND dlg) {
    char dir[MAX_PATH];
    GetDlgItemTextA(dlg, IDC_PREFS_CACHE_DIR, dir, sizeof dir);
    // Changes the field alone; the setting waits for OK, where TakeCacheDirectory asks and
    // creates.
    if (Dlg_SelectDirectory(dlg, dir, sizeof dir)) SetDlgItemTextA(dlg, IDC_PREFS_CACHE_DIR, dir);
}

}  // namespace

INT_PTR CALLBACK Prefs_DlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Both helpers see each message first and may finish it, so the cases below get only what they
    // let through. `result` is read only when the first one answers true.
    if (INT_PTR result; Dlg_TrackActive(dlg, msg, wParam, &result)) return result;
    if (Dlg_ClickWhileDisabled(dlg, msg, lParam)) return TRUE;
    switch (msg) {
        case WM_INITDIALOG:
            InitDialog(dlg);
            return TRUE;
        case WM_DRAWITEM:
            DrawColour(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DIALOG_RESULT:
            // The id given to Dlg_ShowLinkColor comes back in wParam and tells which of the two
            // colours lParam holds.
            if (wParam == IDC_PREFS_LINK_SET || wParam == IDC_PREFS_VISITED_SET) {
                bool link = wParam == IDC_PREFS_LINK_SET;
                (link ? Prefs.anchor_color : Prefs.anchor_color_visited) = (COLORREF)lParam;
                // Repainting the swatch brings a WM_DRAWITEM, and DrawColour then reads the new
                // colour from Prefs.
                InvalidateRect(
                    GetDlgItem(dlg, link ? IDC_PREFS_LINK_COLOR : IDC_PREFS_VISITED_COLOR), nullptr,
                    TRUE);
            }
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_PREFS_LINK_SET:
                    Dlg_ShowLinkColor(dlg, Prefs.anchor_color, IDC_PREFS_LINK_SET);
                    return TRUE;
                case IDC_PREFS_VISITED_SET:
                    Dlg_ShowLinkColor(dlg, Prefs.anchor_color_visited, IDC_PREFS_VISITED_SET);
                    return TRUE;
                case IDC_PREFS_CACHE_BROWSE:
                    Browse(dlg);
                    return TRUE;
                case IDC_PREFS_CACHE_FLUSH:
                    // Happens at once; a later Cancel does not bring the cached files back.
                    DCache_Clear();
                    ShowCacheUsed(dlg);
                    return TRUE;
                case IDOK:
                    Apply(dlg);
                    return TRUE;
                case IDCANCEL:
                    // Cancel and OK both end in WM_CLOSE, so closing has a single path.
                    PostMessageA(dlg, WM_CLOSE, 0, 0);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            return Dlg_CloseOverAll(dlg);
        case WM_NCDESTROY:
            // The comparison keeps the end of one dialog from clearing the handle of another.
            if (s_dialog == dlg) s_dialog = nullptr;
            return FALSE;
    }
    return FALSE;
}

void Prefs_OpenDialog(HWND owner) {
    // IsWindow also covers a handle whose window is already gone; a new dialog is then created.
    if (s_dialog && IsWindow(s_dialog)) {
        Dlg_BringForward(s_dialog);
        return;
    }
    Dlg_CreateOverAll(owner, IDD_PREFERENCES, Prefs_DlgProc, 0, "Preferences");
}

HWND Prefs_DialogWindow() { return s_dialog; }
