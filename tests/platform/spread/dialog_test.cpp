// The grid as a dialog's control, made from the template by its class name, under the dialog
// manager's keyboard handling: keys for the editor stay with the editor, Enter without an
// editor presses the default button, Tab leaves the grid.
#include <vector>

#include "grid_fixture.h"

namespace {

// An in-memory dialog template: the grid (id 1054), an OK button (default) and a Cancel button.
std::vector<WORD> Template() {
    std::vector<WORD> t;
    auto text = [&](const char* s) {
        for (; *s; ++s) t.push_back((WORD)*s);
        t.push_back(0);
    };
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    dword(WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT);
    dword(0);
    t.push_back(3);  // items
    for (short v : {10, 10, 200, 120}) t.push_back((WORD)v);
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    text("Agents");
    t.push_back(8);
    text("MS Sans Serif");
    struct Item {
        DWORD style;
        short x, y, cx, cy;
        WORD id;
        const char* cls;
        const char* caption;
    } items[] = {
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL, 0, 30, 200, 90, 1054, SPREAD_CLASS, ""},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 40, 14, IDOK, "BUTTON", "OK"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP, 50, 5, 40, 14, IDCANCEL, "BUTTON", "Cancel"},
    };
    for (const Item& item : items) {
        if (t.size() % 2) t.push_back(0);  // items start on a DWORD
        dword(item.style);
        dword(0);
        for (short v : {item.x, item.y, item.cx, item.cy}) t.push_back((WORD)v);
        t.push_back(item.id);
        text(item.cls);
        text(item.caption);
        t.push_back(0);  // no creation data
    }
    return t;
}

std::vector<int> g_commands;

INT_PTR CALLBACK DialogProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_COMMAND) g_commands.push_back(LOWORD(wParam));
    return msg == WM_INITDIALOG;
}

class SpreadDialog : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(Spread_Register(GetModuleHandleA(nullptr)));
        const std::vector<WORD> t = Template();
        memcpy(block_, t.data(), t.size() * 2);
        dialog_ = CreateDialogIndirectA(GetModuleHandleA(nullptr), (LPCDLGTEMPLATEA)block_, nullptr,
                                        DialogProc);
        ASSERT_TRUE(dialog_);
        grid_ = GetDlgItem(dialog_, 1054);
        ASSERT_TRUE(SpreadGrid::Of(grid_)) << "the template made the grid by its class name";
        Spread_SetNumber(grid_, SPP_MAXCOLS, 0, 2);
        Spread_SetNumber(grid_, SPP_MAXROWS, 0, 3);
        g_commands.clear();
    }
    void TearDown() override { DestroyWindow(dialog_); }
    // A key as the message loop delivers it: through the dialog manager first.
    void Key(WPARAM key, WPARAM ch = 0) {
        MSG m = {GetFocus(), WM_KEYDOWN, key, 0, 0, {0, 0}};
        if (!IsDialogMessageA(dialog_, &m)) DispatchMessageA(&m);
        if (ch) {
            MSG c = {GetFocus(), WM_CHAR, ch, 0, 0, {0, 0}};
            if (!IsDialogMessageA(dialog_, &c)) DispatchMessageA(&c);
        }
        MSG up = {GetFocus(), WM_KEYUP, key, 0, 0, {0, 0}};
        if (!IsDialogMessageA(dialog_, &up)) DispatchMessageA(&up);
    }
    alignas(4) WORD block_[512] = {};
    HWND dialog_ = nullptr, grid_ = nullptr;
};

TEST_F(SpreadDialog, KeysGoToTheEditorTheGridOrTheDialog) {
    SetFocus(grid_);
    Key('W', 'w');
    SpreadGrid* g = SpreadGrid::Of(grid_);
    ASSERT_TRUE(g->Editing());
    Key(VK_RETURN, '\r');
    EXPECT_FALSE(g->Editing());
    EXPECT_TRUE(g_commands.empty()) << "Enter in the editor takes the text, not the dialog's OK";
    Key(VK_DOWN);
    EXPECT_EQ(Spread_GetNumber(grid_, SPP_ACTIVEROW), 2) << "arrows move in the grid";
    Key('x', 'x');
    Key(VK_ESCAPE, 27);
    EXPECT_TRUE(g_commands.empty()) << "Esc in the editor drops the edit only";
    EXPECT_FALSE(g->Editing());
    Key(VK_RETURN, '\r');
    EXPECT_EQ(g_commands, std::vector<int>{IDOK}) << "without an editor Enter is the dialog's";
    Key(VK_TAB, '\t');
    EXPECT_NE(GetFocus(), grid_) << "Tab leaves the grid";
    Spread_SetNumber(grid_, SPP_COL, 0, 1);
    Spread_SetNumber(grid_, SPP_ROW, 0, 1);
    EXPECT_EQ(Spread_GetText(grid_, SPP_TEXT), "w");
}

}  // namespace
