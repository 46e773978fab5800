// What the browser's engine (browser/core, net, html, image) uses of its shell: the program's
// records and the services below. The header is the engine's: the shell fills it in, and the
// engine includes nothing of browser/shell.
//
// Each service is a forwarder through one table of function pointers that the shell registers
// first thing at start-up (Shell_RegisterServices). Until then, and for every entry a table
// leaves empty, a harmless default answers: nothing is shown, counts and levels are 0, paths
// are empty, a modal call is refused; string-table texts are loaded from the program's own
// resources. Tests register a recording table instead.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "browser/core/servicetable.h"
#include "browser/core/thread.h"

struct HashTable;
struct SetupParams;
struct Thread;
struct WindowContext;

// [PageSetup], which printing reads and the Page Setup dialog edits: margins in inches (not
// validated); header and footer texts may hold the printing macros.
struct PageSetup {
    float margin_left;
    float margin_top;
    float margin_right;
    float margin_bottom;
    char header_left[65];
    char header_right[65];
    char footer_left[65];
    char footer_right[65];
};

struct CleanupNode {
    void (*callback)();
    CleanupNode* next;
};

struct AppGlobals {
    HINSTANCE instance;
    int16_t small_screen;
    int16_t version_flag;
    int16_t windows_major;
    int16_t status_bar_height;
    int16_t border;
    int16_t combo_height;
    HBRUSH button_face_brush;
    char* program_directory;
    HACCEL accelerators;
    int16_t display_depth;
    HWND hidden_window;
    int16_t url_bar_height;
    int16_t button_bar_height;
    int16_t network_on;
    HWND active_dialog;  // the modeless dialog that IsDialogMessage serves
    HWND last_active_frame;
    int16_t grab;
    AsyncLock modal_lock;  // the modal-dialog semaphore
    CleanupNode* cleanup;
    WindowContext* window_list;
    char url_text[1024];
    char start_url[1025];
    char program_file[260];
    char ini_path[260];
    const char* short_name;    // fills every "%s" of the window class names
    const char* product_name;  // the full name, for captions and message boxes
    HashTable* file_types;     // the file-type table (browser/core/filetype.h)
    int16_t no_splash;         // -nosplash was given
};

extern AppGlobals App;

// A modeless dialog's share in the message loop's IsDialogMessage: App.active_dialog names it
// from WM_INITDIALOG on and whenever it is activated, and no longer once it is deactivated or
// destroyed. True for WM_ACTIVATE, which needs nothing more (the procedure returns *result);
// false otherwise, the procedure going on with its own handling.
bool Dlg_TrackActive(HWND dlg, UINT msg, WPARAM wParam, INT_PTR* result);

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
    COLORREF text_color = 0;                      // COLOR_WINDOWTEXT at start-up
    COLORREF background_color = 0;                // COLOR_WINDOW at start-up
    COLORREF active_link_color = RGB(0, 0, 255);  // no key sets it
    // [Main]
    char help_file[261] = "help/topics.htm";
    char hotlist_file[261] = "";   // through Prefs_GetHotlistPath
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

// Data block of App_ModalCallTask; owned by the thread that starts the task.
struct ModalCallRequest {
    WindowContext* window;  // filled in by the task
    int32_t* status;        // 1 when the callback ran, -1 when the semaphore was not taken
    int32_t lock_held;
    void (*callback)(int32_t argument);
    int32_t argument;
    const char* text;  // status-bar text while the callback runs
};

enum { WM_APP_MODALCALL = WM_USER + 301 };

// The services: X(result, name, parameters, arguments). Each becomes a function of that name
// and an entry of that name in ShellServices.
#define SHELL_SERVICES(X)                                                                         \
    /* The string-table text (at most 255 characters; empty when there is none); several   */     \
    /* recent results stay valid at once.                                                   */    \
    X(const char*, App_LoadString, (int id), (id))                                                \
    /* An internal failure: "ERROR 0x00000000 - " and the message, through Err_Report.      */    \
    X(void, App_ReportError,                                                                      \
      (WindowContext * window, int id, const char* first, const char* second),                    \
      (window, id, first, second))                                                                \
    /* Appends the text and a line end to the window's Errors window.                       */    \
    X(void, Dlg_AppendError, (WindowContext * window, const char* text), (window, text))          \
    /* Starts a program (WinExec, SW_SHOWNORMAL); 1 when it did not start, else 0.         */     \
    X(int, App_RunProgram, (const char* command_line), (command_line))                            \
    /* The progress stack; level -1 keeps the top entry's level. Null windows do nothing.   */    \
    X(void, Progress_Push, (WindowContext * window, int level, const char* text),                 \
      (window, level, text))                                                                      \
    X(void, Progress_Pop, (WindowContext * window), (window))                                     \
    X(void, Progress_SetText, (WindowContext * window, int level, const char* text),              \
      (window, level, text))                                                                      \
    X(void, Progress_SetRange,                                                                    \
      (WindowContext * window, int32_t low, int32_t high, int32_t divisor),                       \
      (window, low, high, divisor))                                                               \
    /* Answers the gauge's units after the update.                                          */    \
    X(int32_t, Progress_Update, (WindowContext * window, int32_t current), (window, current))     \
    /* The window's busy level: the top entry's, 0 for an empty stack.                      */    \
    X(int, Progress_GetLevel, (WindowContext * window), (window))                                 \
    X(void, Progress_SetLevel, (WindowContext * window, int level, int count),                    \
      (window, level, count))                                                                     \
    /* The frame's caption: 1, or 0 in kiosk mode.                                          */    \
    X(int, Frame_SetTitle, (WindowContext * window, const char* text), (window, text))            \
    /* Makes the window system ask for the cursor anew (it follows the busy level).         */    \
    X(void, Frame_RefreshCursor, (WindowContext * window), (window))                              \
    /* The URL bar and button bar show the current Document's state again.                  */    \
    X(void, TBar_NotifyDocChanged, (WindowContext * window), (window))                            \
    /* Starts or stops the globe: 1 when it was animating before.                           */    \
    X(int, TBar_AnimateGlobe, (WindowContext * window, int on), (window, on))                     \
    X(void, URLBar_AddToHistory, (WindowContext * window, const char* url), (window, url))        \
    /* The frame and document window of a new WindowContext: 1, or 0.                      */     \
    X(int, GDOC_CreateBrowserWindow, (WindowContext * window), (window))                          \
    /* Frees a window context for which no windows could be made.                           */    \
    X(int, App_CloseContext, (WindowContext * window), (window))                                  \
    /* Moves the current Document's form-control windows over their Elements.               */    \
    X(void, GDOC_PositionFormControls, (WindowContext * window), (window))                        \
    /* The document window's procedures for form controls, by kind.                         */    \
    X(void, GDOC_SubclassTextField, (HWND control), (control))                                    \
    X(void, GDOC_SubclassButton, (HWND control), (control))                                       \
    X(void, GDOC_SubclassList, (HWND control), (control))                                         \
    X(void, GDOC_SubclassCombo, (HWND control), (control))                                        \
    /* The History and Hotlist tool windows.                                                */    \
    X(void, HistWin_RefreshIfOpen, (), ())                                                        \
    X(int, HotWin_IsOpen, (), ())                                                                 \
    X(void, HotWin_Refresh, (), ())                                                               \
    /* Thread state function: runs a ModalCallRequest's callback while every window is      */    \
    /* disabled; the status word gets 1, or -1 when the modal-dialog lock was not taken.    */    \
    X(int, App_ModalCallTask, (WindowContext * window, int32_t state, void** data),               \
      (window, state, data))                                                                      \
    /* The settings: written to the ini file, and read through the path and colour getters.  */   \
    X(void, Prefs_Save, (), ())                                                                   \
    /* Temp_Directory or the Windows directory, with a trailing '\\'; its length.           */    \
    X(uint32_t, Prefs_GetTempDir, (uint32_t size, int force, char* out), (size, force, out))      \
    /* Full paths of the hotlist and global-history files (MAX_PATH bytes).                 */    \
    X(void, Prefs_GetHotlistPath, (char* out), (out))                                             \
    X(void, Prefs_GetHistoryPath, (char* out), (out))                                             \
    X(COLORREF, Prefs_GetTextColor, (), ())                                                       \
    X(COLORREF, Prefs_GetBackgroundColor, (), ())                                                 \
    /* Disables (0) or enables every frame, viewer and tool window; with use_semaphore the   */   \
    /* modal-dialog lock is taken or released too (0 and a beep when it is held).            */   \
    X(int, App_EnableAllWindows, (int enable, int use_semaphore), (enable, use_semaphore))        \
    /* Adds a callback to the clean-up list that runs at exit, newest first.                 */   \
    X(int, App_AddCleanup, (void (*callback)()), (callback))                                      \
    /* Makes the window the active one, restored when iconic.                                */   \
    X(int, WinList_Activate, (HWND window), (window))                                             \
    /* The image viewers' part of the window list: the window commands that frames and      */    \
    /* viewers share (new window, page setup, exit, history, hotlist, tile, cascade, help,   */   \
    /* about, next window, the Window menu's entries, Select Window) carried out for a       */   \
    /* viewer: 1 when the id was one of them.                                                 */  \
    X(int, WinList_WindowCommand, (HWND window, int id), (window, id))                            \
    /* Fills the Window popup of the window's menu bar with the window list.                 */   \
    X(void, WinList_FillWindowMenu, (HWND window, HMENU menu_bar), (window, menu_bar))            \
    /* Activates the first enabled window that the window owns: 1 when one was found.        */   \
    X(int, WinList_ActivateOwned, (HWND window), (window))                                        \
    /* The context of the topmost browser frame, or null.                                    */   \
    X(WindowContext*, WinList_TopFrame, (), ())                                                   \
    /* The Save As dialog (kind 4: GIF or bitmap, 5: JPEG or bitmap): the filter chosen     */    \
    /* (1-based) with the full path in file_name, or 0xFFFF when cancelled.                 */    \
    X(int, Dlg_SaveFileAs,                                                                        \
      (HWND owner, const char* initial_directory, char* file_name, uint32_t size, int kind,       \
       const char* title),                                                                        \
      (owner, initial_directory, file_name, size, kind, title))                                   \
    /* Asks what to do with data of an unhandled type: 1 when the dialog is shown (it       */    \
    /* writes the answer into the block and unblocks the thread when it closes), else 0.    */    \
    X(int, Dlg_UnhandledFileType, (WindowContext * window, SetupParams * block, Thread * thread), \
      (window, block, thread))

// Shell_SetServices makes the table's entries the services; null entries (or a null table) take
// the defaults.
SERVICE_DECLARE_TABLE(ShellServices, SHELL_SERVICES, Shell_SetServices)
// The services in use, every entry set (for tests that replace a few entries).
ShellServices Shell_GetServices();
