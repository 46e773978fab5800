// Tests of the menus and their greying.
#include <windows.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "browser/core/hash.h"
#include "commands_fixture.h"

namespace {
using namespace cmdtest;

// Menus are compared here as plain lists of id and text, read back from the loaded resource or
// from a menu that the program has changed. The same menu resource then goes through
// Frame_InitMenu, Frame_MenuSelect and CustomMenu_Build, to check the greying, the help line and
// the added popup.
struct Item {
    int id;  // 0 for a separator
    std::string text;
};

// Reads the popup by position, so the order of the items is checked as well. A separator gets id 0
// and has an empty text; the other texts keep their "&" marks and the key name after the tab.
std::vector<Item> Items(HMENU popup) {
    std::vector<Item> out;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        char text[128] = "";
        GetMenuStringA(popup, i, text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(popup, i, MF_BYPOSITION);
        out.push_back({(state & MF_SEPARATOR) ? 0 : (int)GetMenuItemID(popup, i), text});
    }
    return out;
}

// Needed to compare whole vectors of items with EXPECT_EQ.
bool operator==(const Item& a, const Item& b) { return a.id == b.id && a.text == b.text; }

TEST(Menus, FrameMenuHasEveryPopupAndItem) {
    // Loaded from the test program's own module, so the menu resource must be linked into it.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDM_FRAME_MENU));
    ASSERT_NE(menu, nullptr);
    std::vector<std::pair<std::string, std::vector<Item>>> expected = {
        {"&File",
         {{2, "&New Window\tCtrl+N"},
          {3, "Open &URL...\tCtrl+U"},
          {4, "&Open Local...\tCtrl+O"},
          {5, "&Close\tAlt+F4"},
          {6, "&Save As...\tCtrl+S"},
          {0, ""},
          {8, "Pa&ge Setup..."},
          {7, "&Print...\tCtrl+P"},
          {0, ""},
          {10, "E&xit Quellin"}}},
        {"&Edit",
         {{153, "&Undo\tCtrl+Z"},
          {11, "Cu&t\tCtrl+X"},
          {12, "&Copy\tCtrl+C"},
          {13, "&Paste\tCtrl+V"},
          {14, "Select &All\tCtrl+A"},
          {0, ""},
          {15, "&Find...\tCtrl+F"},
          {16, "Find A&gain\tCtrl+G"},
          {0, ""},
          {17, "&View Source"},
          {0, ""},
          {18, "P&references..."},
          {19, "&Helpers..."}}},
        {"&Navigate",
         {{20, "&Back\tCtrl+B"},
          {21, "&Forward"},
          {22, "Ho&me"},
          {0, ""},
          {23, "H&istory...\tCtrl+Y"},
          {24, "&Hotlist...\tCtrl+H"},
          {25, "&Add Current to Hotlist"},
          {0, ""},
          {26, "&Load Missing Images"},
          {27, "&Reload\tCtrl+R"}}},
        {"&Window", {{28, "&Tile"}, {29, "&Cascade"}, {0, ""}}},
        {"&Help", {{30, "Quellin &Help Page\tF1"}, {0, ""}, {31, "&About Quellin..."}}},
    };
    // An ASSERT, because the loop below pairs the popups by position and a different count would
    // make each later comparison meaningless.
    ASSERT_EQ(GetMenuItemCount(menu), (int)expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        char text[64] = "";
        GetMenuStringA(menu, (UINT)i, text, sizeof text, MF_BYPOSITION);
        EXPECT_EQ(text, expected[i].first);
        EXPECT_EQ(Items(GetSubMenu(menu, (int)i)), expected[i].second) << expected[i].first;
    }
    DestroyMenu(menu);
}

// Compares the table as a set, so the order of the entries in the resource does not matter.
TEST(Menus, AcceleratorsAreExactlyTheListedKeys) {
    HACCEL table =
        LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDA_FRAME_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    ACCEL keys[64];
    int n = CopyAcceleratorTableA(table, keys, 64);
    std::set<std::tuple<int, int, int>> got;  // (modifiers, key, command)
    for (int i = 0; i < n; ++i) {
        // Without FVIRTKEY the key would be a character code, not a virtual key, and could not be
        // compared with values such as VK_INSERT.
        EXPECT_TRUE(keys[i].fVirt & FVIRTKEY);
        // The mask keeps only the modifier keys; FVIRTKEY and other flags would otherwise make
        // equal keys look different.
        got.insert({keys[i].fVirt & (FCONTROL | FSHIFT | FALT), keys[i].key, keys[i].cmd});
    }
    const int C = FCONTROL, S = FSHIFT;
    std::set<std::tuple<int, int, int>> expected = {
        {C, 'N', 2},        {C, 'U', 3},  {C, 'O', 4},        {C, 'S', 6},
        {C, 'P', 7},        {C, 'X', 11}, {S, VK_DELETE, 11}, {C, 'C', 12},
        {C, VK_INSERT, 12}, {C, 'V', 13}, {S, VK_INSERT, 13}, {C, 'A', 14},
        {C, 'F', 15},       {C, 'G', 16}, {C, 'B', 20},       {C, 'Y', 23},
        {C, 'H', 24},       {C, 'R', 27}, {0, VK_F1, 30},     {C | S, VK_F9, 10},
        {C, VK_TAB, 44},
    };
    EXPECT_EQ(got, expected);
    // A set drops duplicates, so an entry listed twice would pass the comparison above. The 21
    // expected keys must also be the number of entries copied.
    EXPECT_EQ(n, (int)expected.size());
    DestroyAcceleratorTable(table);
}

class MenuStateTest : public BrowserWindowTest {};

// Above busy level 2 the frame greys its list itself; up to 2 the document window decides (and
// nothing is greyed here).
TEST_F(MenuStateTest, GreyingByBusyLevelOnTheFrameMenu) {
    const std::set<int> greyed_when_busy = {14, 22, 20, 21, 12, 13, 15, 16, 26, 27, 6,  7, 17,
                                            25, 5,  2,  3,  4,  8,  10, 18, 23, 24, 30, 31};
    // All command ids of the frame menu. Those missing from greyed_when_busy, 11, 19, 28, 29 and
    // 153, must stay enabled at each level.
    const int all[] = {2,  3,  4,  5,  6,  7,  8,  10, 153, 11, 12, 13, 14, 15, 16,
                       17, 18, 19, 20, 21, 22, 23, 24, 25,  26, 27, 28, 29, 30, 31};
    for (int level = 0; level <= 4; ++level) {
        // Loaded anew for each level, because an item greyed at one level would stay grey in the
        // same menu.
        HMENU menu = LoadMenuA(App.instance, MAKEINTRESOURCEA(IDM_FRAME_MENU));
        g_received.clear();
        doubles::progress_level = level;
        Frame_InitMenu(frame_, menu);
        for (int id : all) {
            bool grey = (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
            // For example, id 20 is enabled at level 2 and grey at level 3, while id 11 is enabled
            // at both.
            EXPECT_EQ(grey, level > 2 && greyed_when_busy.count(id) > 0)
                << "level " << level << " id " << id;
        }
        bool asked_document = false;
        // The document window must receive WM_INITMENU with this very menu, since it is the one to
        // decide the greying at levels 0 to 2. Above that it must not be asked.
        for (const Received& r : g_received)
            if (r.window == window_->doc_window && r.msg == WM_INITMENU && (HMENU)r.wParam == menu)
                asked_document = true;
        EXPECT_EQ(asked_document, level <= 2) << "level " << level;
        DestroyMenu(menu);
    }
}

TEST_F(MenuStateTest, HelpLineFollowsTheSelectionAndIsNotRepeated) {
    HMENU menu = LoadMenuA(App.instance, MAKEINTRESOURCEA(IDM_FRAME_MENU));
    HMENU file = GetSubMenu(menu, 0);
    std::string shown = "?";
    // Performs one menu selection and returns the status text. A result of "?" means that the line
    // was not drawn, which differs from drawing an empty line.
    auto select = [&](HMENU in, UINT item, UINT flags) {
        strcpy(window_->status_text, "?");  // what a select that draws nothing leaves
        Frame_MenuSelect(frame_, in, item, nullptr, flags);
        return std::string(window_->status_text);
    };
    // A null menu with flags 0xFFFF is how Windows reports that the menu was closed. Sending it
    // first gives the steps a known starting line, whatever was selected before.
    select(nullptr, 0, 0xFFFF);  // start from the empty line
    // The order of the steps matters, since each one is judged against the line shown before it.
    // Item 61 gives "?" because it has the same text as 58 just before it, and the final close
    // gives "?" because the step before had already emptied the line.
    struct Step {
        HMENU menu;
        UINT item, flags;
        const char* shown;
    } steps[] = {
        {file, 3, 0, "Open a file on the Internet"},
        {file, 3, MF_HILITE, "?"},  // the same item again: not drawn again
        {file, 10, 0, "Exit Quellin"},
        {menu, 58, 0, "Activate this window"},  // every window entry shows string 57
        {menu, 61, 0, "?"},
        {menu, 0, MF_POPUP, ""},
        {menu, 35, 0, "Use image as wallpaper"},
        {menu, 153, MF_SYSMENU, ""},
        {nullptr, 0, 0xFFFF, "?"},  // the menu closes on the empty line already shown
    };
    for (const Step& s : steps) EXPECT_EQ(select(s.menu, s.item, s.flags), s.shown) << s.item;
    DestroyMenu(menu);
}

// Fills the custom URL menu table as the settings store does (title -> value).
HashTable* CustomTable(std::vector<std::pair<const char*, const char*>> items) {
    // The table belongs to the caller, who must release it with Hash_Delete.
    HashTable* t = Hash_New();
    for (auto& [title, value] : items) Hash_Add(t, title, value, 0);
    return t;
}

TEST_F(MenuStateTest, CustomMenuIsTheFourthPopupWithItsItemsAndSeparators) {
    Prefs.custom_url_menu_enabled = 1;
    strcpy(Prefs.custom_url_menu_name, "&Places");
    // The middle entry becomes a separator because of its special title; its value "-" does not
    // appear in the menu.
    Prefs.custom_url_menu = CustomTable({{"Home site", "http://home.example/"},
                                         {"__CustomURLSeparator1", "-"},
                                         {"Notes", "+notepad.exe"}});
    HMENU menu = LoadMenuA(App.instance, MAKEINTRESOURCEA(IDM_FRAME_MENU));
    CustomMenu_Build(menu);
    // Five popups come from the resource and one is added. It stands at position 3, after
    // Navigate, and moves Window to position 4.
    ASSERT_EQ(GetMenuItemCount(menu), 6);
    char text[64] = "";
    GetMenuStringA(menu, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Places");
    GetMenuStringA(menu, 4, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Window");
    // Ids count up from 32544 by place in the table, and the separator uses up a number too: the
    // third entry gets 32546, not 32545.
    EXPECT_EQ(Items(GetSubMenu(menu, 3)),
              (std::vector<Item>{{32544, "Home site"}, {0, ""}, {32546, "Notes"}}));

    // The help line of an item is its URL, or "+" and its command.
    Frame_MenuSelect(frame_, GetSubMenu(menu, 3), 32544, nullptr, 0);
    EXPECT_STREQ(window_->status_text, "http://home.example/");
    Frame_MenuSelect(frame_, GetSubMenu(menu, 3), 32546, nullptr, 0);
    EXPECT_STREQ(window_->status_text, "+notepad.exe");
    DestroyMenu(menu);

    // The table and the name are still set, so only the flag can be what keeps the popup out.
    Prefs.custom_url_menu_enabled = 0;  // disabled: the menu bar stays as it is
    menu = LoadMenuA(App.instance, MAKEINTRESOURCEA(IDM_FRAME_MENU));
    CustomMenu_Build(menu);
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    DestroyMenu(menu);
    Hash_Delete(Prefs.custom_url_menu);
    // Prefs is global, so the pointer is cleared to keep later tests from using the deleted table.
    Prefs.custom_url_menu = nullptr;
}

}  // namespace
