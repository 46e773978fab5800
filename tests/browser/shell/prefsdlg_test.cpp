// The Preferences dialog: what it shows, what OK stores and writes, and what it refuses.
#include "browser/shell/prefsdlg.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/shell/dialogs.h"
#include "commands_fixture.h"
#include "platform/syscalls/syscalls.h"
#include "support/tables.h"

namespace {
using namespace cmdtest;

// One message box the dialog asked for. The texts are copied, so they can be checked after the
// dialog's own buffers are gone.
struct Box {
    std::string text, caption;
};
std::vector<Box> g_boxes;
// The button every recorded box reports as pressed; a test sets IDCANCEL to decline.
int g_answer = IDOK;
// Takes the place of the system message box, so no test waits for a user. Null texts become empty,
// since a std::string can't be built from a null pointer.
int WINAPI RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    g_boxes.push_back({text ? text : "", caption ? caption : ""});
    return g_answer;
}

// Calls made to the replaced cache functions, and below them the number of bytes the cache claims
// to use.
int g_cleared, g_inits;
uint32_t g_bytes;
// Counts each call, but empties only while the setting is on. A dialog that switched the cache off
// first and cleared it afterwards would leave g_bytes above zero.
void Clear() {
    ++g_cleared;
    // The cache empties itself only while it is on.
    if (Prefs.enable_disk_cache) g_bytes = 0;
}
int Init() { return ++g_inits; }
// The cache itself moves to a new directory (emptying the old one while it is on).
std::vector<std::string> g_moves;
// Records the move and stores the directory in Prefs itself, cut to the size of the field.
void SetDirectory(const char* dir) {
    g_moves.push_back(dir);
    lstrcpynA(Prefs.disk_cache_directory, dir, sizeof Prefs.disk_cache_directory);
}
uint32_t BytesUsed() { return g_bytes; }

// Opens the real dialog over a browser window, with message boxes and the disk cache replaced by
// the recording functions above and settings written to a private ini file. A test opens the
// dialog, fills its controls, sends OK or Cancel and pumps messages; then it checks Prefs, the
// file and the recorded calls.
class PrefsDialogTest : public BrowserWindowTest {
  protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        temp_ = dir;
        // The process number keeps test runs going on at the same time from sharing a file.
        // Deleting it next means each test starts without saved settings.
        snprintf(App.ini_path, sizeof App.ini_path, "%sprefsdlg_%lu.ini", dir,
                 GetCurrentProcessId());
        DeleteFileA(App.ini_path);
        Sys.MessageBoxA = RecordBox;
        g_boxes.clear();
        g_answer = IDOK;
        g_cleared = g_inits = 0;
        g_bytes = 3 * 1024;
        tables::DCache().DCache_Clear = Clear;
        tables::DCache().DCache_Init = Init;
        tables::DCache().DCache_BytesUsed = BytesUsed;
        tables::DCache().DCache_SetDirectory = SetDirectory;
        g_moves.clear();
        // Comes after the cache entries are filled in, here and in TearDown alike.
        tables::Apply();
    }
    void TearDown() override {
        // A test that stops at a failed assertion can leave the dialog open and the browser window
        // disabled; this and the next line undo both. The base class goes last because the windows
        // belong to it.
        if (HWND d = Prefs_DialogWindow()) DestroyWindow(d);
        App_EnableAllWindows(1, 1);
        Sys.MessageBoxA = Sys_Defaults().MessageBoxA;
        tables::DCache().DCache_Clear = nullptr;
        tables::DCache().DCache_Init = nullptr;
        tables::DCache().DCache_BytesUsed = nullptr;
        tables::DCache().DCache_SetDirectory = nullptr;
        tables::Apply();
        DeleteFileA(App.ini_path);
        BrowserWindowTest::TearDown();
    }
    // The dialog does not block: this returns while it is still open, so the test can work its
    // controls.
    HWND Open() {
        Prefs_OpenDialog(frame_);
        return Prefs_DialogWindow();
    }
    static std::string Text(HWND dlg, int id) {
        char b[1100];
        GetDlgItemTextA(dlg, id, b, sizeof b);
        return b;
    }
    // The fallback text tells a missing key from one written empty, which matters where a cleared
    // proxy must read as "".
    std::string Ini(const char* section, const char* key) {
        char b[1100];
        GetPrivateProfileStringA(section, key, "(none)", b, sizeof b, App.ini_path);
        return b;
    }
    // The temp directory with its closing backslash, so a file name can be appended directly.
    std::string temp_;
};

// The proxy URL is shown split into host and port, and 3 * 1024 bytes in use as "3". The FTP proxy
// equals the HTTP one and so counts as seeded from it, while the gopher proxy differs.
TEST_F(PrefsDialogTest, ShowsTheSettingsAndOkWritesTheChangedOnes) {
    strcpy(Prefs.http_proxy_server, "http://proxy.example:8080/");
    strcpy(Prefs.ftp_proxy_server, "http://proxy.example:8080/");  // seeded from it
    strcpy(Prefs.gopher_proxy_server, "http://gopher-proxy.example:70/");
    strcpy(Prefs.home_page, "http://home.example/");
    Prefs.disk_cache_size_kb = 512;
    HWND dlg = Open();
    ASSERT_NE(dlg, nullptr);
    // The browser window stays disabled while the dialog is open, as with a modal one.
    EXPECT_FALSE(IsWindowEnabled(frame_));
    EXPECT_EQ(Text(dlg, IDC_PREFS_PROXY_HOST), "proxy.example");
    EXPECT_EQ(Text(dlg, IDC_PREFS_PROXY_PORT), "8080");
    EXPECT_EQ(Text(dlg, IDC_PREFS_HOME_PAGE), "http://home.example/");
    EXPECT_EQ(Text(dlg, IDC_PREFS_CACHE_SIZE), "512");
    EXPECT_EQ(Text(dlg, IDC_PREFS_CACHE_USED), "3");
    EXPECT_EQ(Text(dlg, IDC_PREFS_FONT_MAIN), "Times New Roman");  // listed or not, it stays
    EXPECT_EQ(Text(dlg, IDC_PREFS_DISPLAY_SIZE), "Medium");
    // A second open brings the same dialog forward.
    Prefs_OpenDialog(frame_);
    EXPECT_EQ(Prefs_DialogWindow(), dlg);

    SetDlgItemTextA(dlg, IDC_PREFS_HOME_PAGE, "http://new-home.example/");
    SetDlgItemTextA(dlg, IDC_PREFS_PROXY_HOST, "");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_EQ(Prefs_DialogWindow(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(frame_));
    EXPECT_STREQ(Prefs.home_page, "http://new-home.example/");
    EXPECT_EQ(Ini("Main", "Home Page"), "http://new-home.example/");
    // Clearing the proxy clears the one seeded from it; a proxy of its own stays.
    EXPECT_EQ(Ini("Services", "HTTP_Proxy_Server"), "");
    EXPECT_EQ(Ini("Services", "FTP_Proxy_Server"), "");
    EXPECT_EQ(Ini("Services", "Gopher_Proxy_Server"), "http://gopher-proxy.example:70/");
}

// The home page field shows a file URL, but OK stores it only if the user changed the text.
// Otherwise the short "initial.htm" would turn into a full URL at the first OK. A port that is
// zero or not a number becomes 80.
TEST_F(PrefsDialogTest, HomePageUntouchedKeepsItsOwnFormAndPortsDefaultTo80) {
    strcpy(Prefs.home_page, "initial.htm");  // shown as a file URL
    struct Case {
        const char* port;
        const char* proxy;
    } cases[] = {{"abc", "http://cache.example:80/"},
                 {"0", "http://cache.example:80/"},
                 {"3128", "http://cache.example:3128/"}};
    for (const Case& c : cases) {
        HWND dlg = Open();
        ASSERT_NE(dlg, nullptr);
        EXPECT_NE(Text(dlg, IDC_PREFS_HOME_PAGE).find("initial.htm"), std::string::npos);
        SetDlgItemTextA(dlg, IDC_PREFS_PROXY_HOST, "cache.example");
        SetDlgItemTextA(dlg, IDC_PREFS_PROXY_PORT, c.port);
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
        Pump();
        EXPECT_STREQ(Prefs.http_proxy_server, c.proxy) << c.port;
        EXPECT_STREQ(Prefs.home_page, "initial.htm");
    }
}

TEST_F(PrefsDialogTest, ALetteredSizeLimitIsRefusedAndTheDialogStays) {
    Prefs.enable_disk_cache = 1;
    Prefs.disk_cache_size_kb = 2048;
    HWND dlg = Open();
    SetDlgItemTextA(dlg, IDC_PREFS_CACHE_SIZE, "12x");
    SetDlgItemTextA(dlg, IDC_PREFS_HOME_PAGE, "http://not-taken.example/");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    Pump();
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(Prefs_DialogWindow(), dlg);
    EXPECT_EQ(Prefs.enable_disk_cache, 1);
    EXPECT_EQ(Prefs.disk_cache_size_kb, 2048);
    // The home page was fine by itself, yet it is not stored either: a refused size keeps the
    // whole dialog from taking effect.
    EXPECT_STRNE(Prefs.home_page, "http://not-taken.example/");
    EXPECT_EQ(g_cleared, 0);
}

// Ticking the box with size 0 counts as switching off. Clearing happens only on the way from on to
// off and starting only on the way from off to on; the last row changes nothing and calls neither.
TEST_F(PrefsDialogTest, TurningTheCacheOffOrToZeroEmptiesItAndLeavesItOff) {
    struct Case {
        int16_t was_on;
        bool tick;
        const char* size;
        int cleared, inits;
        int16_t on;
    } cases[] = {
        {1, false, "100", 1, 0, 0},  // unticked: emptied
        {1, true, "0", 1, 0, 0},     // size 0: emptied and off
        {0, true, "100", 0, 1, 1},   // ticked: started
        {1, true, "100", 0, 0, 1},   // unchanged
    };
    for (const Case& c : cases) {
        Prefs.enable_disk_cache = c.was_on;
        g_cleared = g_inits = 0;
        g_bytes = 5 * 1024;
        HWND dlg = Open();
        CheckDlgButton(dlg, IDC_PREFS_CACHE_ENABLE, c.tick ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemTextA(dlg, IDC_PREFS_CACHE_SIZE, c.size);
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
        Pump();
        EXPECT_EQ(g_cleared, c.cleared) << c.size << c.tick;
        EXPECT_EQ(g_inits, c.inits) << c.size << c.tick;
        EXPECT_EQ(Prefs.enable_disk_cache, c.on) << c.size << c.tick;
        if (c.cleared) EXPECT_EQ(g_bytes, 0u);  // emptied with the cache on
    }
}

// Each change brings up one box first. OK goes ahead and the directory is stored with a closing
// backslash; Cancel keeps the old one. When both parent and child are missing the directory can't
// be created, so a second box follows and the old one stays.
TEST_F(PrefsDialogTest, ANewCacheDirectoryIsStoredOnlyWhenItExists) {
    strcpy(Prefs.disk_cache_directory, "C:\\old cache\\");
    std::string fresh = temp_ + "prefsdlg_cache_" + std::to_string(GetCurrentProcessId());
    std::string existing = temp_;  // exists already: taken without a complaint
    existing.pop_back();
    std::string unreachable = temp_ + "no such parent\\child";
    struct Case {
        std::string dir;
        int answer;
        size_t boxes;
        std::string stored;
    } cases[] = {
        {fresh, IDOK, 1, fresh + "\\"},
        {existing, IDOK, 1, existing + "\\"},
        {unreachable, IDOK, 2, "C:\\old cache\\"},
        {fresh + "2", IDCANCEL, 1, "C:\\old cache\\"},
    };
    for (const Case& c : cases) {
        // Rows that succeed change this setting, so it is put back before each one.
        strcpy(Prefs.disk_cache_directory, "C:\\old cache\\");
        g_boxes.clear();
        g_moves.clear();
        g_answer = c.answer;
        HWND dlg = Open();
        SetDlgItemTextA(dlg, IDC_PREFS_CACHE_DIR, c.dir.c_str());
        SendMessageA(dlg, WM_COMMAND, IDOK, 0);
        Pump();
        EXPECT_EQ(g_boxes.size(), c.boxes) << c.dir;
        if (!g_boxes.empty()) EXPECT_EQ(g_boxes[0].caption, "Cache Directory");
        if (c.boxes == 2)
            EXPECT_EQ(g_boxes[1].text, "Only one directory can be created at a time!");
        EXPECT_EQ(Prefs.disk_cache_directory, c.stored) << c.dir;
        // A new directory is handed to the cache, which carries the move out.
        EXPECT_EQ(g_moves, c.stored == "C:\\old cache\\" ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.stored})
            << c.dir;
    }
    // Removes the directory the first row had the dialog create. The declined one must never have
    // come into being.
    RemoveDirectoryA(fresh.c_str());
    EXPECT_EQ(GetFileAttributesA((fresh + "2").c_str()), INVALID_FILE_ATTRIBUTES);
}

// The picker reports by message, with the control in wParam and the colour in lParam; a wParam of
// 0 means it was cancelled and its colour is ignored. The link colour goes into Prefs on arrival,
// so Cancel does not take it back, while the edited news server is dropped.
TEST_F(PrefsDialogTest, ALinkColourTakesEffectAtOnceEvenWhenCancelled) {
    Prefs.anchor_color = RGB(0, 0, 255);
    HWND dlg = Open();
    SendMessageA(dlg, WM_DIALOG_RESULT, IDC_PREFS_LINK_SET, RGB(128, 0, 0));
    SendMessageA(dlg, WM_DIALOG_RESULT, 0, RGB(1, 1, 1));  // a cancelled picker
    SetDlgItemTextA(dlg, IDC_PREFS_NEWS_SERVER, "news.not-taken.example");
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_EQ(Prefs.anchor_color, RGB(128, 0, 0));
    EXPECT_STRNE(Prefs.nntp_server, "news.not-taken.example");
    EXPECT_TRUE(IsWindowEnabled(frame_));
}

}  // namespace
