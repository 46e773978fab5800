// Tests of the settings store and the helper command lines.
#include "browser/shell/prefs.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser/core/filetype.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/shell/app.h"
#include "browser/shell/toolbar.h"
#include "support/ini_fixture.h"

namespace {

// Adds nothing of its own to the ini fixture. The tests put settings into the ini text or straight
// into the global Prefs, run one of the Prefs functions, and check Prefs, the file or the returned
// path. Tests that load more than once call Prefs_SetDefaults before each further Prefs_Load, so a
// value left over from an earlier load can't pass for one just read.
class PrefsTest : public IniFixture {};

// No ini text is written here, so every value checked is one that Prefs_Load leaves in place when
// it finds no key.
TEST_F(PrefsTest, DefaultsWithoutAFile) {
    Prefs_Load();
    EXPECT_EQ(Prefs.window_width, 500);
    EXPECT_EQ(Prefs.window_height, 400);
    // With CW_USEDEFAULT as x, Windows picks the place of an overlapped window itself, so the 0 in
    // y is not a coordinate. The cast gives both sides the same integer type.
    EXPECT_EQ(Prefs.window_x, (int32_t)CW_USEDEFAULT);
    EXPECT_EQ(Prefs.window_y, 0);
    EXPECT_EQ(Prefs.enable_disk_cache, 0);
    EXPECT_EQ(Prefs.disk_cache_size_kb, 2048);
    EXPECT_EQ(Prefs.display_inline_images, 1);
    EXPECT_EQ(Prefs.use_async_dns, 1);
    EXPECT_EQ(Prefs.show_toolbar, 0);
    EXPECT_STREQ(Prefs.font_main, "Times New Roman");
    EXPECT_STREQ(Prefs.font_header, "Arial");
    EXPECT_STREQ(Prefs.font_monospace, "Courier New");
    EXPECT_STREQ(Prefs.default_character_set, "iso-8859-1");
    EXPECT_STREQ(Prefs.home_page, "initial.htm");
    EXPECT_STREQ(Prefs.help_file, "help/topics.htm");
    EXPECT_STREQ(Prefs.hotlist_file, "hotlist.htm");
    EXPECT_STREQ(Prefs.globhist_file, "globhist.htm");
    EXPECT_EQ(Prefs.anchor_color, RGB(0, 0, 255));
    EXPECT_EQ(Prefs.anchor_color_visited, RGB(0, 128, 128));
    // The two colours depend on the desktop theme, so they are compared with what the system
    // reports now and not with fixed numbers.
    EXPECT_EQ(Prefs_GetTextColor(), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(Prefs_GetBackgroundColor(), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Prefs.reformat_handling, 1);
    EXPECT_EQ(Prefs.document_cache_number, 4);
    EXPECT_EQ(Prefs.image_cache_number, 50);
    EXPECT_EQ(Prefs.history_expire_days, 60);
    EXPECT_EQ(Prefs.socket_connect_timeout, 120);
    EXPECT_EQ(Prefs.max_connections, 5);
    EXPECT_FLOAT_EQ(Prefs.page_setup.margin_left, 0.75f);
    EXPECT_FLOAT_EQ(Prefs.page_setup.margin_bottom, 0.75f);
    EXPECT_STREQ(Prefs.page_setup.header_left, "&w");
    EXPECT_STREQ(Prefs.page_setup.header_right, "Page &p of &P");
    EXPECT_STREQ(Prefs.page_setup.footer_left, "&D");
    EXPECT_STREQ(Prefs.page_setup.footer_right, "&t");
    EXPECT_EQ(Prefs.custom_url_menu_enabled, 0);
    EXPECT_EQ(Prefs.custom_url_menu, nullptr);
    // Loading also fills the file-type table; with no file it holds the six built-in entries.
    EXPECT_EQ(Hash_Count(App.file_types), 6);
}

// A key that is present with any other text counts as no. It does not fall back to the default,
// which is kept for missing keys.
TEST_F(PrefsTest, BooleansTakeYesOrTrueInAnyCase) {
    WriteIni(
        "[Main]\n"
        "Strict_HTML=TRUE\n"
        "Kiosk=Yes\n"
        "Display Inline Images=1\n"
        "Dither_Colors=\n"
        "Anchor Underline=on\n"
        "Show Toolbar=true\n"
        "[Services]\n"
        "Use_Async_DNS=no\n"
        "Use_Velcor=YES\n");
    Prefs_Load();
    EXPECT_EQ(Prefs.strict_html, 1);
    EXPECT_EQ(Prefs.kiosk, 1);
    // "1" is not one of the accepted words, so it switches off a setting whose default is 1. A
    // parser that kept the default for unknown text would fail here.
    EXPECT_EQ(Prefs.display_inline_images, 0);
    EXPECT_EQ(Prefs.dither_colors, 0);
    EXPECT_EQ(Prefs.anchor_underline, 0);
    EXPECT_EQ(Prefs.show_toolbar, 1);
    EXPECT_EQ(Prefs.use_async_dns, 0);
    EXPECT_EQ(Prefs.use_velcor, 1);
    // Keys that are missing keep their defaults, yes or no.
    EXPECT_EQ(Prefs.display_images_progressively, 1);
    EXPECT_EQ(Prefs.disable_keepalive, 0);
}

// Proxy_Server seeds all three protocols and a protocol's own key then replaces its seed. The
// seeding goes one way: HTTP_Proxy_Server alone leaves the gopher and FTP proxies empty. An empty
// Proxy_Server seeds nothing.
TEST_F(PrefsTest, GeneralProxyIsTheDefaultOfAllThree) {
    struct Case {
        const char* services;
        const char* http;
        const char* gopher;
        const char* ftp;
    } cases[] = {
        {"Proxy_Server=http://p:8080/\n", "http://p:8080/", "http://p:8080/", "http://p:8080/"},
        {"Proxy_Server=http://p:8080/\nFTP_Proxy_Server=http://f/\n", "http://p:8080/",
         "http://p:8080/", "http://f/"},
        {"HTTP_Proxy_Server=http://h/\n", "http://h/", "", ""},
        {"Proxy_Server=\nGopher_Proxy_Server=http://g/\n", "", "http://g/", ""},
    };
    for (const Case& c : cases) {
        NewIni(std::string("[Services]\n") + c.services);
        // Needed between the rows: the third row expects empty gopher and FTP proxies, and the
        // rows before it have just filled both.
        Prefs_SetDefaults();
        Prefs_Load();
        EXPECT_STREQ(Prefs.http_proxy_server, c.http) << c.services;
        EXPECT_STREQ(Prefs.gopher_proxy_server, c.gopher) << c.services;
        EXPECT_STREQ(Prefs.ftp_proxy_server, c.ftp) << c.services;
    }
}

// The two coordinates stand or fall together. If either is missing, negative or greater than the
// screen measure, the pair becomes CW_USEDEFAULT and 0; "x=10, y=-1" therefore loses its usable 10
// as well. A coordinate equal to the screen measure is still accepted, as the last row shows.
TEST_F(PrefsTest, WindowPlaceOffTheScreenFallsBack) {
    // Read at run time so that the rows on the edge fit whatever screen the test runs on.
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        std::string keys;
        int32_t x, y;
    } cases[] = {
        {"width=640\nheight=480\n", (int32_t)CW_USEDEFAULT, 0},
        {"x=100\ny=50\n", 100, 50},
        {"x=-5\ny=10\n", (int32_t)CW_USEDEFAULT, 0},
        {"x=10\ny=-1\n", (int32_t)CW_USEDEFAULT, 0},
        {"x=" + std::to_string(cx + 1) + "\ny=10\n", (int32_t)CW_USEDEFAULT, 0},
        {"x=10\ny=" + std::to_string(cy + 1) + "\n", (int32_t)CW_USEDEFAULT, 0},
        {"x=" + std::to_string(cx) + "\ny=" + std::to_string(cy) + "\n", cx, cy},
    };
    for (const Case& c : cases) {
        NewIni("[Document Windows]\n" + c.keys);
        Prefs_SetDefaults();
        Prefs_Load();
        EXPECT_EQ(Prefs.window_x, c.x) << c.keys;
        EXPECT_EQ(Prefs.window_y, c.y) << c.keys;
    }
    // The first row loaded a width of 640 and the last row names none, so 500 here shows that the
    // reset restores the size too.
    EXPECT_EQ(Prefs.window_width, 500);
    NewIni("[Document Windows]\nwidth=640\nheight=480\n");
    Prefs_SetDefaults();
    Prefs_Load();
    EXPECT_EQ(Prefs.window_width, 640);
    EXPECT_EQ(Prefs.window_height, 480);
}

// In kiosk mode Number=7 is ignored and the count becomes 0, not the usual default of 4.
TEST_F(PrefsTest, KioskDoesNotReadTheDocumentCache) {
    for (int kiosk = 0; kiosk < 2; ++kiosk) {
        NewIni(std::string("[Main]\nKiosk=") + (kiosk ? "yes" : "no") +
               "\n[Document Caching]\nNumber=7\n");
        Prefs_SetDefaults();
        Prefs_Load();
        EXPECT_EQ(Prefs.document_cache_number, kiosk ? 0 : 7);
    }
}

// One file with awkward values: numbers beyond 16 bits, a negative number, words where numbers
// belong, partial colours and texts longer than their fields.
TEST_F(PrefsTest, NumbersAndTextsFromTheFile) {
    WriteIni(
        "[MainDiskCache]\n"
        "Size_Kilobytes=100000\n"
        "Verify_Policy=2\n"
        "[Main]\n"
        "History_Expire_Days=-1\n"
        "Reformat_Handling=0\n"
        "Max_Connections=abc\n"
        "Accept_Language_Header=" +
        std::string(40, 'l') +
        "\n"
        "[Mailto]\n"
        "Email_Server=mail.one\n"
        "SMTP_Server=mail.two\n"
        "[Image Caching]\n"
        "Number=70000\n"
        "[Settings]\n"
        "Anchor Color=10,20\n"
        "Anchor Color Visited=garbage\n"
        "Text_Color=1,2,3\n"
        "[PageSetup]\n"
        "margin_left=1.5\n"
        "margin_top=none\n"
        "header_left=" +
        std::string(80, 'h') + "\n");
    Prefs_Load();
    EXPECT_EQ(Prefs.disk_cache_size_kb, 100000);  // beyond 16 bits
    EXPECT_EQ(Prefs.image_cache_number, 70000);
    EXPECT_EQ(Prefs.disk_cache_verify_policy, 2);
    EXPECT_EQ(Prefs.history_expire_days, -1);
    EXPECT_EQ(Prefs.reformat_handling, 0);
    EXPECT_EQ(Prefs.max_connections, 0);  // not a number
    // Forty letters go in and 31 are kept; a text that is too long is cut, not rejected.
    EXPECT_EQ(std::string(Prefs.accept_language_header), std::string(31, 'l'));
    // Both keys fill the same field and SMTP_Server wins when both are present. The second load
    // below shows that Email_Server is enough by itself.
    EXPECT_STREQ(Prefs.email_server, "mail.two");
    EXPECT_EQ(Prefs.anchor_color, RGB(10, 20, 255));  // only the numbers given change
    // The text holds no number at all, so all three parts of the default colour stay.
    EXPECT_EQ(Prefs.anchor_color_visited, RGB(0, 128, 128));
    EXPECT_EQ(Prefs.text_color, RGB(1, 2, 3));
    EXPECT_FLOAT_EQ(Prefs.page_setup.margin_left, 1.5f);
    // A margin that is present but not a number reads as 0, while the missing margin_right below
    // keeps its default of 0.75.
    EXPECT_FLOAT_EQ(Prefs.page_setup.margin_top, 0.0f);
    EXPECT_FLOAT_EQ(Prefs.page_setup.margin_right, 0.75f);
    EXPECT_EQ(std::string(Prefs.page_setup.header_left),
              std::string(64, 'h'));  // all the dialog takes

    // Same field, now without an SMTP_Server key to override it.
    NewIni("[Mailto]\nEmail_Server=mail.one\n");
    Prefs_SetDefaults();
    Prefs_Load();
    EXPECT_STREQ(Prefs.email_server, "mail.one");
}

// Only four fields are changed before saving. The rest are written with their defaults, so the
// file names each listed key whether or not it was touched.
TEST_F(PrefsTest, SaveWritesEveryKeyInOrder) {
    Prefs.enable_disk_cache = 1;
    strcpy(Prefs.email_server, "smtp.example");
    Prefs.anchor_color = RGB(1, 2, 3);
    // Margins are written with six decimals, so this one must appear as "1.250000" below.
    Prefs.page_setup.margin_top = 1.25f;
    Prefs_Save();
    // Section names in file order, each with its keys in file order.
    std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"MainDiskCache", {"Size_Kilobytes", "Verify_Policy", "Clear_On_Exit", "Directory"}},
        {"Main",
         {"Use_System_Colors", "Ignore_Document_Attributes", "Enable_Disk_Cache",
          "Reformat_Handling", "Display_Text_Size", "Print_Text_Size", "Show Server Errors",
          "Display Inline Images", "Dither_Colors", "Display_Images_Progressively",
          "Anchor Underline", "Delete_Temp_Files_On_Exit", "History_Expire_Days",
          "Anchor_Visitation_Horizon", "Accept_Language_Header", "Home Page", "Show Toolbar"}},
        {"Fonts", {"Main", "Header", "Monospace"}},
        {"Mailto", {"Email_Address", "Email_Server", "SMTP_Server"}},
        {"Services",
         {"HTTP_Proxy_Server", "Gopher_Proxy_Server", "FTP_Proxy_Server", "NNTP_Server",
          "No_Proxy"}},
        {"Settings", {"Anchor Color", "Anchor Color Visited", "Text_Color", "Background_Color"}},
        {"PageSetup",
         {"margin_left", "margin_top", "margin_right", "margin_bottom", "header_left",
          "header_right", "footer_left", "footer_right"}},
    };
    auto sections = ReadSections();
    ASSERT_GE(sections.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sections[i].first, expected[i].first);
        // Comparing whole vectors makes a missing, extra or swapped key fail, not just a wrong
        // name.
        EXPECT_EQ(sections[i].second, expected[i].second) << expected[i].first;
    }
    // The file-type sections follow, [Helpers] last.
    EXPECT_EQ(sections[expected.size()].first, "Viewers");
    EXPECT_EQ(sections.back().first, "Helpers");

    // A mix of changed fields and defaults, read back as raw text. The one email_server field must
    // appear under both Email_Server and SMTP_Server.
    struct Value {
        const char* section;
        const char* key;
        const char* text;
    } values[] = {
        {"MainDiskCache", "Size_Kilobytes", "2048"},
        {"Main", "Enable_Disk_Cache", "yes"},
        {"Main", "Show Toolbar", "no"},
        {"Main", "Reformat_Handling", "1"},
        {"Main", "History_Expire_Days", "60"},
        {"Mailto", "Email_Server", "smtp.example"},
        {"Mailto", "SMTP_Server", "smtp.example"},
        {"Settings", "Anchor Color", "1,2,3"},
        {"PageSetup", "margin_top", "1.250000"},
        {"PageSetup", "header_right", "Page &p of &P"},
        {"Main", "Home Page", "initial.htm"},
    };
    for (const Value& v : values) EXPECT_EQ(Read(v.section, v.key), v.text) << v.key;
    // Keys that only the user edits are not written.
    EXPECT_EQ(Read("Main", "Kiosk"), kMissing);
    // Saving leaves these keys out even though Prefs_Load reads them, so a field added to the
    // loader does not reach the file by itself.
    EXPECT_EQ(Read("Main", "Temp_Directory"), kMissing);
    EXPECT_EQ(Read("Services", "Proxy_Server"), kMissing);
    // The window place is written by Prefs_SaveWindowSize, not by Prefs_Save.
    EXPECT_EQ(Read("Document Windows", "width"), kMissing);
}

// Covers one field of each sort that has its own text form: large number, small number, yes or no,
// colour, float, path and command line.
TEST_F(PrefsTest, SavedSettingsReadBackTheSame) {
    Prefs.disk_cache_size_kb = 123456;
    strcpy(Prefs.disk_cache_directory, "C:\\cache");
    Prefs.display_text_size = 4;
    Prefs.ignore_document_attributes = 1;
    Prefs.background_color = RGB(200, 100, 50);
    strcpy(Prefs.font_main, "Georgia");
    strcpy(Prefs.no_proxy, "localhost");
    strcpy(Prefs.home_page, "http://home.example/");
    Prefs.page_setup.margin_right = 0.5f;
    strcpy(Prefs.page_setup.footer_right, "end &p");
    // The %s must come back untouched: it is a placeholder for the helper's argument and must not
    // be expanded while saving or loading.
    strcpy(Prefs.helper_telnet, "telnet.exe %s");
    Prefs.reformat_handling = 0;
    // A copy by value, taken before the reset overwrites Prefs, so the checks can still refer to
    // what was saved.
    Preferences saved = Prefs;
    Prefs_Save();
    // Without this reset the fields would still hold the values set above and the test would pass
    // even if nothing had been read.
    Prefs_SetDefaults();
    Prefs_Load();
    EXPECT_EQ(Prefs.disk_cache_size_kb, saved.disk_cache_size_kb);
    EXPECT_STREQ(Prefs.disk_cache_directory, saved.disk_cache_directory);
    EXPECT_EQ(Prefs.display_text_size, 4);
    EXPECT_EQ(Prefs.ignore_document_attributes, 1);
    EXPECT_EQ(Prefs.background_color, saved.background_color);
    EXPECT_STREQ(Prefs.font_main, "Georgia");
    EXPECT_STREQ(Prefs.no_proxy, "localhost");
    EXPECT_STREQ(Prefs.home_page, "http://home.example/");
    EXPECT_FLOAT_EQ(Prefs.page_setup.margin_right, 0.5f);
    EXPECT_STREQ(Prefs.page_setup.footer_right, "end &p");
    EXPECT_STREQ(Prefs.helper_telnet, "telnet.exe %s");
    EXPECT_EQ(Prefs.reformat_handling, 0);
}

// A URL passes through unchanged. A drive path becomes a file URL with ':' turned into '|' and
// backslashes into slashes, and a bare name is first placed in the program directory, C:\navora.
TEST_F(PrefsTest, HomePageForms) {
    struct Case {
        const char* home;
        const char* url;
    } cases[] = {
        {"http://host/page.html", "http://host/page.html"},
        {"file:///C|/x.htm", "file:///C|/x.htm"},
        {"C:\\web\\home.htm", "file:///C|/web/home.htm"},
        {"home.htm", "file:///C|/navora/home.htm"},
        {"news:word", "file:///C|/navora/news:word"},  // neither '/' nor '\': a file name
    };
    // Room for 1024 characters and the terminator, the size the overflow check at the end counts
    // on.
    char url[1025];
    for (const Case& c : cases) {
        strcpy(Prefs.home_page, c.home);
        Prefs_GetHomePageURL(url);
        EXPECT_STREQ(url, c.url) << c.home;
    }
    // The start page does not follow the home page setting: home_page still holds "news:word" from
    // the last row.
    Prefs_GetStartPageURL(url);
    EXPECT_STREQ(url, "file:///C|/navora/initial.htm");
    // The longest home page never overflows the URL.
    memset(Prefs.home_page, 'a', 1024);
    Prefs.home_page[1024] = 0;
    // The backslash makes this something other than a bare file name, so it is not handled like
    // "home.htm" above.
    Prefs.home_page[1] = '\\';
    // Filling the whole buffer with 'x' removes any old terminator. A length of 1024 then shows
    // that the function wrote one in the last byte.
    memset(url, 'x', sizeof url);
    Prefs_GetHomePageURL(url);
    EXPECT_EQ(strlen(url), 1024u);
}

// Only a bare file name is placed in the Windows directory. A drive letter or a backslash anywhere
// makes the setting a path that is returned as written, even if it is relative, like
// "sub\hot.htm".
TEST_F(PrefsTest, PathsInTheWindowsDirectory) {
    char windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    std::string dir = std::string(windows) + "\\";
    char out[MAX_PATH];
    Prefs_GetWindowsDir(out);
    EXPECT_EQ(out, dir);
    Prefs_GetProgramDir(out);
    EXPECT_STREQ(out, "C:\\navora\\");

    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"hotlist.htm", dir + "hotlist.htm"},
        {"D:\\lists\\hot.htm", "D:\\lists\\hot.htm"},
        {"c:hot.htm", "c:hot.htm"},
        {"sub\\hot.htm", "sub\\hot.htm"},
    };
    // The hotlist and the history file follow the same rule, so each row is run through both.
    for (const Case& c : cases) {
        strcpy(Prefs.hotlist_file, c.name);
        strcpy(Prefs.globhist_file, c.name);
        Prefs_GetHotlistPath(out);
        EXPECT_EQ(out, c.path);
        Prefs_GetHistoryPath(out);
        EXPECT_EQ(out, c.path);
    }
}

// The result is the length without the added backslash: "C:\tmp" gives 6 although seven characters
// are written.
TEST_F(PrefsTest, TempDirEndsWithABackslash) {
    char out[MAX_PATH];
    WriteIni("[Main]\nTemp_Directory=C:\\tmp\n");
    Prefs_Load();
    // The second call catches a backslash being added to the setting itself, which would raise the
    // returned length to 7.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(Prefs_GetTempDir(sizeof out, 0, out), 6u);
        EXPECT_STREQ(out, "C:\\tmp\\");
    }
    EXPECT_STREQ(Prefs.temp_directory, "C:\\tmp");  // the setting stays as written

    // A setting that already ends in a backslash does not get a second one.
    strcpy(Prefs.temp_directory, "C:\\tmp\\");
    Prefs_GetTempDir(sizeof out, 0, out);
    EXPECT_STREQ(out, "C:\\tmp\\");

    // A buffer too small is left alone, or with force takes what fits and no more.
    strcpy(Prefs.temp_directory, "C:\\a\\long\\directory");
    char small[8];
    memset(small, '#', sizeof small);
    // The directory has 19 characters and the stated size is 5, so nothing is written. The return
    // value still tells the caller the full length.
    EXPECT_EQ(Prefs_GetTempDir(5, 0, small), 19u);
    EXPECT_EQ(small[0], '#');
    // With force, four characters and the terminator fill the five bytes: "C:\a". The byte after
    // them must keep its '#'.
    EXPECT_EQ(Prefs_GetTempDir(5, 1, small), 19u);
    EXPECT_STREQ(small, "C:\\a");
    EXPECT_EQ(small[5], '#');

    // An empty setting falls back to the Windows directory, again with the length counted before
    // the backslash.
    Prefs.temp_directory[0] = 0;
    char windows[MAX_PATH];
    UINT length = GetWindowsDirectoryA(windows, sizeof windows);
    EXPECT_EQ(Prefs_GetTempDir(sizeof out, 0, out), length);
    EXPECT_EQ(std::string(out), std::string(windows) + "\\");
}

// The items cycle through four forms: title with URL, title with command, URL alone and nothing at
// all. The file offers 40, the loader stops after item 32, and the repeated title of item 5 leaves
// 31 entries.
TEST_F(PrefsTest, CustomMenuReadsAtMost32Items) {
    std::string ini = "[Custom_URL_Menu]\nEnable=yes\nCount=40\n";
    for (int i = 1; i <= 40; ++i) {
        std::string n = std::to_string(i);
        // Item 5 repeats the title of item 1 and is dropped.
        std::string page = i == 5 ? "Page 1" : "Page " + n;
        if (i % 4 == 1) ini += "Title_" + n + "=" + page + "\nURL_" + n + "=http://h/" + n + "\n";
        if (i % 4 == 2)
            ini += "Title_" + n + "=Tool " + n + "\ncommand_" + n + "=tool.exe " + n + "\n";
        if (i % 4 == 3) ini += "URL_" + n + "=http://untitled/" + n + "\n";
        // i % 4 == 0: neither: a separator
    }
    WriteIni(ini);
    Prefs_Load();
    ASSERT_EQ(Prefs.custom_url_menu_enabled, 1);
    EXPECT_STREQ(Prefs.custom_url_menu_name, "URL");
    HashTable* menu = Prefs.custom_url_menu;
    EXPECT_EQ(Hash_Count(menu), 31);

    // The first five entries in table order. A command is stored with '+' in front, a URL without
    // a title serves as its own title, and a separator has the value "-". Item 5 was dropped, so
    // index 4 holds item 6.
    struct Item {
        const char* title;
        const char* value;
    } items[] = {
        {"Page 1", "http://h/1"},
        {"Tool 2", "+tool.exe 2"},
        {"http://untitled/3", "http://untitled/3"},
        {"__CustomURLSeparator3", "-"},
        {"Tool 6", "+tool.exe 6"},
    };
    for (int i = 0; i < 5; ++i) {
        const char *title = nullptr, *value = nullptr;
        ASSERT_EQ(Hash_GetByIndex(menu, i, &title, &value, nullptr), 0);
        EXPECT_STREQ(title, items[i].title);
        EXPECT_STREQ(value, items[i].value);
    }
    const char* value = nullptr;
    // Separator names use the item number less one: item 4 gives 3 and item 32 gives 31. They do
    // not follow the table index, which here is one lower because of the dropped item.
    EXPECT_GE(Hash_Find(menu, "__CustomURLSeparator31", &value, nullptr), 0);  // item 32
    // Item 33 has a title and a URL in the file, so its absence comes from the limit. Item 29 is
    // the last titled page below it.
    EXPECT_LT(Hash_Find(menu, "Page 33", nullptr, nullptr), 0);
    EXPECT_GE(Hash_Find(menu, "Page 29", &value, nullptr), 0);
    EXPECT_STREQ(value, "http://h/29");
}

// Without a yes in Enable, neither the name nor the items are taken. With it, a negative or
// unreadable Count still leaves the menu enabled, named "URL" unless Name says otherwise, but with
// no items. Count also bounds the reading: with Count=1, URL_2 is ignored.
TEST_F(PrefsTest, CustomMenuNeedsEnable) {
    struct Case {
        const char* ini;
        int enabled;
        const char* name;
        int32_t items;
    } cases[] = {
        {"[Custom_URL_Menu]\nCount=2\nURL_1=http://a/\n", 0, "", 0},
        {"[Custom_URL_Menu]\nEnable=no\nCount=1\nURL_1=http://a/\n", 0, "", 0},
        {"[Custom_URL_Menu]\nEnable=yes\nName=&Sites\nCount=-3\nURL_1=http://a/\n", 1, "&Sites", 0},
        {"[Custom_URL_Menu]\nEnable=true\nCount=x\nURL_1=http://a/\n", 1, "URL", 0},
        {"[Custom_URL_Menu]\nEnable=yes\nCount=1\nURL_1=http://a/\nURL_2=http://b/\n", 1, "URL", 1},
    };
    for (const Case& c : cases) {
        NewIni(c.ini);
        Prefs_SetDefaults();
        Prefs_Load();
        EXPECT_EQ(Prefs.custom_url_menu_enabled, c.enabled) << c.ini;
        EXPECT_STREQ(Prefs.custom_url_menu_name, c.name) << c.ini;
        EXPECT_EQ(Hash_Count(Prefs.custom_url_menu), c.items) << c.ini;
    }
}

// Saving the place updates both the file and Prefs in one call, with no Prefs_Save needed.
TEST_F(PrefsTest, WindowSizeAtExit) {
    HWND frame = CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200,
                                 nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(frame, nullptr);
    Prefs_SaveWindowSize(frame);
    EXPECT_EQ(Read("Document Windows", "width"), "300");
    EXPECT_EQ(Read("Document Windows", "height"), "200");
    EXPECT_EQ(Read("Document Windows", "x"), "30");
    EXPECT_EQ(Read("Document Windows", "y"), "40");
    EXPECT_EQ(Prefs.window_width, 300);
    EXPECT_EQ(Prefs.window_y, 40);

    // The window gets a new place and size before it is minimized, so a save that took either the
    // icon's or the restored rectangle would show up. The values of the first save must stay.
    MoveWindow(frame, 50, 60, 320, 240, FALSE);
    ShowWindow(frame, SW_MINIMIZE);
    // Makes sure the minimized case is really the one being tested.
    ASSERT_TRUE(IsIconic(frame));
    Prefs_SaveWindowSize(frame);
    EXPECT_EQ(Read("Document Windows", "width"), "300");
    EXPECT_EQ(Prefs.window_x, 30);
    DestroyWindow(frame);
}

TEST_F(PrefsTest, FreeAtExitReleasesTheTables) {
    // Releases whatever tables exist already, so that the count taken next is a baseline without
    // them.
    Prefs_FreeAtExit();
    int32_t live = Mem_LiveCount();
    WriteIni("[Custom_URL_Menu]\nEnable=yes\nCount=1\nURL_1=http://a/\n");
    Prefs_SetDefaults();
    Prefs_Load();
    // Both tables must exist before the second release, or an unchanged block count would prove
    // nothing.
    ASSERT_NE(Prefs.custom_url_menu, nullptr);
    Prefs_FreeAtExit();
    EXPECT_EQ(Prefs.custom_url_menu, nullptr);
    EXPECT_EQ(App.file_types, nullptr);
    EXPECT_EQ(Mem_LiveCount(), live);
}

}  // namespace

namespace {

// ButtonBar_Table is given no mode; the table it returns follows from the settings loaded last.
// Kiosk mode has 2 buttons, the normal toolbar 13.
TEST_F(PrefsTest, LoadChoosesTheToolbarTable) {
    for (int kiosk = 0; kiosk < 2; ++kiosk) {
        NewIni(std::string("[Main]\nKiosk=") + (kiosk ? "yes" : "no") + "\n");
        Prefs_SetDefaults();
        Prefs_Load();
        int count = 0;
        const ToolbarButton* rows = ButtonBar_Table(&count);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(count, kiosk ? 2 : 13);
        EXPECT_EQ(rows[0].command, kiosk ? 20 : 22);  // Back, or Home
    }
}

// Kept in 16 bits, 102400 would turn into 36864, so both the written text and the value read back
// are checked.
TEST_F(PrefsTest, LargeCacheSizeSurvivesARoundTrip) {
    Prefs.disk_cache_size_kb = 100 * 1024;  // 100 MB, beyond 16 bits
    Prefs_Save();
    EXPECT_EQ(Read("MainDiskCache", "Size_Kilobytes"), "102400");
    Prefs_SetDefaults();
    Prefs_Load();
    EXPECT_EQ(Prefs.disk_cache_size_kb, 102400);
}

// Each %s is replaced by the argument and everything else is copied as it stands, including other
// percent signs. In "%%s" the first '%' is copied and the "%s" after it replaced, giving "%arg". A
// null command or argument counts as empty text.
TEST(HelperCommand, PlaceholdersAreTextNotFormats) {
    struct Case {
        const char* command;
        const char* argument;
        const char* line;
    } cases[] = {
        {"viewer.exe %s", "C:\\tmp\\a.gif", "viewer.exe C:\\tmp\\a.gif"},
        {"cmp.exe %s %s", "x", "cmp.exe x x"},
        {"tool.exe", "x", "tool.exe"},
        {"p.exe %d %n %x %%s 100%", "arg", "p.exe %d %n %x %arg 100%"},
        {"q.exe %s", "%s%n%d", "q.exe %s%n%d"},  // the argument is never read as a format
        {"", "x", ""},
        {nullptr, "x", ""},
        {"r.exe %s", nullptr, "r.exe "},
    };
    for (const Case& c : cases) {
        char out[64];
        Prefs_FormatHelperCommand(out, sizeof out, c.command, c.argument);
        // The message must not stream a null pointer, so the row with the null command gets a
        // label.
        EXPECT_STREQ(out, c.line) << (c.command ? c.command : "(null)");
    }
    // Eight bytes hold seven characters and the terminator, so the argument is cut after "def".
    char small[8];
    Prefs_FormatHelperCommand(small, sizeof small, "abc %s", "defghij");
    EXPECT_STREQ(small, "abc def");
}

}  // namespace
