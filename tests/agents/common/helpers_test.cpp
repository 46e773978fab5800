// The small helpers: time formatting, directory names, the numeric edit, the colour list.
#include <gtest/gtest.h>

#include "agents/common/colorcombobox.h"
#include "agents/common/dataobjectstubs.h"
#include "agents/common/drivetype.h"
#include "agents/common/formattime.h"
#include "agents/common/numericedit.h"
#include "agents/common/validatedirectory.h"
#include "platform/mfc/dialog_template.h"
#include "platform/mfc/mfc.h"
#include "platform/mfc/recording_app.h"

namespace {

TEST(FormatTimeTest, CodesTable) {
    // %J counts the days from 0: 2 March of the leap year 1996 is day 31 + 29 + 2 = 62 and gives
    // 061, and 4 January gives 003.
    CTime t1996(1996, 3, 2, 13, 5, 9);
    // A Sunday, so %w is 0. %c is the two-digit day here, 04, and not the date and time that
    // strftime gives for it.
    CTime t2026(2026, 1, 4, 9, 7, 3);
    struct Case {
        const CTime& time;
        const char* format;
        const char* expected;
    } cases[] = {
        {t1996, "  %m/%d/%y %H:%M:%S", "  03/02/96 13:05:09"},
        {t2026, "  %m/%d/%y %H:%M:%S", "  01/04/26 09:07:03"},
        {t1996, "%A %a %B %b", "Saturday Sat March Mar"},
        {t2026, "%c|%I|%J|%w|%Y|%p", "04|09|003|0|2026|am"},
        {t1996, "%I%p %J", "01pm 061"},
        {t1996, "%U%W%X%x%z|%%|%q|end%", "|%|q|end"},
    };
    // In the last row %U, %W, %X, %x and %z give nothing, the unknown %q gives its letter, and a
    // single % at the end is dropped.
    for (const Case& c : cases) EXPECT_EQ(FormatTime(c.format, c.time), c.expected) << c.format;
}

class DirectoryDialog : public CDialog {
  public:
    CString name;
    // DDX_Text must come first: when saving, it fills name from the control, and the validator
    // then judges that new text.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Text(pDX, 101, name);
        ValidateDirectoryName(pDX, name);
    }
};

// The length limit depends on the period: ABCDEFGHI has 9 characters and no period, against a
// limit of 8; ABCDEFGH.IJKL has 13 with one, against a limit of 12. A refused name shows one box
// and makes UpdateData return FALSE.
TEST(ValidateDirectoryNameTest, NamesTable) {
    DialogTemplate t("dir", 100, 40);
    t.Add("EDIT", 101, WS_BORDER, 5, 5, 80, 12);
    DirectoryDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    struct Case {
        const char* name;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"", nullptr},
        {"AGENTS", nullptr},
        {"ABCDEFGH", nullptr},
        {"AGENTS.DIR", nullptr},
        {"ABCDEFGHI", "Type at most 8 characters."},
        {"ABCDEFGH.IJKL", "Type at most 12 characters."},
        {"A.B.C", kDirMultiplePeriodsText},
        {"A+B", kDirBadCharactersText},
        {"A(1)", kDirBadCharactersText},
        {"a|b", kDirBadCharactersText},
        {"X\\Y", kDirBadCharactersText},
    };
    for (const Case& c : cases) {
        // The recorded boxes pile up over the rows, so the list is emptied for the count of 1 to
        // mean this row alone.
        TestApp().boxes.clear();
        dlg.SetDlgItemText(101, c.name);
        BOOL ok = dlg.UpdateData(TRUE);
        EXPECT_EQ(ok, c.message == nullptr) << c.name;
        if (c.message) {
            // An ASSERT, because the next line reads the first element and the list could be
            // empty.
            ASSERT_EQ(TestApp().boxes.size(), 1u) << c.name;
            EXPECT_EQ(TestApp().boxes[0], c.message) << c.name;
        }
    }
    // Loading never checks.
    dlg.name = "A.B.C";
    EXPECT_TRUE(dlg.UpdateData(FALSE));
    dlg.DestroyWindow();
    EXPECT_NE(
        CString(kDirBadCharactersText).Find("\n \\ / ' \" ; : < > , . = + ` ! @ # $ % ^ & * ( )"),
        -1);
}

// The numeric edit's parent: records the bad-input notifications and answers with `answer`.
LRESULT CALLBACK ParentProc(HWND h, UINT msg, WPARAM w, LPARAM l);
int g_badInputs = 0;
// SetUp makes it -1, the answer that keeps the edit from beeping.
LRESULT g_answer = 0;
LRESULT CALLBACK ParentProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_COMMAND && HIWORD(w) == CNumericEdit::kBadInputNotify) {
        ++g_badInputs;
        return g_answer;
    }
    return DefWindowProcA(h, msg, w, l);
}
// A spin control stand-in that answers the range request.
LRESULT CALLBACK SpinProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // The low word is the minimum and the high word the maximum, so the spin runs from 1 to 10.
    if (msg == CNumericEdit::kSpinGetRange) return MAKELONG(1, 10);
    return DefWindowProcA(h, msg, w, l);
}

class NumericEditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "NumericParent";
        // From the second test on this fails because the class exists already. The result is not
        // needed, as the first registration stays in force.
        RegisterClassA(&wc);
        wc.lpfnWndProc = SpinProc;
        wc.lpszClassName = "SpinStandIn";
        RegisterClassA(&wc);
        parent = CreateWindowExA(0, "NumericParent", "", WS_OVERLAPPED, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        // For a child window the menu parameter carries the control id, by which SubclassDlgItem
        // finds the edit.
        CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 80, 20, parent, (HMENU)101, nullptr,
                        nullptr);
        spin = CreateWindowExA(0, "SpinStandIn", "", WS_CHILD, 90, 0, 20, 20, parent, (HMENU)102,
                               nullptr, nullptr);
        ASSERT_TRUE(edit.SubclassDlgItem(101, CWnd::FromHandle(parent), CNumericEdit::Digits));
        g_badInputs = 0;
        g_answer = -1;
    }
    void TearDown() override {
        // The edit object lets go of its window while that still exists; destroying the parent
        // then takes both children with it.
        edit.UnsubclassWindow();
        DestroyWindow(parent);
    }
    CString Text() {
        CString s;
        edit.GetWindowText(s);
        return s;
    }
    // Sends what a parent would pass on from its spin. The handle in lParam tells the edit which
    // window to ask for the range.
    void Spin(UINT code) { edit.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), (LPARAM)spin); }
    HWND parent = nullptr, spin = nullptr;
    CNumericEdit edit;
};

TEST_F(NumericEditTest, TypingKeepsAcceptedCharactersWithinTheLimit) {
    edit.SetRange(0, 999);
    // The limit follows from the digits of the maximum: 999 has three.
    EXPECT_EQ(edit.m_nMaxChars, 3);
    for (char c : std::string("1a2-34")) edit.SendMessage(WM_CHAR, (BYTE)c, 1);
    EXPECT_EQ(Text(), "123");
    EXPECT_EQ(g_badInputs, 3) << "a letter, a minus and a fourth digit";
    edit.SendMessage(WM_CHAR, VK_BACK, 1);  // control characters always pass
    EXPECT_EQ(Text(), "12");
    edit.SetSel(0, -1);
    edit.SendMessage(WM_CHAR, '9', 1);  // a selection makes room
    EXPECT_EQ(Text(), "9");
    // A maximum below the minimum is replaced by 32767, whose five digits set the new limit.
    edit.SetRange(0, -5);
    EXPECT_EQ(edit.m_nMax, 32767);
    EXPECT_EQ(edit.m_nMaxChars, 5);
}

TEST_F(NumericEditTest, TheSpinStepsWithinItsRangeAndReportsTheEnds) {
    // No range is set on the edit here; the limits 1 and 10 come from SpinProc's answer.
    edit.SetWindowText("9");
    Spin(SB_LINEUP);
    EXPECT_EQ(Text(), "10");
    EXPECT_EQ(g_badInputs, 0);
    Spin(SB_LINEUP);  // at the maximum: kept, bad input
    EXPECT_EQ(Text(), "10");
    EXPECT_EQ(g_badInputs, 1);
    edit.SetWindowText("1");
    Spin(SB_LINEDOWN);
    EXPECT_EQ(Text(), "1");
    EXPECT_EQ(g_badInputs, 2);
    edit.SetWindowText("");
    Spin(SB_LINEUP);
    EXPECT_EQ(g_badInputs, 3) << "no number";
    Spin(SB_THUMBPOSITION);
    EXPECT_EQ(g_badInputs, 3) << "other codes are ignored";
    edit.SetWindowText("5");
    Spin(SB_LINEUP);
    int start, end;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1) << "the whole text is selected";
}

// Colours are ordered by the sum of their parts, then by value. Red and green both sum to 255, and
// red comes first because 0x0000FF is less than 0x00FF00.
TEST(ColorComboTest, CompareIsAConsistentOrder) {
    struct Case {
        COLORREF a, b;
        int expected;
    } cases[] = {
        {RGB(0, 0, 0), RGB(0, 0, 0), 0},
        {RGB(0, 0, 0), RGB(1, 0, 0), -1},
        {RGB(255, 255, 255), RGB(128, 128, 128), 1},
        {RGB(255, 0, 0), RGB(0, 255, 0), -1},  // equal sums: by the colour value
        {RGB(0, 255, 0), RGB(0, 0, 255), -1},
        {RGB(0, 0, 255), RGB(255, 0, 0), 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CColorComboBox::CompareColors(c.a, c.b), c.expected);
        EXPECT_EQ(CColorComboBox::CompareColors(c.b, c.a), -c.expected);
    }
    // Transitive on the colours the box holds, where the old tie rule was not.
    COLORREF all[] = {RGB(1, 0, 2), RGB(2, 1, 0), RGB(0, 2, 1), RGB(3, 0, 0), RGB(0, 0, 3)};
    // The five colours all sum to 3, so the tie rule alone orders them. The loops go through all
    // 125 triples and check those with a before b and b before c.
    for (COLORREF a : all)
        for (COLORREF b : all)
            for (COLORREF c : all)
                if (CColorComboBox::CompareColors(a, b) < 0 &&
                    CColorComboBox::CompareColors(b, c) < 0) {
                    EXPECT_LT(CColorComboBox::CompareColors(a, c), 0);
                }
}

TEST(ColorComboTest, FillHoldsEachColourOnceInOrder) {
    DialogTemplate t("colours", 120, 100);
    t.Add("COMBOBOX", 201, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, 5, 5, 80, 80);
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get()));
    CColorComboBox combo;
    ASSERT_TRUE(combo.AttachAndFill(201, &dlg));
    int expected = 15;
    // White is a basic colour and the window colour of the default scheme: it is there once.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    int whites = 0;
    for (int i = 0; i < combo.GetCount(); ++i) whites += combo.GetItemData(i) == RGB(255, 255, 255);
    EXPECT_EQ(whites, 1);
    // Only an upper bound, 15 + 3 = 18, because a system colour that the list already holds adds
    // no entry.
    EXPECT_LE(combo.GetCount(), expected + 3);
    // Strictly less, so this also proves that no colour is there twice: equal colours compare as
    // 0.
    for (int i = 1; i < combo.GetCount(); ++i)
        EXPECT_LT(CColorComboBox::CompareColors((COLORREF)combo.GetItemData(i - 1),
                                                (COLORREF)combo.GetItemData(i)),
                  0);
    int before = combo.GetCount();
    // The unchanged count on the next line shows that the colour was found and not added.
    EXPECT_EQ(combo.FindOrAddColor(RGB(0, 0, 128)), combo.FindColor(RGB(0, 0, 128)));
    EXPECT_EQ(combo.GetCount(), before);
    combo.FindOrAddColor(RGB(1, 2, 3));
    EXPECT_EQ(combo.GetCount(), before + 1);
    EXPECT_EQ(combo.GetItemHeight(0), CColorComboBox::kItemHeight);
    combo.UnsubclassWindow();
    dlg.DestroyWindow();
}

// Supplies the methods needed to create an object of the stub class. The reference count is a
// fixed 1 because the object lives on the stack and must not delete itself.
struct TestDataObject : CDataObjectStubs {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC*, STGMEDIUM*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
};

TEST(DataObjectStubsTest, FixedAnswersWithWin32Codes) {
    TestDataObject o;
    // The codes are written as numbers to pin the exact values: 0x80040003 is
    // OLE_E_ADVISENOTSUPPORTED and 0x80004001 is E_NOTIMPL.
    EXPECT_EQ(o.DAdvise(nullptr, 0, nullptr, nullptr), (HRESULT)0x80040003);
    EXPECT_EQ(o.DUnadvise(0), (HRESULT)0x80040003);
    EXPECT_EQ(o.EnumDAdvise(nullptr), (HRESULT)0x80040003);
    EXPECT_EQ(o.GetDataHere(nullptr, nullptr), (HRESULT)0x80004001);
    EXPECT_EQ(o.SetData(nullptr, nullptr, FALSE), (HRESULT)0x80004001);
    FORMATETC out;
    // A pointer other than null is planted so that the last check can tell that the call cleared
    // it, although it reports failure.
    out.ptd = reinterpret_cast<DVTARGETDEVICE*>(1);
    EXPECT_EQ(o.GetCanonicalFormatEtc(nullptr, &out), (HRESULT)0x80004001);
    EXPECT_EQ(out.ptd, nullptr);
}

TEST(DriveTypeTest, FollowsTheSystem) {
    // Drives count from 0 for A, so 2 is C and 25 is Z; -1 and 26 lie just outside the range.
    EXPECT_EQ(GetDriveTypeEx(2), GetDriveTypeA("C:\\"));
    EXPECT_EQ(GetDriveTypeEx(-1), (UINT)DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveTypeEx(26), (UINT)DRIVE_NO_ROOT_DIR);
}

}  // namespace
