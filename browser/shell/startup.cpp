// The browser's start-up in its fixed order, the message loop, and the release at exit.
#include <cstdio>
#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/err.h"
#include "browser/core/ghist.h"
#include "browser/core/hotlist.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/thread.h"
#include "browser/html/font.h"
#include "browser/html/palette.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/image/viewer.h"
#include "browser/net/dcache.h"
#include "browser/net/sock.h"
#include "browser/net/spm.h"
#include "browser/net/wsock.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/docwin.h"
#include "browser/shell/frame.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/progress.h"
#include "browser/shell/splash.h"
#include "browser/shell/toolbar.h"
#include "platform/syscalls/syscalls.h"

static char s_programDirectory[MAX_PATH];

int App_InitUI() {
    return BHBar_CreateFont() && App_CreateColorBrush() && Frame_RegisterClass() &&
           Hidden_RegisterClass() && GWC_RegisterClass() && (URLBar_InitMetrics(), true) &&
           (ButtonBar_InitMetrics(), true) && TBar_RegisterClass() && BHBar_RegisterClass() &&
           GDOC_RegisterClass() && PushBtn_RegisterClass() && Globe_RegisterClass() &&
           DCache_Init();
}

int App_InitServices() {
    if (!Hidden_Create()) return 0;
    WSock_Load(App.network_on);  // a failure is reported below, once the set-up is complete
    Sock_Init();
    Thread_Init();
    // A first start has neither file yet: reading one would only report that it is missing.
    char path[MAX_PATH];
    Prefs_GetHistoryPath(path);
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) GHist_Load();
    Prefs_GetHotlistPath(path);
    if (GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) Hotlist_Load();
    Style_CreateSheet();
    Temp_ListInit();
    Palette_Create();
    return 1;
}

static void App_Release() {
    Viewer_DestroyAll();
    DCache_Shutdown();
    SPM_FreeSchemes();
    SPM_UnloadAll();
    Image_CacheFlush();
    Hotlist_FreeFolder(nullptr);
    GHist_Free();
    Style_FreeSheet();
    Font_FreeAll();
    Atom_FreeAll();
    // Conversions live in each request's own list, freed with the request: no global list.
    Proto_FreeRegistry();
    Palette_Free();
    Temp_DeleteAll();
    App_QuitHelp();
    Prefs_FreeAtExit();
    WSock_Unload();
    Hidden_Destroy();
    App_RunCleanupList();
}

int App_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int) {
    // 1. The globals from the instance on.
    App.instance = nullptr;
    App.small_screen = App.status_bar_height = App.border = App.combo_height = 0;
    App.button_face_brush = nullptr;
    App.program_directory = nullptr;
    App.accelerators = nullptr;
    App.display_depth = 0;
    App.hidden_window = nullptr;
    App.url_bar_height = App.button_bar_height = 0;
    DWORD version = GetVersion();
    App.version_flag = (version & 0x8000u) ? 1 : 0;
    if (!App.short_name) App.short_name = "Quellin";
    if (!App.product_name) App.product_name = "Tarvik Quellin 16";

    // 2. One instance at a time: a running one comes forward and this one stops.
    if (App_FindPreviousInstance()) return 0;

    // 3. Memory.
    if (App_GetMemoryKB() < 4096)
        Sys.MessageBoxA(nullptr, App_LoadString(IDS_LOW_MEMORY), App_LoadString(IDS_PROGRAM_FILE),
                        MB_ICONWARNING);

    // 4.
    App.cleanup = nullptr;
    App.instance = instance;
    App.accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_FRAME_ACCELERATORS));
    AsyncLock_Init(&App.modal_lock);

    // 5. The program directory, without its trailing backslash.
    DWORD n = GetModuleFileNameA(instance, App.program_file, sizeof App.program_file);
    if (n >= sizeof App.program_file) n = 0;
    App.program_file[n] = 0;
    char stem[MAX_PATH];
    const char* base = strrchr(App.program_file, '\\');
    snprintf(stem, sizeof stem, "%s", base ? base + 1 : App.program_file);
    if (char* dot = strrchr(stem, '.')) *dot = 0;
    snprintf(s_programDirectory, sizeof s_programDirectory, "%s", App.program_file);
    App_StripFileName(s_programDirectory);
    App.program_directory = s_programDirectory;

    // 6. The ini file: the Windows directory and the program's stem.
    char directory[MAX_PATH];
    Prefs_GetWindowsDir(directory);
    snprintf(App.ini_path, sizeof App.ini_path, "%s%s.ini", directory, stem);

    // 7.
    App.border = (int16_t)GetSystemMetrics(SM_CYBORDER);
    App.windows_major = (int16_t)LOBYTE(LOWORD(version));
    App.small_screen = GetSystemMetrics(SM_CXFULLSCREEN) <= 800 ? 1 : 0;

    // 8.
    if (previous) App_ReportError(nullptr, IDS_PREV_INSTANCE, nullptr, nullptr);

    // 9. - 12.
    App.network_on = 1;
    App_ParseCommandLine(command_line);
    Prefs_SetDefaults();
    Prefs_Load();
    SPM_LoadAll();
    if (!App.start_url[0]) Prefs_GetHomePageURL(App.start_url);

    // 13.
    Splash_SetNoSplash(App.no_splash);
    Splash_Show();

    int result = 0;
    if (App_InitUI() && App_InitServices()) {
        if (!WSock_IsLoaded() && App.network_on)
            Err_Report(nullptr, ERR_NO_NETWORK, nullptr, nullptr);
        GDOC_OpenURLInNewWindow(App.start_url, nullptr);
        if (App.window_list) {
            result = App_MessageLoop();
        } else {
            // Without a frame nothing would ever post WM_QUIT: say so and end.
            Sys.MessageBoxA(nullptr, App_LoadString(IDS_NO_FIRST_WINDOW), App.product_name,
                            MB_ICONSTOP);
        }
    }
    Splash_Close();
    App_Release();
    return result;
}
