// Tests of the Find dialog.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/core/err.h"
#include "browser/core/find.h"
#include "browser/html/page_fixture.h"
#include "browser/shell/finddlg.h"

namespace {

// The dialog on a page the formatter built; its owner is the page's document window.
class FindDialogTest : public PageFixture {
  protected:
    // The dialog needs a real window as its owner, which it disables while open, so the fixture is
    // asked for one.
    bool WantsDocWindow() const override { return true; }
    void SetUp() override {
        PageFixture::SetUp();
        App.instance = GetModuleHandleA(nullptr);
        // A search is carried out only for a window that is still in this list, so the page's
        // window has to be entered.
        App.window_list = window_;
    }
    // The dialog goes first and its messages are dispatched while the page still exists, because
    // they may lead back to the page's window.
    void TearDown() override {
        if (dlg_ && IsWindow(dlg_)) DestroyWindow(dlg_);
        Pump();
        App.active_dialog = nullptr;
        PageFixture::TearDown();
    }
    static void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    HWND Open() {
        dlg_ = Dlg_ShowFind(window_);
        return dlg_;
    }
    HWND Item(int id) { return GetDlgItem(dlg_, id); }
    bool Checked(int id) { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void Check(int id, bool on) {
        SendMessageA(Item(id), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    std::string EditText() {
        char buffer[600] = "";
        GetWindowTextA(Item(IDC_FIND_TEXT), buffer, sizeof buffer);
        return buffer;
    }
    // Opens the dialog, fills it in and presses a button; the dialog is gone afterwards.
    void Run(const char* text, bool match_case, bool from_top, int button = IDOK) {
        // The count is taken before the dialog opens, so whatever the dialog allocates for itself
        // must be freed again by the end.
        live_ = Mem_LiveCount();
        ASSERT_NE(Open(), nullptr);
        SetWindowTextA(Item(IDC_FIND_TEXT), text);
        Check(IDC_FIND_MATCH_CASE, match_case);
        Check(IDC_FIND_FROM_TOP, from_top);
        // This has the shape of a real button click: the id and BN_CLICKED in one parameter, the
        // button's handle in the other.
        SendMessageA(dlg_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), (LPARAM)Item(button));
        // Pressing OK does not search at once. The search runs when the waiting messages are
        // dispatched, so without this call the checks would come too early.
        Pump();
        EXPECT_FALSE(IsWindow(dlg_));
        EXPECT_EQ(Mem_LiveCount(), live_) << "the record is freed";
    }
    // The text at the selection's start, as long as `n`.
    std::string Selected(size_t n) {
        const Document* d = Doc();
        if (d->sel_start_element < 0) return "(none)";
        const Element& e = d->elements[d->sel_start_element];
        // Selection offsets count from the element's own start, so the element's place in the pool
        // is added to reach the text.
        return PoolText(e.text_offset + d->sel_start_offset, (int32_t)n);
    }
    std::vector<int32_t> Selection() {
        const Document* d = Doc();
        return {d->sel_start_element, d->sel_start_offset, d->sel_end_element, d->sel_end_offset};
    }
    // Where a search has put the selection, as a position in the page's text.
    int32_t Where() { return Doc()->sel_start_element * 1000 + Doc()->sel_start_offset; }

    HWND dlg_ = nullptr;
    int32_t live_ = 0;
};

TEST_F(FindDialogTest, OpensWithTheLastSearchAndGreysOkWithoutText) {
    strcpy(window_->find_text, "last word");
    window_->find_match_case = 1;
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(App.active_dialog, dlg_);
    EXPECT_EQ(GetWindow(dlg_, GW_OWNER), window_->doc_window);
    EXPECT_FALSE(IsWindowEnabled(window_->doc_window)) << "its owner is disabled while it is open";
    EXPECT_EQ(EditText(), "last word");
    EXPECT_TRUE(Checked(IDC_FIND_MATCH_CASE));
    EXPECT_TRUE(Checked(IDC_FIND_FROM_TOP)) << "always checked";
    EXPECT_TRUE(IsWindowEnabled(Item(IDOK)));
    SetWindowTextA(Item(IDC_FIND_TEXT), "");
    EXPECT_FALSE(IsWindowEnabled(Item(IDOK)));
    // The message is sent straight to the dialog, past the greyed button, so the dialog itself has
    // to refuse an empty text.
    SendMessageA(dlg_, WM_COMMAND, IDOK, 0);  // Enter with nothing to find
    Pump();
    EXPECT_TRUE(IsWindow(dlg_));
    SetWindowTextA(Item(IDC_FIND_TEXT), "a");
    EXPECT_TRUE(IsWindowEnabled(Item(IDOK)));
    SendMessageA(dlg_, WM_ACTIVATE, WA_INACTIVE, 0);
    // The dialog gives up its place as active dialog as soon as it is deactivated, although it is
    // still open.
    EXPECT_EQ(App.active_dialog, nullptr);
    SendMessageA(dlg_, WM_CLOSE, 0, 0);  // the system menu's Close
    EXPECT_FALSE(IsWindow(dlg_));
    EXPECT_TRUE(IsWindowEnabled(window_->doc_window));
    // The field held "a" when the dialog was closed, but only OK stores the text.
    EXPECT_STREQ(window_->find_text, "last word");

    window_->find_text[0] = 0;
    window_->find_match_case = 0;
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(Item(IDOK)));
    EXPECT_FALSE(Checked(IDC_FIND_MATCH_CASE));
}

// Three matches let each search show where it began: from the top gives the first, Find Again the
// second, and a search from the selection the third.
TEST_F(FindDialogTest, FindsAWordAndFindAgainMovesOn) {
    Text("The cat sat on the mat. Another cat came here, and a third cat.");
    Run("cat", false, true);
    EXPECT_STREQ(window_->find_text, "cat");
    EXPECT_EQ(Selected(3), "cat");
    const int32_t first = Where();
    EXPECT_TRUE(doubles::errors.empty());

    // Find Again needs no dialog: it uses the text and case setting that the last search left in
    // the window.
    ASSERT_EQ(Find_Next(window_), 1);  // Find Again
    EXPECT_EQ(Selected(3), "cat");
    const int32_t second = Where();
    EXPECT_GT(second, first);

    // Without Start From Top the search goes on from the selection.
    Run("cat", false, false);
    EXPECT_EQ(Selected(3), "cat");
    EXPECT_GT(Where(), second);
    // From the top it starts again at the first.
    Run("CAT", false, true);
    // With Match Case off, "CAT" finds the same lower-case word as the first search.
    EXPECT_EQ(Where(), first);
}

// A failed search reports the text and leaves the old selection alone, yet it still replaces the
// remembered text, so Find Again would look for "zebra".
TEST_F(FindDialogTest, NotFoundKeepsTheSelectionAndSays) {
    Text("Nothing to see in this page but words.");
    Run("see", false, true);
    const std::vector<int32_t> before = Selection();
    const int16_t anchor = Doc()->selection_set;
    Run("zebra", false, true);
    EXPECT_EQ(Selection(), before);
    EXPECT_EQ(Doc()->selection_set, anchor);
    EXPECT_STREQ(window_->find_text, "zebra") << "the text is remembered all the same";
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].text, "The text 'zebra' was not found.");

    // Past the last match, from the selection: not found, the selection stays.
    Run("words", false, true);
    const std::vector<int32_t> last = Selection();
    // The word occurs once and is already selected. A search from the selection looks only beyond
    // it and does not wrap round to the top.
    Run("words", false, false);
    EXPECT_EQ(Selection(), last);
    EXPECT_EQ(doubles::errors.size(), 2u);
}

// The two spellings tell the modes apart: matching case passes over "Apple" and selects the later
// "apple", while ignoring case stops at the first word.
TEST_F(FindDialogTest, MatchCaseIsUsedAndRemembered) {
    Text("Apple pie and apple juice.");
    Run("apple", true, true);
    EXPECT_EQ(Selected(5), "apple");
    EXPECT_EQ(window_->find_match_case, 1);
    Run("apple", false, true);
    EXPECT_EQ(Selected(5), "Apple");
    EXPECT_EQ(window_->find_match_case, 0);
    Run("APPLE", true, true);
    EXPECT_EQ(doubles::errors.size(), 1u) << "no match in that case";
}

TEST_F(FindDialogTest, CancelChangesNothing) {
    Text("One two three.");
    Run("two", false, true);
    const std::vector<int32_t> before = Selection();
    // Both the text and the case setting differ from the stored ones, so a cancel that saved
    // either would show below.
    Run("three", true, true, IDCANCEL);
    EXPECT_EQ(Selection(), before);
    EXPECT_STREQ(window_->find_text, "two");
    EXPECT_EQ(window_->find_match_case, 0);
    EXPECT_TRUE(IsWindowEnabled(window_->doc_window));
}

// The window may disappear between the press of OK and the search. The dialog then has to drop the
// search and leave the window untouched, but still free its own record.
TEST_F(FindDialogTest, AWindowClosedUnderTheDialogIsNotSearched) {
    Text("One two three.");
    live_ = Mem_LiveCount();
    ASSERT_NE(Open(), nullptr);
    SetWindowTextA(Item(IDC_FIND_TEXT), "two");
    // No messages are dispatched yet, so at this point the search is still waiting and the text is
    // not stored.
    SendMessageA(dlg_, WM_COMMAND, IDOK, 0);
    App.window_list = nullptr;  // the window was unlinked and is going away
    DestroyWindow(dlg_);
    Pump();
    EXPECT_EQ(Doc()->sel_start_element, -1);
    EXPECT_STREQ(window_->find_text, "");
    EXPECT_EQ(Mem_LiveCount(), live_);
}

TEST_F(FindDialogTest, OutOfMemoryOpensNoDialog) {
    Mem_FailAfter(1);
    EXPECT_EQ(Open(), nullptr);
    // Failing is switched off before the checks, so it cannot disturb the allocations that come
    // after.
    Mem_FailAfter(0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, ERR_NO_MEMORY);
    // The report names no window, even though the dialog was asked for on behalf of one.
    EXPECT_EQ(doubles::errors[0].window, nullptr);
    EXPECT_EQ(Dlg_ShowFind(nullptr), nullptr);
}

}  // namespace
