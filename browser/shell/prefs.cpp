// The settings store: reading and writing navora.ini, and the paths and URLs built from it.
#include "browser/shell/prefs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browser/core/filetype.h"
#include "browser/core/hash.h"
#include "browser/core/str.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"
#include "browser/shell/shell_services.h"
#include "browser/shell/toolbar.h"

// Moves settings between the global Prefs and the ini file, and builds directories, file paths and
// page URLs from them. Prefs_SetDefaults comes first and Prefs_Load second, because the readers
// take the field's present value as the default for a missing key. PrefsSave writes back a chosen
// part of the settings, and window geometry is saved separately from a live frame. The custom URL
// menu is a hash table that Prefs owns, so it is freed before being replaced or reset. Several
// functions are static and reach the engine through the table Prefs_AddServices fills.
enum { CUSTOM_MENU_MAX_ITEMS = 32 };

// Copies at most size - 1 characters and always terminates.
static void CopyCut(char* to, const char* from, size_t size) {
    // With size 0 there is no byte for the terminator, so nothing is written. A null source gives
    // an empty string. "abcdef" into size 4 gives n = 3, which leaves "abc" and the zero.
    if (!size) return;
    size_t n = from ? strlen(from) : 0;
    if (n >= size) n = size - 1;
    memcpy(to, from, n);
    to[n] = 0;
}

// `size` is that of the whole buffer, not of the space left. With 8 characters used of 10, CopyCut
// gets 2 and adds one character and the zero.
static void AppendCut(char* to, const char* from, size_t size) {
    size_t used = strlen(to);
    if (used < size) CopyCut(to + used, from, size - used);
}

// Appends '\' unless the text already ends with one and there is no room for it.
static void AddBackslash(char* path, size_t size) {
    size_t n = strlen(path);
    // The test keeps one byte for the backslash and one for the zero: at size 260 a 258-character
    // path still gets it and a 259-character one stays as it is. An empty path becomes "\".
    if ((n == 0 || path[n - 1] != '\\') && n + 1 < size) {
        path[n] = '\\';
        path[n + 1] = 0;
    }
}

// ---- Reading and writing one key of each kind.

static const char* Ini() { return App.ini_path; }

// The field's present value is handed over as the default text, so a missing key leaves the
// setting unchanged. The other readers follow the same rule.
static void ReadBool(const char* section, const char* key, int16_t* field) {
    char text[64];
    GetPrivateProfileStringA(section, key, *field ? "yes" : "no", text, sizeof text, Ini());
    *field = (int16_t)Str_IsYes(text);
}

static void WriteBool(const char* section, const char* key, int16_t field) {
    WritePrivateProfileStringA(section, key, field ? "yes" : "no", Ini());
}

// The profile call takes a signed default but returns an unsigned number; the cast brings a
// negative default back unchanged.
static void ReadInt16(const char* section, const char* key, int16_t* field) {
    *field = (int16_t)GetPrivateProfileIntA(section, key, *field, Ini());
}

static void ReadInt32(const char* section, const char* key, int32_t* field) {
    *field = (int32_t)GetPrivateProfileIntA(section, key, *field, Ini());
}

// `size` is the field's size: at most size - 1 characters are read.
static void ReadText(const char* section, const char* key, char* field, DWORD size) {
    // The default is copied aside because the call writes into the very field that supplies it.
    // The copy holds up to 1024 characters.
    char current[1025];
    CopyCut(current, field, sizeof current);
    GetPrivateProfileStringA(section, key, current, field, size, Ini());
}

// An empty text is stored as an empty value, which a later read returns in place of the default. A
// null text would make Windows delete the key.
static void WriteText(const char* section, const char* key, const char* text) {
    WritePrivateProfileStringA(section, key, text, Ini());
}

// `format` must take exactly one long, as the value is passed to it unchanged.
static void WriteNumber(const char* section, const char* key, const char* format, long value) {
    char text[32];
    snprintf(text, sizeof text, format, value);
    WriteText(section, key, text);
}

static void ReadColor(const char* section, const char* key, COLORREF* field) {
    // The present colour also fills the three numbers before parsing: with 10,20,30 in the field
    // and "255,0" in the file, the result is 255,0,30.
    int rgb[3] = {GetRValue(*field), GetGValue(*field), GetBValue(*field)};
    char text[64];
    snprintf(text, sizeof text, "%d,%d,%d", rgb[0], rgb[1], rgb[2]);
    GetPrivateProfileStringA(section, key, text, text, sizeof text, Ini());
    // A colour with fewer than three numbers changes only those it has.
    sscanf(text, "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]);
    *field = RGB((BYTE)rgb[0], (BYTE)rgb[1], (BYTE)rgb[2]);
}

static void WriteColor(const char* section, const char* key, COLORREF color) {
    char text[64];
    snprintf(text, sizeof text, "%d,%d,%d", GetRValue(color), GetGValue(color), GetBValue(color));
    WriteText(section, key, text);
}

// The profile functions know only integers and strings, so the number travels as text. A default
// of 0.75 goes in as "0.75" and atof turns it back; text with no number gives 0.
static void ReadReal(const char* section, const char* key, float* field) {
    char current[64], text[64];
    snprintf(current, sizeof current, "%g", *field);
    GetPrivateProfileStringA(section, key, current, text, sizeof text, Ini());
    *field = (float)atof(text);
}

static void WriteReal(const char* section, const char* key, float value) {
    char text[64];
    // Six decimals are written, so 0.75 is stored as "0.750000".
    snprintf(text, sizeof text, "%f", value);
    WriteText(section, key, text);
}

// ---- The custom URL menu.

static void FreeCustomMenu() {
    // Table, pointer and flag go together: the menu is never left enabled with a freed table
    // behind it.
    Hash_Delete(Prefs.custom_url_menu);
    Prefs.custom_url_menu = nullptr;
    Prefs.custom_url_menu_enabled = 0;
}

// Builds the menu from numbered keys. A menu that is switched off, or a table that cannot be
// allocated, returns before anything in Prefs is touched; that is why the new table is made before
// the old one is freed.
static void LoadCustomMenu() {
    const char* section = "Custom_URL_Menu";
    int16_t enabled = 0;
    ReadBool(section, "Enable", &enabled);
    if (!enabled) return;
    HashTable* table = Hash_New();
    if (!table) return;  // no memory: the menu stays off
    FreeCustomMenu();
    Prefs.custom_url_menu = table;
    Prefs.custom_url_menu_enabled = 1;

    GetPrivateProfileStringA(section, "Name", "", Prefs.custom_url_menu_name,
                             sizeof Prefs.custom_url_menu_name, Ini());
    if (!Prefs.custom_url_menu_name[0]) strcpy(Prefs.custom_url_menu_name, "URL");
    char text[32];
    GetPrivateProfileStringA(section, "Count", "0", text, sizeof text, Ini());
    // Text that is not a number gives 0, and with 0 or a negative count the loop below does not
    // run. Larger counts are cut to 32.
    long count = strtol(text, nullptr, 10);
    if (count > CUSTOM_MENU_MAX_ITEMS) count = CUSTOM_MENU_MAX_ITEMS;

    // Keys are numbered from 1. The form of the value tells the item's kind: a plain URL, a
    // command with a leading "+", or "-" for a separator.
    for (long i = 1; i <= count; ++i) {
        char key[32], title[256], url[1025], command[261], value[262];
        snprintf(key, sizeof key, "Title_%ld", i);
        GetPrivateProfileStringA(section, key, "", title, sizeof title, Ini());
        snprintf(key, sizeof key, "URL_%ld", i);
        GetPrivateProfileStringA(section, key, "", url, sizeof url, Ini());
        const char* item_value;
        // A URL takes precedence: when URL_n is set, command_n is not even read.
        if (url[0]) {
            // The URL stands in for a missing title, cut to the 255 characters the title can hold.
            if (!title[0]) CopyCut(title, url, sizeof title);
            item_value = url;
        } else {
            snprintf(key, sizeof key, "command_%ld", i);
            GetPrivateProfileStringA(section, key, "", command, sizeof command, Ini());
            if (command[0]) {
                // A command has at most 260 characters, so with the "+" and the zero it exactly
                // fits the 262 bytes of value.
                snprintf(value, sizeof value, "+%s", command);
                item_value = value;
            } else {
                // The title is the table's key and duplicates are dropped, so each separator needs
                // a name of its own. Item 3 becomes "__CustomURLSeparator2", replacing any title
                // it had.
                snprintf(title, sizeof title, "__CustomURLSeparator%ld", i - 1);
                item_value = "-";
            }
        }
        Hash_Add(table, title, item_value, 0);  // a title that is there already is dropped
    }
}

// ---- Defaults, load and save.

void Prefs_SetDefaults() {
    // Must precede the assignment below, which overwrites the table pointer; the old table could
    // not be freed afterwards.
    FreeCustomMenu();
    Prefs = Preferences();
    // These depend on the user's Windows colours and are asked for at run time, as are the file
    // names from the string resources.
    Prefs.text_color = GetSysColor(COLOR_WINDOWTEXT);
    Prefs.background_color = GetSysColor(COLOR_WINDOW);
    CopyCut(Prefs.hotlist_file, App_LoadString(IDS_HOTLIST_FILE), sizeof Prefs.hotlist_file);
    CopyCut(Prefs.globhist_file, App_LoadString(IDS_GLOBHIST_FILE), sizeof Prefs.globhist_file);
    FileType_InitDefaults();
}

// Overlays the file on whatever Prefs holds, so the defaults must be in place already. The order
// of the reads matters where one depends on another: the general proxy precedes the three specific
// ones, and Kiosk precedes the document cache and the toolbar metrics.
void Prefs_Load() {
    Preferences& p = Prefs;
    ReadBool("Main", "Enable_Disk_Cache", &p.enable_disk_cache);
    ReadText("MainDiskCache", "Directory", p.disk_cache_directory, sizeof p.disk_cache_directory);
    ReadInt32("MainDiskCache", "Size_Kilobytes", &p.disk_cache_size_kb);
    ReadInt16("MainDiskCache", "Verify_Policy", &p.disk_cache_verify_policy);
    ReadBool("MainDiskCache", "Clear_On_Exit", &p.disk_cache_clear_on_exit);
    ReadBool("Main", "Use_System_Colors", &p.use_system_colors);
    ReadBool("Main", "Ignore_Document_Attributes", &p.ignore_document_attributes);
    ReadText("Fonts", "Main", p.font_main, sizeof p.font_main);
    ReadText("Fonts", "Header", p.font_header, sizeof p.font_header);
    ReadText("Fonts", "Monospace", p.font_monospace, sizeof p.font_monospace);
    ReadText("Main", "Accept_Language_Header", p.accept_language_header,
             sizeof p.accept_language_header);
    ReadText("Mailto", "Email_Address", p.email_address, sizeof p.email_address);
    // One setting under two keys: SMTP_Server, read last, wins.
    ReadText("Mailto", "Email_Server", p.email_server, sizeof p.email_server);
    ReadText("Mailto", "SMTP_Server", p.email_server, sizeof p.email_server);
    ReadText("Main", "Default_Character_Set", p.default_character_set,
             sizeof p.default_character_set);
    ReadBool("Main", "Display Inline Images", &p.display_inline_images);
    ReadBool("Main", "Disable_KeepAlive", &p.disable_keepalive);
    ReadBool("Main", "Dither_Colors", &p.dither_colors);
    ReadBool("Main", "Display_Images_Progressively", &p.display_images_progressively);
    ReadBool("Main", "Strict_HTML", &p.strict_html);
    ReadText("Main", "Temp_Directory", p.temp_directory, sizeof p.temp_directory);
    ReadBool("Main", "Delete_Temp_Files_On_Exit", &p.delete_temp_files_on_exit);
    ReadBool("Services", "Use_Velcor", &p.use_velcor);
    ReadBool("Services", "Use_Async_DNS", &p.use_async_dns);
    ReadBool("Main", "Anchor Underline", &p.anchor_underline);
    ReadBool("Main", "Globe_StopHome", &p.globe_stophome);
    ReadBool("Main", "Kiosk", &p.kiosk);
    ReadBool("Main", "Show Toolbar", &p.show_toolbar);
    ReadColor("Settings", "Anchor Color", &p.anchor_color);
    ReadColor("Settings", "Anchor Color Visited", &p.anchor_color_visited);
    ReadColor("Settings", "Text_Color", &p.text_color);
    ReadColor("Settings", "Background_Color", &p.background_color);
    ReadText("Main", "Help_File", p.help_file, sizeof p.help_file);
    ReadText("Main", "Hotlist_File", p.hotlist_file, sizeof p.hotlist_file);
    ReadText("Main", "GlobHist_File", p.globhist_file, sizeof p.globhist_file);
    ReadText("Services", "NNTP_Server", p.nntp_server, sizeof p.nntp_server);
    ReadText("Services", "Proxy_Server", p.proxy_server, sizeof p.proxy_server);
    // A general proxy is the default of all three.
    if (p.proxy_server[0]) {
        strcpy(p.http_proxy_server, p.proxy_server);
        strcpy(p.gopher_proxy_server, p.proxy_server);
        strcpy(p.ftp_proxy_server, p.proxy_server);
    }
    // A protocol's own key overrides the general proxy. If it is missing, the value copied just
    // above stays; if it is present but empty, that protocol gets no proxy.
    ReadText("Services", "HTTP_Proxy_Server", p.http_proxy_server, sizeof p.http_proxy_server);
    ReadText("Services", "Gopher_Proxy_Server", p.gopher_proxy_server,
             sizeof p.gopher_proxy_server);
    ReadText("Services", "FTP_Proxy_Server", p.ftp_proxy_server, sizeof p.ftp_proxy_server);
    ReadText("Services", "No_Proxy", p.no_proxy, sizeof p.no_proxy);
    ReadText("Main", "Home Page", p.home_page, sizeof p.home_page);
    ReadBool("Main", "Show Server Errors", &p.show_server_errors);
    ReadInt16("Main", "Max_Connections", &p.max_connections);
    p.reformat_handling =
        (uint8_t)GetPrivateProfileIntA("Main", "Reformat_Handling", p.reformat_handling, Ini());
    ReadInt16("Main", "Display_Text_Size", &p.display_text_size);
    ReadInt16("Main", "Print_Text_Size", &p.print_text_size);
    // Kiosk mode keeps no cached documents, whatever number the file gives.
    if (p.kiosk)
        p.document_cache_number = 0;
    else
        ReadInt32("Document Caching", "Number", &p.document_cache_number);
    ReadInt32("Image Caching", "Number", &p.image_cache_number);
    ReadInt32("Main", "Anchor_Visitation_Horizon", &p.anchor_visitation_horizon);
    ReadInt32("Main", "History_Expire_Days", &p.history_expire_days);
    ReadInt16("Main", "Socket_Connect_Timeout", &p.socket_connect_timeout);
    ReadInt32("Document Windows", "width", &p.window_width);
    ReadInt32("Document Windows", "height", &p.window_height);
    ReadInt32("Document Windows", "x", &p.window_x);
    ReadInt32("Document Windows", "y", &p.window_y);
    // A place off the screen (another display, a smaller resolution) falls back to the default.
    if (p.window_x < 0 || p.window_x > GetSystemMetrics(SM_CXSCREEN) || p.window_y < 0 ||
        p.window_y > GetSystemMetrics(SM_CYSCREEN)) {
        // With CW_USEDEFAULT in x, Windows chooses the place of an overlapped window, so y carries
        // no position. The constant is negative as an int32_t, so an x that is already the default
        // comes through here again and y is reset with it.
        p.window_x = CW_USEDEFAULT;
        p.window_y = 0;
    }
    PageSetup& page = p.page_setup;
    ReadReal("PageSetup", "margin_left", &page.margin_left);
    ReadReal("PageSetup", "margin_right", &page.margin_right);
    ReadReal("PageSetup", "margin_top", &page.margin_top);
    ReadReal("PageSetup", "margin_bottom", &page.margin_bottom);
    ReadText("PageSetup", "header_left", page.header_left, sizeof page.header_left);
    ReadText("PageSetup", "header_right", page.header_right, sizeof page.header_right);
    ReadText("PageSetup", "footer_left", page.footer_left, sizeof page.footer_left);
    ReadText("PageSetup", "footer_right", page.footer_right, sizeof page.footer_right);
    ReadText("Helpers", "mailto", p.helper_mailto, sizeof p.helper_mailto);
    ReadText("Helpers", "telnet", p.helper_telnet, sizeof p.helper_telnet);
    LoadCustomMenu();
    Prefs_LoadViewers();
    ButtonBar_InitMetrics();  // Kiosk mode has its own toolbar table
}

// Writes only some of the keys that Prefs_Load reads. Others, such as Kiosk, Strict_HTML and
// Hotlist_File, are left as they stand in the file, so a change to those fields in memory does not
// outlast the session through this function.
static void PrefsSave() {
    const Preferences& p = Prefs;
    WriteNumber("MainDiskCache", "Size_Kilobytes", "%ld", p.disk_cache_size_kb);
    WriteNumber("MainDiskCache", "Verify_Policy", "%ld", p.disk_cache_verify_policy);
    WriteBool("MainDiskCache", "Clear_On_Exit", p.disk_cache_clear_on_exit);
    WriteText("MainDiskCache", "Directory", p.disk_cache_directory);
    WriteBool("Main", "Use_System_Colors", p.use_system_colors);
    WriteBool("Main", "Ignore_Document_Attributes", p.ignore_document_attributes);
    WriteBool("Main", "Enable_Disk_Cache", p.enable_disk_cache);
    WriteNumber("Main", "Reformat_Handling", "%lu", p.reformat_handling);
    WriteNumber("Main", "Display_Text_Size", "%ld", p.display_text_size);
    WriteNumber("Main", "Print_Text_Size", "%ld", p.print_text_size);
    WriteText("Fonts", "Main", p.font_main);
    WriteText("Fonts", "Header", p.font_header);
    WriteText("Fonts", "Monospace", p.font_monospace);
    WriteBool("Main", "Show Server Errors", p.show_server_errors);
    WriteBool("Main", "Display Inline Images", p.display_inline_images);
    WriteBool("Main", "Dither_Colors", p.dither_colors);
    WriteBool("Main", "Display_Images_Progressively", p.display_images_progressively);
    WriteBool("Main", "Anchor Underline", p.anchor_underline);
    WriteBool("Main", "Delete_Temp_Files_On_Exit", p.delete_temp_files_on_exit);
    WriteNumber("Main", "History_Expire_Days", "%li", p.history_expire_days);
    WriteNumber("Main", "Anchor_Visitation_Horizon", "%li", p.anchor_visitation_horizon);
    WriteText("Main", "Accept_Language_Header", p.accept_language_header);
    WriteText("Mailto", "Email_Address", p.email_address);
    WriteText("Mailto", "Email_Server", p.email_server);
    // Both keys get the same value. Prefs_Load lets SMTP_Server win, so an old value left there
    // would undo a changed Email_Server at the next start.
    WriteText("Mailto", "SMTP_Server", p.email_server);
    // The three proxies are saved as they were resolved. The general Proxy_Server key is not
    // written, so its line in the file remains as it was.
    WriteText("Services", "HTTP_Proxy_Server", p.http_proxy_server);
    WriteText("Services", "Gopher_Proxy_Server", p.gopher_proxy_server);
    WriteText("Services", "FTP_Proxy_Server", p.ftp_proxy_server);
    WriteText("Services", "NNTP_Server", p.nntp_server);
    WriteText("Services", "No_Proxy", p.no_proxy);
    WriteText("Main", "Home Page", p.home_page);
    WriteColor("Settings", "Anchor Color", p.anchor_color);
    WriteColor("Settings", "Anchor Color Visited", p.anchor_color_visited);
    WriteColor("Settings", "Text_Color", p.text_color);
    WriteColor("Settings", "Background_Color", p.background_color);
    WriteBool("Main", "Show Toolbar", p.show_toolbar);
    const PageSetup& page = p.page_setup;
    WriteReal("PageSetup", "margin_left", page.margin_left);
    WriteReal("PageSetup", "margin_top", page.margin_top);
    WriteReal("PageSetup", "margin_right", page.margin_right);
    WriteReal("PageSetup", "margin_bottom", page.margin_bottom);
    WriteText("PageSetup", "header_left", page.header_left);
    WriteText("PageSetup", "header_right", page.header_right);
    WriteText("PageSetup", "footer_left", page.footer_left);
    WriteText("PageSetup", "footer_right", page.footer_right);
    Prefs_SaveViewers();
}

void Prefs_SaveWindowSize(HWND frame) {
    RECT r;
    // A minimized frame reports an off-screen place and a tiny size. It is skipped, and the last
    // good geometry stays both in Prefs and in the file.
    if (IsIconic(frame) || !GetWindowRect(frame, &r)) return;
    // A rectangle gives edges, not sizes: left 100 and right 900 are stored as x 100 and width
    // 800.
    Prefs.window_width = r.right - r.left;
    Prefs.window_height = r.bottom - r.top;
    Prefs.window_x = r.left;
    Prefs.window_y = r.top;
    WriteNumber("Document Windows", "width", "%ld", Prefs.window_width);
    WriteNumber("Document Windows", "height", "%ld", Prefs.window_height);
    WriteNumber("Document Windows", "x", "%ld", Prefs.window_x);
    WriteNumber("Document Windows", "y", "%ld", Prefs.window_y);
}

void Prefs_FreeAtExit() {
    FreeCustomMenu();
    FileType_FreeAll();
}

// ---- Paths and URLs.

static uint32_t PrefsGetTempDir(uint32_t size, int force, char* out) {
    // Returns the length of the directory text without the added backslash. A null or zero-sized
    // buffer gives 0.
    if (!out || !size) return 0;
    uint32_t length = (uint32_t)strlen(Prefs.temp_directory);
    if (length) {
        // Callers get the directory with its backslash; a buffer too small takes what fits.
        if (force || length < size) {
            CopyCut(out, Prefs.temp_directory, size);
            AddBackslash(out, size);
        }
        return length;
    }
    UINT result = GetWindowsDirectoryA(out, size);
    // When the buffer is too small, GetWindowsDirectoryA returns the size it needs, so a result
    // not below size means no usable path. The buffer is then emptied and that number is passed
    // on.
    if (result && result < size)
        AddBackslash(out, size);
    else
        out[0] = 0;
    return result;
}

// The buffer must hold MAX_PATH bytes, since no size is passed. This also holds for the other
// functions here that fill a path.
void Prefs_GetProgramDir(char* out) {
    CopyCut(out, App.program_directory ? App.program_directory : "", MAX_PATH);
    AddBackslash(out, MAX_PATH);
}

void Prefs_GetWindowsDir(char* out) {
    UINT result = GetWindowsDirectoryA(out, MAX_PATH);
    // Falls back to the program directory, so callers get a directory even when Windows gives none
    // or its path is too long.
    if (!result || result >= MAX_PATH) {
        Prefs_GetProgramDir(out);
        return;
    }
    AddBackslash(out, MAX_PATH);
}

static void FileInWindowsDir(char* out, const char* name) {
    // A colon or backslash marks a name that already carries a place, and it is used as given. A
    // bare "HOT.HTM" becomes "C:\WINDOWS\HOT.HTM" when that is the Windows directory.
    if (strchr(name, ':') || strchr(name, '\\')) {
        CopyCut(out, name, MAX_PATH);
        return;
    }
    Prefs_GetWindowsDir(out);
    AppendCut(out, name, MAX_PATH);
}

static void PrefsGetHotlistPath(char* out) { FileInWindowsDir(out, Prefs.hotlist_file); }
static void PrefsGetHistoryPath(char* out) { FileInWindowsDir(out, Prefs.globhist_file); }

// The URL functions take no size, so the buffers passed to them must have at least 1025 bytes.
// Longer URLs are cut to fit.
enum { URL_OUT_SIZE = 1025 };

// "file:///", the program directory in URL form with its trailing slash, then the name.
static void ProgramDirURL(char* out, const char* name) {
    char path[MAX_PATH * 3 + 1];  // room for every character escaped
    Prefs_GetProgramDir(path);
    // The path is converted in place, before the name is joined on. The name is appended as it
    // stands and must already be in URL form.
    URL_FromLocalPath(path, sizeof path);
    CopyCut(out, "file:///", URL_OUT_SIZE);
    AppendCut(out, path, URL_OUT_SIZE);
    AppendCut(out, name, URL_OUT_SIZE);
}

void Prefs_GetHomePageURL(char* out) {
    const char* home = Prefs.home_page;
    if (strchr(home, ':') && strchr(home, '/')) {
        CopyCut(out, home, URL_OUT_SIZE);
    } else if (strchr(home, '\\')) {
        // Three bytes per character, so the conversion in place has room when every character is
        // escaped.
        char path[sizeof Prefs.home_page * 3];
        CopyCut(path, home, sizeof path);
        URL_FromLocalPath(path, sizeof path);
        CopyCut(out, "file:///", URL_OUT_SIZE);
        AppendCut(out, path, URL_OUT_SIZE);
    } else {
        ProgramDirURL(out, home);
    }
}

void Prefs_GetStartPageURL(char* out) { ProgramDirURL(out, App_LoadString(IDS_START_PAGE)); }

static COLORREF PrefsGetTextColor() { return Prefs.text_color; }
static COLORREF PrefsGetBackgroundColor() { return Prefs.background_color; }

// Fills only the entries this store answers for and leaves the rest of the table alone, so it can
// be combined with other functions of this kind, such as HistWin_AddServices.
void Prefs_AddServices(ShellServices* services) {
    services->Prefs_Save = PrefsSave;
    services->Prefs_GetTempDir = PrefsGetTempDir;
    services->Prefs_GetHotlistPath = PrefsGetHotlistPath;
    services->Prefs_GetHistoryPath = PrefsGetHistoryPath;
    services->Prefs_GetTextColor = PrefsGetTextColor;
    services->Prefs_GetBackgroundColor = PrefsGetBackgroundColor;
}
