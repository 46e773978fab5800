// The Sort dialog on a log grid: the cascade of its key lists (with two columns of one header),
// its order buttons, and the sort it asks of the grid.
#include <windows.h>

#include "agents/manager/gridres.h"
#include "agents/manager/logsheet.h"
#include "agents/manager/sortdlg.h"
#include "gridhost.h"

namespace {

// Drives the Sort dialog without a user: it fills a log grid with four rows, opens the dialog
// modeless on it and sends the messages that list choices and button clicks would cause. The tests
// then read back which controls are enabled, checked or pressed, what each key list offers, and
// how the grid's rows stand after OK. A choice in one list decides what the next one offers, so
// keys have to be chosen from the first to the third. The dialog works on the fixture's grid,
// which keeps its new order when a second dialog is opened.
class SortDialogTest : public ManagerGridTest {
  protected:
    void SetUp() override {
        ManagerGridTest::SetUp();
        Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
        // Column 3 ("Source") is renamed "Date": two columns with one header.
        sheet.SetCellText(3, 0, "Date");
        // The fifth field differs in each row and so names it: reading column 5 after a sort shows
        // where every row went. Two rows share both date and time, which tests ties.
        for (const char* row : {"2\t10:01\tb\tInfo\tz", "1\t10:02\tc\tInfo\ty",
                                "2\t10:00\ta\tInfo\tx", "1\t10:02\ta\tInfo\tw"})
            sheet.AddRow(row);
    }
    // Create is used instead of DoModal so that control comes back to the test while the dialog is
    // up.
    void Open(BOOL ascending) {
        dlg = std::make_unique<CSortDlg>(&sheet, ascending);
        ASSERT_TRUE(dlg->Create(IDD_SORT, &m_top));
    }
    // The window may never have been made, or be destroyed already, hence both checks. The dialog
    // goes before the grid it was given.
    void TearDown() override {
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        ManagerGridTest::TearDown();
    }
    HWND Item(int id) { return ::GetDlgItem(dlg->m_hWnd, id); }
    bool Enabled(int id) { return ::IsWindowEnabled(Item(id)) != FALSE; }
    bool Checked(int id) { return ::SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    // The order buttons show their choice by staying pushed in, which is the button's state and
    // not its check mark.
    bool Pushed(int id) { return (::SendMessageA(Item(id), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
    int Count(int id) { return (int)::SendMessageA(Item(id), LB_GETCOUNT, 0, 0); }
    // Joins the list with commas and adds each item's data, the grid column, as in "Time=2". The
    // first key's list is given without it.
    std::string Items(int id) {
        std::string all;
        for (int i = 0; i < Count(id); ++i) {
            char text[64];
            ::SendMessageA(Item(id), LB_GETTEXT, i, (LPARAM)text);
            char data[16];
            wsprintfA(data, "=%d", (int)::SendMessageA(Item(id), LB_GETITEMDATA, i, 0));
            all += (i ? "," : "") + std::string(text) + (id == IDC_SORT_KEY1 ? "" : data);
        }
        return all;
    }
    void Choose(int id, LPCSTR text) {
        // The search starts at the top and takes the first match, so "Date" means column 1
        // although column 3 has the same header.
        int index = (int)::SendMessageA(Item(id), LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)text);
        ASSERT_GE(index, 0) << text;
        ::SendMessageA(Item(id), LB_SETCURSEL, index, 0);
        // LB_SETCURSEL does not notify the parent, so the message a user's choice would cause is
        // sent by hand.
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)Item(id));
    }
    // Only tells the dialog of a click; the button itself does not change. A check box must
    // therefore be set or cleared before this call.
    void Press(int id) {
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)Item(id));
    }
    std::string Column(long col) {
        std::string text;
        // Row 0 holds the headers, so the data starts at row 1.
        for (long r = 1; r <= sheet.GetRowCount(); ++r)
            text += (r > 1 ? "|" : "") + sheet.GetCellText(col, r).str();
        return text;
    }

    CLogSheet sheet;
    std::unique_ptr<CSortDlg> dlg;
};

TEST_F(SortDialogTest, SortKeyCascadeWithDuplicateHeaders) {
    Open(TRUE);
    EXPECT_EQ(Items(IDC_SORT_KEY1), "Date,Time,Date,Type,Message,Agent ID,Agent,From,Origin");
    for (int id : {IDOK, IDC_SORT_KEY2, IDC_SORT_HAVE_KEY2, IDC_SORT_KEY2_ASC, IDC_SORT_KEY3,
                   IDC_SORT_HAVE_KEY3, IDC_SORT_KEY3_DESC})
        EXPECT_FALSE(Enabled(id)) << id;

    Choose(IDC_SORT_KEY1, "Date");
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_TRUE(Enabled(IDC_SORT_KEY2));
    // The box marks a second key in use, so it stays disabled until one is chosen.
    EXPECT_FALSE(Enabled(IDC_SORT_HAVE_KEY2));
    EXPECT_EQ(Items(IDC_SORT_KEY2), "Time=2,Type=4,Message=5,Agent ID=6,Agent=7,From=8,Origin=9")
        << "neither Date column is offered again";
    Choose(IDC_SORT_KEY2, "Time");
    EXPECT_TRUE(Checked(IDC_SORT_HAVE_KEY2));
    EXPECT_TRUE(Enabled(IDC_SORT_KEY2_DESC));
    EXPECT_TRUE(Enabled(IDC_SORT_KEY3));
    EXPECT_EQ(Items(IDC_SORT_KEY3), "Type=4,Message=5,Agent ID=6,Agent=7,From=8,Origin=9");
    Choose(IDC_SORT_KEY3, "Message");
    EXPECT_TRUE(Checked(IDC_SORT_HAVE_KEY3));
    EXPECT_TRUE(Enabled(IDC_SORT_KEY3_ASC));

    // Another first key drops the second and third.
    Choose(IDC_SORT_KEY1, "Time");
    EXPECT_FALSE(Checked(IDC_SORT_HAVE_KEY2));
    EXPECT_FALSE(Enabled(IDC_SORT_HAVE_KEY2));
    EXPECT_EQ(Count(IDC_SORT_KEY3), 0);
    EXPECT_FALSE(Enabled(IDC_SORT_KEY3));
    // With Time as first key both Date columns are offered, and only their data, 1 and 3, tells
    // them apart.
    EXPECT_EQ(Items(IDC_SORT_KEY2),
              "Date=1,Date=3,Type=4,Message=5,Agent ID=6,Agent=7,From=8,Origin=9");

    // Unchecking the second key drops it and the third; its list stays for a new choice.
    Choose(IDC_SORT_KEY2, "Message");
    Choose(IDC_SORT_KEY3, "Origin");
    ::SendMessageA(Item(IDC_SORT_HAVE_KEY2), BM_SETCHECK, BST_UNCHECKED, 0);
    Press(IDC_SORT_HAVE_KEY2);
    // LB_ERR means that no item is selected any more.
    EXPECT_EQ(::SendMessageA(Item(IDC_SORT_KEY2), LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_FALSE(Enabled(IDC_SORT_HAVE_KEY2));
    EXPECT_FALSE(Enabled(IDC_SORT_KEY2_ASC));
    EXPECT_TRUE(Enabled(IDC_SORT_KEY2));
    EXPECT_EQ(Count(IDC_SORT_KEY3), 0);
    EXPECT_FALSE(Enabled(IDC_SORT_HAVE_KEY3));
}

TEST_F(SortDialogTest, SortByTwoKeysWithTheOrderButtons) {
    Open(TRUE);
    for (int id : {IDC_SORT_KEY1_ASC, IDC_SORT_KEY2_ASC, IDC_SORT_KEY3_ASC})
        EXPECT_TRUE(Pushed(id));
    Choose(IDC_SORT_KEY1, "Date");
    Choose(IDC_SORT_KEY2, "Time");
    Press(IDC_SORT_KEY2_DESC);
    EXPECT_TRUE(Pushed(IDC_SORT_KEY2_DESC));
    EXPECT_FALSE(Pushed(IDC_SORT_KEY2_ASC));
    // Keys count from 0 here, so 1 is the second key.
    EXPECT_FALSE(dlg->IsAscending(1));
    Press(IDOK);
    // Date ascending, then Time descending.
    EXPECT_EQ(Column(1), "1|1|2|2");
    EXPECT_EQ(Column(2), "10:02|10:02|10:01|10:00");
    // The two rows of date 1 and time 10:02 were added as y, then w, and stay so. Of the rows
    // dated 2, 10:01 (z) comes before 10:00 (x).
    EXPECT_EQ(Column(5), "y|w|z|x") << "equal keys keep their order";
    EXPECT_FALSE(dlg->IsWindowVisible()) << "the dialog ended";

    // Opened for a descending sort, every key starts descending; a third key that was
    // dropped sorts nothing.
    dlg->DestroyWindow();
    Open(FALSE);
    for (int id : {IDC_SORT_KEY1_DESC, IDC_SORT_KEY2_DESC, IDC_SORT_KEY3_DESC})
        EXPECT_TRUE(Pushed(id));
    // Every row has the type "Info", so the first key ties throughout and the message decides: z,
    // y, x, w.
    Choose(IDC_SORT_KEY1, "Type");
    Choose(IDC_SORT_KEY2, "Message");
    Press(IDOK);
    EXPECT_EQ(Column(5), "z|y|x|w");
}

TEST_F(SortDialogTest, APressedOrderButtonTakesNoClickAndPassesTheFocusOn) {
    Open(TRUE);
    Choose(IDC_SORT_KEY1, "Date");
    HWND up = Item(IDC_SORT_KEY1_ASC), down = Item(IDC_SORT_KEY1_DESC);
    ASSERT_TRUE(Pushed(IDC_SORT_KEY1_ASC));
    // A click on the pressed button does nothing, on the other one it swaps them.
    ::SendMessageA(up, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageA(up, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    Pump();
    EXPECT_TRUE(dlg->IsAscending(0));
    EXPECT_TRUE(Pushed(IDC_SORT_KEY1_ASC));
    ::SendMessageA(down, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    ::SendMessageA(down, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    Pump();
    EXPECT_FALSE(dlg->IsAscending(0));
    EXPECT_TRUE(Pushed(IDC_SORT_KEY1_DESC));
    EXPECT_FALSE(Pushed(IDC_SORT_KEY1_ASC));
    // Tabbing onto the pressed button moves on; it keeps its pressed look.
    dlg->ShowWindow(SW_SHOW);
    ::SetForegroundWindow(m_top.m_hWnd);
    ::SetFocus(down);
    Pump();
    // The pressed button hands the focus on through messages, which is why it is read after
    // pumping.
    EXPECT_NE(::GetFocus(), down);
    EXPECT_TRUE(Pushed(IDC_SORT_KEY1_DESC));
    ::SetFocus(up);
    Pump();
    EXPECT_EQ(::GetFocus(), up) << "the released button takes the focus";
}

}  // namespace
