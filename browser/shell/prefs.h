// The settings that the browser keeps in navora.ini, and the paths and URLs built from them.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "browser/html/print.h"

struct HashTable;

// One field per ini key. Booleans are 0 or 1; texts hold at most the characters their key
// allows. The initial values are the defaults that need no system call (Prefs_SetDefaults sets
// the rest).
struct Preferences {
    // [Main] and [MainDiskCache]: the disk cache.
    int16_t enable_disk_cache = 0;
    char disk_cache_directory[261] = "";
    int32_t disk_cache_size_kb = 2048;
    int16_t disk_cache_verify_policy = 0;  // 0 never, 1 once per session, 2 always
    int16_t disk_cache_clear_on_exit = 0;
    // [Main]
    int16_t use_system_colors = 0;
    int16_t ignore_document_attributes = 0;
    // [Fonts]
    char font_main[64] = "Times New Roman";
    char font_header[64] = "Arial";
    char font_monospace[64] = "Courier New";
    // [Main]
    char accept_language_header[32] = "";
    // [Mailto]: kept and written back only.
    char email_address[256] = "";
    char email_server[256] = "";  // Email_Server and SMTP_Server alike
    // [Main]
    char default_character_set[64] = "iso-8859-1";
    int16_t display_inline_images = 1;
    int16_t disable_keepalive = 0;
    int16_t dither_colors = 1;
    int16_t display_images_progressively = 1;
    int16_t strict_html = 0;
    char temp_directory[261] = "";  // read through Prefs_GetTempDir
    int16_t delete_temp_files_on_exit = 1;
    // [Services]
    int16_t use_velcor = 0;
    int16_t use_async_dns = 1;
    // [Main]
    int16_t anchor_underline = 1;
    int16_t globe_stophome = 0;
    int16_t kiosk = 0;
    int16_t show_toolbar = 0;
    // [Settings]
    COLORREF anchor_color = RGB(0, 0, 255);
    COLORREF anchor_color_visited = RGB(0, 128, 128);
    COLORREF text_color = 0;        // COLOR_WINDOWTEXT at start-up
    COLORREF background_color = 0;  // COLOR_WINDOW at start-up
    COLORREF active_link_color = RGB(0, 0, 255);  // no key sets it
    // [Main]
    char help_file[261] = "help/topics.htm";
    char hotlist_file[261] = "";  // through Prefs_GetHotlistPath
    char globhist_file[261] = "";  // through Prefs_GetHistoryPath
    // [Services]
    char nntp_server[257] = "";
    char proxy_server[1025] = "";  // the default of the three proxies
    char http_proxy_server[1025] = "";
    char gopher_proxy_server[1025] = "";
    char ftp_proxy_server[1025] = "";
    char no_proxy[1025] = "";
    // [Main]
    char home_page[1025] = "initial.htm";  // through Prefs_GetHomePageURL
    int16_t show_server_errors = 0;
    int16_t max_connections = 5;
    uint8_t reformat_handling = 1;
    int16_t display_text_size = 2;
    int16_t print_text_size = 1;
    // [Document Caching] and [Image Caching]
    int32_t document_cache_number = 4;  // 0 in Kiosk mode
    int32_t image_cache_number = 50;
    // [Main]
    int32_t anchor_visitation_horizon = 1;
    int32_t history_expire_days = 60;
    int16_t socket_connect_timeout = 120;
    // [Document Windows]: size and place of a new frame.
    int32_t window_width = 500;
    int32_t window_height = 400;
    int32_t window_x = CW_USEDEFAULT;
    int32_t window_y = 0;
    // [PageSetup]
    PageSetup page_setup = {0.75f, 0.75f, 0.75f, 0.75f, "&w", "Page &p of &P", "&D", "&t"};
    // [Helpers]
    char helper_mailto[261] = "";
    char helper_telnet[261] = "";
    // [Custom_URL_Menu]: the items keyed by title, in file order; the value is the URL, "+" and
    // a command, or "-" for a separator.
    int16_t custom_url_menu_enabled = 0;
    char custom_url_menu_name[256] = "";
    HashTable* custom_url_menu = nullptr;
};

extern Preferences Prefs;

void Prefs_SetDefaults();
// Reads navora.ini (App.ini_path); a missing file, section or key leaves the default.
void Prefs_Load();
void Prefs_Save();
// The size and place of a frame at exit, unless it is iconic.
void Prefs_SaveWindowSize(HWND frame);
void Prefs_FreeAtExit();

// The file-type sections ([Viewers], [Suffixes], [Encodings], [MIME Descriptions],
// [XDI_Viewers]) and [Helpers].
void Prefs_LoadViewers();
BOOL Prefs_SaveViewers();  // the result of the last write

// Path getters. Buffers are MAX_PATH (260) bytes unless said otherwise; each result ends with a
// backslash where it is a directory.
// Temp_Directory, else the Windows directory. Returns the setting's length, or the Windows
// directory call's result. Never writes more than `size` bytes.
uint32_t Prefs_GetTempDir(uint32_t size, int force, char* out);
void Prefs_GetWindowsDir(char* out);
void Prefs_GetProgramDir(char* out);
void Prefs_GetHotlistPath(char* out);
void Prefs_GetHistoryPath(char* out);
// URLs of at most 1024 characters: out holds 1025 bytes.
void Prefs_GetHomePageURL(char* out);
void Prefs_GetStartPageURL(char* out);

COLORREF Prefs_GetTextColor();
COLORREF Prefs_GetBackgroundColor();

// The command line that starts a helper application (or the mailto or telnet program) on an
// argument: each "%s" becomes the argument as plain text, every other character, '%' included,
// stays as it is. A command line from the ini file is never used as a printf format. The
// result always ends within `size` bytes.
void Prefs_FormatHelperCommand(char* out, size_t size, const char* command, const char* argument);
