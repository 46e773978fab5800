// The Unhandled File Type dialog: its text, its answers and the waiting load it resumes.
#include "browser/shell/unhandled.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "browser/core/atom.h"
#include "browser/core/filetype.h"
#include "browser/core/receive.h"
#include "browser/shell/dialogs.h"
#include "browser_window_fixture.h"
#include "platform/syscalls/syscalls.h"

namespace {

// Opens the dialog over a browser window for a blocked thread, sends it the messages its buttons
// would send, and checks what lands in the load's block. The dialog call returns while the dialog
// is still on screen, so a test can inspect it, answer it and pump messages before looking at the
// result. That result is the answer code (1 save, 2 cancel, 3 helper), the path and the thread's
// blocked field. The Save As choice travels through s_choose, which must be set before OK is sent.
std::string s_choose;  // the Save As stand-in's choice; empty: cancelled
BOOL WINAPI FakeSave(OPENFILENAMEA* ofn) {
    if (s_choose.empty()) return FALSE;
    strcpy(ofn->lpstrFile, s_choose.c_str());
    return TRUE;
}

// The frame of a load waiting for the answer.
int Waiting(WindowContext*, int32_t, void**) { return 1; }

class UnhandledDialogTest : public BrowserWindowTest {
  protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        FileType_InitDefaults();
        // Save As is called through the Sys table, so swapping this entry keeps a real, waiting
        // dialog from coming up.
        Sys.GetSaveFileNameA = FakeSave;
        s_choose.clear();
        window_ = Open();
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        // A failed assertion can leave the dialog open; it has to go before the base class takes
        // down the window it was opened over.
        if (dlg_ && IsWindow(dlg_)) DestroyWindow(dlg_);
        Sys.GetSaveFileNameA = Sys_Defaults().GetSaveFileNameA;
        App.active_dialog = nullptr;
        BrowserWindowTest::TearDown();
        FileType_FreeAll();
    }
    // Opens the dialog for a waiting load of the type and size.
    HWND Ask(const char* type, int32_t size) {
        block_ = static_cast<SetupParams*>(Mem_Alloc(sizeof(SetupParams)));
        block_->content_type = Atom_Get(type);
        block_->content_length = size;
        // 77 is none of the dialog's answers, so a preset or a missing write shows up in the
        // checks.
        block_->answer = 77;
        strcpy(block_->path, "file.bin");
        // The block becomes the data of the thread's top frame, which is how the dialog can tell
        // that this load is still the one waiting.
        thread_ = Thread_Create(Waiting, block_, window_);
        Thread_Block(thread_);
        EXPECT_EQ(Dlg_UnhandledFileType(window_, block_, thread_), 1);
        dlg_ = FindWindowA(nullptr, "Unhandled File Type");
        return dlg_;
    }
    void Pump() {
        // The null window handle takes messages for any window of this thread, and PeekMessageA
        // returns at once when the queue is empty, so this cannot hang.
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    std::string Text() {
        char b[1024];
        GetDlgItemTextA(dlg_, IDC_UNHANDLED_TEXT, b, sizeof b);
        return b;
    }
    bool Closed() { return !IsWindow(dlg_); }

    WindowContext* window_ = nullptr;
    SetupParams* block_ = nullptr;
    Thread* thread_ = nullptr;
    HWND dlg_ = nullptr;
};

TEST(UnhandledSize, SizesReadExactly) {
    // Sizes are cut off, not rounded: 20000 / 1024 is 19.5 and reads 19 KB, and one byte short of
    // 10 MB reads 9.9 MB. Zero and negative sizes both count as unknown.
    struct Case {
        int32_t size;
        const char* text;
    } cases[] = {
        {0, "(unknown size?)"}, {-1, "(unknown size?)"}, {1, "1 bytes"},
        {999, "999 bytes"},     {1000, "1,000 bytes"},   {1500, "1,500 bytes"},
        {9999, "9,999 bytes"},  {20000, "19 KB"},        {999 * 1024 - 1, "998 KB"},
        {1048576, "1.0 MB"},    {1572864, "1.5 MB"},     {10 * 1048576 - 1, "9.9 MB"},
    };
    for (const Case& c : cases) {
        char text[64];
        Unhandled_SizeText(c.size, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.size;
    }
}

TEST_F(UnhandledDialogTest, ItAsksAboutTheTypeAndDisablesItsOwner) {
    FileType_Add("application/x-described", "A described kind", nullptr, "binary", nullptr, nullptr,
                 nullptr);
    ASSERT_NE(Ask("application/x-described", 1500), nullptr);
    EXPECT_EQ(block_->answer, 2) << "preset: cancel";
    EXPECT_EQ(Text(),
              "Choose How to Handle:\r\n\r\napplication/x-described (A described kind) -- "
              "1,500 bytes");
    EXPECT_FALSE(IsWindowEnabled(window_->doc_window));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg_, IDC_UNHANDLED_CONFIGURE)));
    EXPECT_EQ(App.active_dialog, dlg_);
    SendMessageA(dlg_, WM_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(block_->answer, 2);
    EXPECT_EQ(thread_->blocked, 0) << "the load goes on";
    EXPECT_TRUE(IsWindowEnabled(window_->doc_window));

    // An unknown type has no description; an octet stream cannot get a helper here.
    ASSERT_NE(Ask("application/octet-stream", 0), nullptr);
    // The 4 skips the two line breaks themselves, leaving just the line about the type.
    EXPECT_EQ(Text().substr(Text().find("\r\n\r\n") + 4),
              "application/octet-stream -- (unknown size?)");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg_, IDC_UNHANDLED_CONFIGURE)));
    SendMessageA(dlg_, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(block_->answer, 2) << "the system menu's Close cancels";
}

TEST_F(UnhandledDialogTest, SaveAsAnswersWithTheChosenFile) {
    ASSERT_NE(Ask("application/x-foo", 10), nullptr);
    s_choose = "C:\\downloads\\kept.bin";
    SendMessageA(dlg_, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(block_->answer, 1);
    EXPECT_STREQ(block_->path, "C:\\downloads\\kept.bin");

    ASSERT_NE(Ask("application/x-foo", 10), nullptr);
    // Cancelling Save As does not return to this dialog: it closes too, with the cancel answer and
    // the block's path untouched.
    s_choose.clear();
    SendMessageA(dlg_, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(block_->answer, 2);
    EXPECT_STREQ(block_->path, "file.bin");
}

TEST_F(UnhandledDialogTest, AConfirmedHelperAnswersThree) {
    ASSERT_NE(Ask("application/x-new", 10), nullptr);
    // Zeroed first, so the fields not filled in below are empty when the dialog stores the record.
    FileTypeRecord edited = {};
    edited.type = Atom_Get("application/x-new");
    strcpy(edited.description, "New kind");
    strcpy(edited.helper, "viewer.exe %s");
    edited.encoding = Atom_Get("binary");
    // Cancelled in the Configure File Type dialog: this one stays open, the answer as it was.
    SendMessageA(dlg_, WM_FILETYPE_CONFIGURED, 0, reinterpret_cast<LPARAM>(&edited));
    Pump();
    EXPECT_FALSE(Closed());
    EXPECT_EQ(block_->answer, 2);
    // wParam 1 means confirmed: the edited record goes into the file type table and the load is
    // answered with 3.
    SendMessageA(dlg_, WM_FILETYPE_CONFIGURED, 1, reinterpret_cast<LPARAM>(&edited));
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(block_->answer, 3);
    FileTypeRecord* stored = FileType_Find("application/x-new");
    ASSERT_NE(stored, nullptr);
    EXPECT_STREQ(stored->helper, "viewer.exe %s");
    EXPECT_STREQ(stored->description, "New kind");
}

TEST_F(UnhandledDialogTest, ALoadThatHasMovedOnIsLeftAlone) {
    ASSERT_NE(Ask("application/x-foo", 10), nullptr);
    // The waiting frame is no longer the thread's top (the load ended and another began).
    int32_t* other = static_cast<int32_t*>(Mem_Alloc(sizeof(int32_t)));
    Thread* t = thread_;
    void* kept = t->top->data;
    // The thread still exists and is still blocked, but its top frame now carries other data, so
    // the block no longer belongs to the waiting load.
    t->top->data = other;
    // Opening the dialog preset the answer to 2; back at 77, a late write of any answer would be
    // seen.
    block_->answer = 77;
    s_choose = "C:\\x.bin";
    SendMessageA(dlg_, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(block_->answer, 77) << "nothing written into a block that is not waiting";
    EXPECT_STREQ(block_->path, "file.bin");
    EXPECT_EQ(t->blocked, 1) << "not unblocked";
    // Put back before the other data is freed, so the frame does not keep a pointer to freed
    // memory.
    t->top->data = kept;
    Mem_Free(other);
}

TEST_F(UnhandledDialogTest, ADialogThatCannotBeMadeLeavesTheAnswerCancel) {
    SetupParams block = {};
    block.content_type = Atom_Get("application/x-foo");
    block.answer = 77;
    // An owner that is gone: no dialog can be made over it.
    const HWND saved = window_->doc_window;
    window_->doc_window = reinterpret_cast<HWND>(0x7ff0);
    // The call reports failure with 0, yet the answer has already become cancel, so a caller
    // reading the block does not find the old 77.
    EXPECT_EQ(Dlg_UnhandledFileType(window_, &block, nullptr), 0);
    window_->doc_window = saved;
    EXPECT_EQ(block.answer, 2);
    ASSERT_FALSE(doubles::errors.empty());
    const ErrCall& e = doubles::errors.back();
    // Title and text are joined because the check accepts the dialog's name in either one.
    EXPECT_NE((e.first + e.text).find("Unhandled File Type"), std::string::npos);
}

}  // namespace
