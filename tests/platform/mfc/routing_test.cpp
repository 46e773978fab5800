// Message maps, windows of any class, command routing and idle updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_template.h"
#include "platform/mfc/mfc.h"
#include "recording_app.h"

namespace {

// The first group counts up from 200 and ID_BUTTON is 300, so these are control-sized ids, while
// 0x8100 lies in the command range. The dialog test relies on the difference: only the second kind
// travels on to the parent.
enum {
    ID_BASE_CMD = 200,
    ID_DERIVED_CMD,
    ID_APP_CMD,
    ID_PARENT_CMD,
    ID_DISABLED_CMD,
    ID_NO_HANDLER,
    ID_BUTTON = 300,
    ID_BASE_COMMAND_ID = 0x8100  // a command id, as menus and toolbars send
};
// The number is assigned at run time, so the message map has to refer to this variable and cannot
// use a constant.
UINT g_nPingMsg = RegisterWindowMessageA("MFC_TEST_PING");

// Handlers of all the windows append here in the order they run. Tests compare the whole content
// or its size, so an unexpected extra call fails them too.
std::vector<std::string> g_log;

class CBaseWnd : public CWnd {
  public:
    void OnBaseCmd() { g_log.push_back("base cmd"); }
    void OnBaseCommandId() { g_log.push_back("base command id"); }
    virtual void OnVirtualCmd() { g_log.push_back("base virtual"); }
    // Both parameters go into the log and the result is an unusual number, so one send shows that
    // the arguments arrive and that the return value gets back to the sender.
    LRESULT OnPing(WPARAM w, LPARAM l) {
        g_log.push_back("ping " + std::to_string(w) + " " + std::to_string(l));
        return 77;
    }
    DECLARE_MESSAGE_MAP()
};
// ID_DERIVED_CMD is bound to the virtual OnVirtualCmd. CDerivedWnd overrides that method without
// an entry of its own, so the call through this map must still end in the override.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_COMMAND(ID_BASE_CMD, OnBaseCmd)
ON_COMMAND(ID_BASE_COMMAND_ID, OnBaseCommandId)
ON_COMMAND(ID_DERIVED_CMD, OnVirtualCmd)
ON_REGISTERED_MESSAGE(g_nPingMsg, OnPing)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
  public:
    void OnVirtualCmd() override { g_log.push_back("derived virtual"); }
    void OnTimer(UINT id) { g_log.push_back("timer " + std::to_string(id)); }
    LRESULT OnUser(WPARAM, LPARAM) { return 5; }
    // Disabling through the command's update handler is what must keep OnDisabled from running;
    // OnDisabled logs a line so that a wrong call is noticed.
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnDisabled() { g_log.push_back("disabled ran"); }
    // Passes the idle message on to the child controls, with this window as the target of their
    // update handlers. TRUE asks for buttons without any handler to be disabled.
    LRESULT OnIdleUpdate(WPARAM, LPARAM) {
        UpdateDialogControls(this, TRUE);
        return 0;
    }
    void OnUpdateButton(CCmdUI* pCmdUI) { pCmdUI->SetText("updated"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_WM_TIMER()
ON_MESSAGE(WM_USER + 1, OnUser)
ON_UPDATE_COMMAND_UI(ID_DISABLED_CMD, OnUpdateDisabled)
ON_COMMAND(ID_DISABLED_CMD, OnDisabled)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
ON_UPDATE_COMMAND_UI(ID_BUTTON, OnUpdateButton)
END_MESSAGE_MAP()

class RoutingTest : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so the tests use wnd without
    // checking that its window exists.
    void SetUp() override {
        g_log.clear();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "routing", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                 nullptr, nullptr));
    }
    CDerivedWnd wnd;
};

// ID_BASE_CMD and the ping are found in the base map, the timer and WM_USER + 1 in the derived
// one. The ids are sent with a zero high word and no control handle, as a menu sends them.
TEST_F(RoutingTest, MapsOfDerivedAndBaseClassesBothDispatch) {
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    wnd.SendMessage(WM_COMMAND, ID_BASE_CMD);
    wnd.SendMessage(WM_COMMAND, ID_DERIVED_CMD);
    wnd.SendMessage(WM_TIMER, 9);
    EXPECT_EQ(wnd.SendMessage(g_nPingMsg, 3, 4), 77);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 5);
    // Five messages give four entries, because OnUser answers 5 without logging.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"base cmd", "derived virtual", "timer 9", "ping 3 4"}));
    // Messages without an entry get the default processing.
    wnd.SendMessage(WM_SETTEXT, 0, (LPARAM) "renamed");
    CString title;
    wnd.GetWindowText(title);
    EXPECT_EQ(title, "renamed");
}

TEST_F(RoutingTest, AMenuCommandDisabledByItsUpdateHandlerDoesNotRun) {
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_DISABLED_CMD, 0), 0);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(RoutingTest, DestroyingTheWindowDetachesItsObject) {
    // The handle is saved first because destroying the window clears m_hWnd, and the lookup
    // afterwards needs the old value.
    HWND h = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
}

// Of the two buttons, ID_BUTTON has an update handler in the window's map and ID_NO_HANDLER has
// neither update nor command handler. The first gets its new text and stays enabled, the second is
// greyed.
TEST_F(RoutingTest, IdleUpdatesReachPermanentDescendantsAndDisableUnhandledButtons) {
    TestApp().m_pMainWnd = &wnd;
    wnd.ShowWindow(SW_SHOWNA);
    CButton handled, unhandled;
    ASSERT_TRUE(handled.Create("handled", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 0, 50, 20), &wnd,
                               ID_BUTTON));
    ASSERT_TRUE(unhandled.Create("none", BS_PUSHBUTTON | WS_VISIBLE, CRect(0, 30, 50, 50), &wnd,
                                 ID_NO_HANDLER));
    // The first idle call does the updates and asks for another; the call with count 1 reports
    // that nothing is left.
    EXPECT_TRUE(TestApp().OnIdle(0));
    CString text;
    handled.GetWindowText(text);
    EXPECT_EQ(text, "updated");
    EXPECT_TRUE(handled.IsWindowEnabled());
    EXPECT_FALSE(unhandled.IsWindowEnabled());
    EXPECT_FALSE(TestApp().OnIdle(1));
    // The application object is global and outlives the fixture's window, so the pointer must not
    // be left behind for later tests.
    TestApp().m_pMainWnd = nullptr;
}

// An edit control keeps its own behaviour under the object; the object sees its messages first.
class CUpperEdit : public CEdit {
  public:
    // Default() hands the current message on to the edit's own procedure. Without it the character
    // would be recorded here but would not appear in the control.
    void OnChar(UINT nChar, UINT, UINT) {
        chars += (char)nChar;
        Default();
    }
    std::string chars;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpperEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

TEST_F(RoutingTest, WindowsOfOtherClassesAreCreatedOrSubclassedAndKeepTheirDefault) {
    CUpperEdit created;
    ASSERT_TRUE(created.Create(WS_VISIBLE, CRect(0, 0, 100, 20), &wnd, 11));
    created.SendMessage(WM_CHAR, 'a', 1);
    CString text;
    created.GetWindowText(text);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(created.chars, "a");

    // This edit is made directly by Windows, so it has no object yet: FromHandle supplies a
    // temporary one, and the permanent lookup finds nothing until sub takes the window over.
    HWND raw = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 30, 100, 20, wnd.m_hWnd, (HMENU)12,
                               nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(raw);
    EXPECT_EQ(CWnd::FromHandlePermanent(raw), nullptr);
    EXPECT_EQ(temp->m_hWnd, raw);
    CUpperEdit sub;
    ASSERT_TRUE(sub.SubclassDlgItem(12, &wnd));
    EXPECT_EQ(CWnd::FromHandle(raw), &sub);
    EXPECT_FALSE(CUpperEdit().SubclassWindow(raw)) << "a window has one permanent object";
    ::SendMessageA(raw, WM_CHAR, 'z', 1);
    EXPECT_EQ(sub.chars, "z");
    // After unsubclassing, the window goes on as a plain edit. The 'y' reaches its text, giving
    // "zy", while sub.chars stays at "z".
    EXPECT_EQ(sub.UnsubclassWindow(), raw);
    ::SendMessageA(raw, WM_CHAR, 'y', 1);
    EXPECT_EQ(sub.chars, "z");
    char buf[8];
    GetWindowTextA(raw, buf, sizeof buf);
    EXPECT_STREQ(buf, "zy");
    // Frees the temporary object made by FromHandle above; temp must not be used after this.
    CWnd::DeleteTempMap();
}

TEST_F(RoutingTest, SendMessageToDescendantsReachesEveryDepth) {
    // The middle window has no object and logs nothing, but the walk must pass through it to reach
    // the grandchild. The full walk therefore logs two pings, and the direct one logs just
    // permanentChild's.
    HWND child = CreateWindowExA(0, CWnd::DefaultClassName(), "", WS_CHILD, 0, 0, 10, 10,
                                 wnd.m_hWnd, nullptr, nullptr, nullptr);
    CDerivedWnd grandchild;
    ASSERT_TRUE(grandchild.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 5, 5, child, nullptr));
    CDerivedWnd permanentChild;
    ASSERT_TRUE(permanentChild.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 5, 5, wnd.m_hWnd, nullptr));
    wnd.SendMessageToDescendants(g_nPingMsg, 1, 2);
    EXPECT_EQ(g_log.size(), 2u);
    g_log.clear();
    wnd.SendMessageToDescendants(g_nPingMsg, 1, 2, FALSE);
    EXPECT_EQ(g_log.size(), 1u) << "only the direct children";
}

// Commands of a dialog: the dialog, then its parent's object, then the application.
class CRoutingApp : public RecordingApp {};

class CCmdDialog : public CDialog {
  public:
    void OnDialogCmd() { g_log.push_back("dialog"); }
    DECLARE_MESSAGE_MAP()
};
// The id comes to 301, which the parent's map does not contain, so a "dialog" entry can come from
// this map alone.
BEGIN_MESSAGE_MAP(CCmdDialog, CDialog)
ON_COMMAND(ID_DERIVED_CMD + 100, OnDialogCmd)
END_MESSAGE_MAP()

TEST_F(RoutingTest, DialogPassesCommandIdsToItsParentButKeepsItsControlsIds) {
    // Three commands are sent and two are logged: 301 by the dialog's own map and 0x8100 by the
    // parent's. Id 200 has a handler in the parent as well, but it is below the command range and
    // stays in the dialog.
    DialogTemplate t("dialog", 100, 60);
    t.Add("BUTTON", IDOK, BS_DEFPUSHBUTTON, 5, 5, 40, 14, "OK");
    CCmdDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get(), &wnd));
    dlg.SendMessage(WM_COMMAND, ID_DERIVED_CMD + 100);
    dlg.SendMessage(WM_COMMAND, ID_BASE_COMMAND_ID);  // handled by the parent window's map
    // A control id of the dialog's own range is not a command: a page dialog whose parent routes
    // back into it would never end.
    dlg.SendMessage(WM_COMMAND, ID_BASE_CMD);
    EXPECT_EQ(g_log, (std::vector<std::string>{"dialog", "base command id"}));
    // With an info structure passed, OnCmdMsg looks the handler up and reports its target instead
    // of calling it, so these lines add nothing to the log.
    CmdHandlerInfo info = {};
    EXPECT_FALSE(dlg.OnCmdMsg(ID_NO_HANDLER, CN_COMMAND, nullptr, &info));
    EXPECT_FALSE(dlg.OnCmdMsg(ID_BASE_CMD, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(dlg.OnCmdMsg(ID_BASE_COMMAND_ID, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    dlg.DestroyWindow();
}

// PreTranslateMessage is offered to the permanent windows from the target up the parents.
class CFilterWnd : public CWnd {
  public:
    // Notes each message offered and claims key presses alone, so the test can tell a message that
    // was stopped from one that was merely seen.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        seen.push_back(pMsg->message);
        return pMsg->message == WM_KEYDOWN;
    }
    std::vector<UINT> seen;
};

TEST(PreTranslate, WalksUpThroughPermanentParents) {
    CFilterWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
    HWND middle = CreateWindowExA(0, CWnd::DefaultClassName(), "", WS_CHILD, 0, 0, 50, 50,
                                  top.m_hWnd, nullptr, nullptr, nullptr);
    HWND leaf = CreateWindowExA(0, CWnd::DefaultClassName(), "", WS_CHILD, 0, 0, 10, 10, middle,
                                nullptr, nullptr, nullptr);
    // Both messages are built by hand and aimed at the leaf. Neither the leaf nor the middle
    // window has an object, so top is the first that can be asked, two levels up.
    MSG key = {leaf, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    MSG chr = {leaf, WM_CHAR, 'a', 0, 0, {0, 0}};
    EXPECT_TRUE(TestApp().PreTranslateMessage(&key));
    EXPECT_FALSE(TestApp().PreTranslateMessage(&chr));
    EXPECT_EQ(top.seen, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    top.DestroyWindow();
}

// A modal dialog runs its own loop; OnInitDialog sees the created controls.
class CTimedDialog : public CDialog {
  public:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        sawEdit = GetDlgItem(101) != nullptr;
        // Posted, not sent: the command waits in the queue until the modal loop runs, after this
        // method has returned. It then ends the dialog with IDCANCEL.
        PostMessage(WM_COMMAND, IDCANCEL);
        return TRUE;
    }
    bool sawEdit = false;
};

TEST(DialogModal, DoModalReturnsTheEndCode) {
    DialogTemplate t("modal", 100, 60);
    t.Add("EDIT", 101, WS_BORDER, 5, 5, 40, 12);
    CTimedDialog dlg;
    dlg.InitModalIndirect(t.Get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.sawEdit);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

}  // namespace

namespace {
TEST(CmdUIMenu, SetRadioPutsTheBulletOnOneItemAndSetCheckTheMark) {
    HMENU menu = CreatePopupMenu();
    for (UINT id : {101u, 102u, 103u}) AppendMenuA(menu, MF_STRING, id, "item");
    // The wrapper borrows the menu. It is detached before DestroyMenu at the end, since its
    // destructor would otherwise destroy the same handle again.
    CMenu wrapper;
    wrapper.Attach(menu);
    // Reads an item by position and returns two flags: whether its mark is drawn as a radio
    // bullet, and whether it is checked.
    auto state = [&](UINT index) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        GetMenuItemInfoA(menu, index, TRUE, &info);
        return std::make_pair((info.fType & MFT_RADIOCHECK) != 0, (info.fState & MFS_CHECKED) != 0);
    };
    // The order 1, 0, 2 moves the mark both backwards and forwards, so one left on the former item
    // would show. All three items keep the bullet type; with active 0 the states are (true, true),
    // (true, false), (true, false).
    for (UINT active : {1u, 0u, 2u}) {
        for (UINT i = 0; i < 3; ++i) {
            CCmdUI ui;
            ui.m_pMenu = &wrapper;
            ui.m_nIndex = i;
            ui.m_nID = 101 + i;
            ui.SetRadio(i == active);
        }
        for (UINT i = 0; i < 3; ++i)
            EXPECT_EQ(state(i), std::make_pair(true, i == active)) << active << " " << i;
    }
    // The loop ended with item 2 active, so item 0 is unchecked before this call.
    CCmdUI ui;
    ui.m_pMenu = &wrapper;
    ui.m_nIndex = 0;
    ui.SetCheck(1);
    EXPECT_TRUE(state(0).second);
    wrapper.Detach();
    DestroyMenu(menu);
}
}  // namespace
