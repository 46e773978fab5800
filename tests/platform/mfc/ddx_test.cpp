// Data exchange and validation between a dialog's controls and its members.
#include <gtest/gtest.h>

#include "dialog_template.h"
#include "platform/mfc/mfc.h"
#include "recording_app.h"

namespace {

// Runs a dialog's data exchange in both directions through real controls and checks members, error
// texts and focus. The fixture builds a template in memory, creates the dialog from it and fills
// the combo box. UpdateData(FALSE) then copies members to controls and UpdateData(TRUE) copies
// them back, both through CDataDialog's DoDataExchange. Errors are read from the message boxes
// that the shared test application records, so that record is cleared before each test and each
// failing case.
enum {
    IDC_NUMBER = 101,
    IDC_UNSIGNED,
    IDC_NAME,
    IDC_CHECK,
    IDC_RADIO1,
    IDC_RADIO2,
    IDC_RADIO3,
    IDC_COMBO,
    IDC_OTHER
};

class CDataDialog : public CDialog {
  public:
    int m_number = 0;
    UINT m_unsigned = 0;
    CString m_name;
    int m_check = 0;
    // -1 means no button is chosen; otherwise the value is the button's place in its group, from
    // 0.
    int m_radio = -1;
    CString m_combo;
    // The expected messages quote these limits, so changing 8, 1 or 10 means changing the texts in
    // the tests.
    int m_maxName = 8;
    int m_lo = 1, m_hi = 10;

  protected:
    // Order matters: each check directly follows the transfer of its own control, because a
    // failure puts the focus on the control exchanged last. A failure also leaves the function at
    // once, so later members are not read.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, IDC_NUMBER, m_number);
        DDV_MinMaxInt(pDX, m_number, m_lo, m_hi);
        DDX_Text(pDX, IDC_UNSIGNED, m_unsigned);
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, m_maxName);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Radio(pDX, IDC_RADIO1, m_radio);
        DDX_CBString(pDX, IDC_COMBO, m_combo);
    }
};

class DdxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApp().boxes.clear();
        t.Add("EDIT", IDC_NUMBER, WS_BORDER | WS_TABSTOP, 5, 5, 40, 12);
        t.Add("EDIT", IDC_UNSIGNED, WS_BORDER | WS_TABSTOP, 5, 20, 40, 12);
        t.Add("EDIT", IDC_NAME, WS_BORDER | WS_TABSTOP, 5, 35, 40, 12);
        t.Add("BUTTON", IDC_CHECK, BS_AUTOCHECKBOX, 5, 50, 40, 12, "check");
        // WS_GROUP here starts the radio group and WS_GROUP on the combo box ends it, so DDX_Radio
        // counts just these three buttons.
        t.Add("BUTTON", IDC_RADIO1, BS_AUTORADIOBUTTON | WS_GROUP, 60, 5, 40, 12, "one");
        t.Add("BUTTON", IDC_RADIO2, BS_AUTORADIOBUTTON, 60, 20, 40, 12, "two");
        t.Add("BUTTON", IDC_RADIO3, BS_AUTORADIOBUTTON, 60, 35, 40, 12, "three");
        t.Add("COMBOBOX", IDC_COMBO, CBS_DROPDOWN | WS_GROUP, 60, 50, 60, 60);
        // Takes no part in the exchange; it gives the focus somewhere else to start from.
        t.Add("EDIT", IDC_OTHER, WS_BORDER, 5, 65, 40, 12);
        // When this fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
        ::SendDlgItemMessageA(dlg.m_hWnd, IDC_COMBO, CB_ADDSTRING, 0, (LPARAM) "alpha");
        ::SendDlgItemMessageA(dlg.m_hWnd, IDC_COMBO, CB_ADDSTRING, 0, (LPARAM) "beta");
    }
    void TearDown() override { dlg.DestroyWindow(); }
    // The defaults pass their checks, so a test fails only on the text it supplies.
    void Fill(const char* number, const char* unsignedText = "0", const char* name = "") {
        dlg.SetDlgItemText(IDC_NUMBER, number);
        dlg.SetDlgItemText(IDC_UNSIGNED, unsignedText);
        dlg.SetDlgItemText(IDC_NAME, name);
    }
    DialogTemplate t{"ddx", 160, 90};
    CDataDialog dlg;
};

TEST_F(DdxTest, LoadingFillsTheControlsAndSavingReadsThemBack) {
    dlg.m_number = 7;
    // Above 2147483647, so a conversion through a signed int would show up as a wrong text.
    dlg.m_unsigned = 4000000000u;
    dlg.m_name = "agent";
    dlg.m_check = 1;
    dlg.m_radio = 2;
    dlg.m_combo = "beta";
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CString text;
    dlg.GetDlgItemText(IDC_UNSIGNED, text);
    EXPECT_EQ(text, "4000000000");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_RADIO3), 1u);
    EXPECT_EQ(::SendDlgItemMessageA(dlg.m_hWnd, IDC_COMBO, CB_GETCURSEL, 0, 0), 1);
    // The members are changed while the number and name controls keep their texts, so the values
    // expected below can come only from the controls.
    dlg.m_number = 0;
    dlg.m_name.Empty();
    dlg.m_radio = 0;
    // CheckDlgButton changes a single button, so the old choice has to be cleared by hand.
    dlg.CheckDlgButton(IDC_RADIO3, 0);
    dlg.CheckDlgButton(IDC_RADIO2, 1);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_number, 7);
    EXPECT_EQ(dlg.m_unsigned, 4000000000u);
    EXPECT_EQ(dlg.m_name, "agent");
    EXPECT_EQ(dlg.m_check, 1);
    EXPECT_EQ(dlg.m_radio, 1);
    EXPECT_EQ(dlg.m_combo, "beta");
    EXPECT_TRUE(TestApp().boxes.empty());
}

TEST_F(DdxTest, BadNumbersFailWithTheirMessageAndTheFocusOnTheControl) {
    // Blanks around a number are accepted and blanks inside it are not. In the last row " 5 "
    // therefore passes and the failure moves on to the second control.
    struct Case {
        const char* number;
        const char* unsignedText;
        const char* message;
        int focus;
    } cases[] = {
        {"x", "0", "Type a whole number.", IDC_NUMBER},
        {"", "0", "Type a whole number.", IDC_NUMBER},
        {"3 4", "0", "Type a whole number.", IDC_NUMBER},
        {"99999999999", "0", "Type a whole number.", IDC_NUMBER},  // beyond an int
        {"11", "0", "Type a number from 1 to 10.", IDC_NUMBER},
        {"0", "0", "Type a number from 1 to 10.", IDC_NUMBER},
        {" 5 ", "-1", "Type a whole number of 0 or more.", IDC_UNSIGNED},
    };
    for (const Case& c : cases) {
        TestApp().boxes.clear();
        Fill(c.number, c.unsignedText);
        // With the focus parked elsewhere, finding it on the faulty control shows that the
        // exchange moved it.
        dlg.GetDlgItem(IDC_OTHER)->SetFocus();
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.number;
        // Exactly one box: the first failure ends the exchange.
        ASSERT_EQ(TestApp().boxes.size(), 1u) << c.number;
        EXPECT_EQ(TestApp().boxes[0], c.message) << c.number;
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), c.focus) << c.number;
    }
    Fill(" 5 ", "12");
    EXPECT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_number, 5);
}

TEST_F(DdxTest, TooLongTextFailsAndStopsTheExchangeThere) {
    dlg.m_check = 0;
    // Nine characters against a limit of 8. The check box comes later in the exchange, so its new
    // state must not reach m_check.
    Fill("5", "0", "ninechars");
    dlg.CheckDlgButton(IDC_CHECK, 1);
    EXPECT_FALSE(dlg.UpdateData(TRUE));
    ASSERT_EQ(TestApp().boxes.size(), 1u);
    EXPECT_EQ(TestApp().boxes[0], "Type at most 8 characters.");
    EXPECT_EQ(dlg.m_check, 0) << "members after the failed check keep their values";
    DWORD start = 0, end = 0;
    ::SendDlgItemMessageA(dlg.m_hWnd, IDC_NAME, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u) << "the text is selected for retyping";
}

TEST(FormatString, ReplacesNumberedArguments) {
    CString out;
    LPCSTR args[] = {"one", "two"};
    // With two arguments, %3 is replaced by nothing, which leaves two blanks after the comma; the
    // percent sign at the end stays as it is.
    AfxFormatStrings(out, "%2 then %1, %3 and 100%", args, 2);
    EXPECT_EQ(out, "two then one,  and 100%");
}

}  // namespace
