// The print job around the pages: the Print dialog's record, the modal lock, the cancel dialog
// and abort procedure, page ranges and the driver's page errors. Jobs go to the test printer,
// whose port is a file.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "browser/core/window.h"
#include "browser/html/print.h"
#include "browser/html/print_job.h"
#include "browser/resource.h"
#include "browser/services.h"
#include "platform/syscalls/syscalls.h"
#include "support/files.h"
#include "support/records_guard.h"
#include "support/tables.h"
#include "support/test_printer.h"

namespace {

std::vector<std::pair<int, int>> g_locks;  // App_EnableAllWindows calls: (enable, semaphore)
int g_lock_refused_at;                     // the take (1, 2, ...) that fails; 0: none does
int EnableAll(int enable, int semaphore) {
    // The call is recorded before the takes are counted, so the count includes the current one.
    // With g_lock_refused_at at 2, the calls take, release, take return 1, 1, 0. A release always
    // succeeds, and a take never matches 0 because the count is then at least 1.
    g_locks.push_back({enable, semaphore});
    int takes = 0;
    for (const auto& call : g_locks) takes += call.first == 0;
    return enable || takes != g_lock_refused_at;
}
// Reports success without keeping the function, so nothing registered here is run later and
// TearDown has to call Print_FreeSetup itself.
int AddCleanup(void (*)()) { return 1; }

// The Print dialog: what it was shown, and the answer it gives.
struct DialogSeen {
    // The address tells whether two jobs used the same record; the copy holds the values as they
    // were on entry, before Dialog writes its answer into the record.
    PRINTDLGA* record;
    PRINTDLGA copy;
    WORD wDefault;  // of its DEVNAMES, when it had one
};
std::vector<DialogSeen> g_dialogs;
bool g_confirm = true;
int g_from, g_to;
BOOL WINAPI Dialog(PRINTDLGA* pd) {
    // 0xFFFF stays in wDefault when the record came without a DEVNAMES block.
    DialogSeen seen = {pd, *pd, 0xFFFF};
    if (pd->hDevNames) {
        const DEVNAMES* names = static_cast<const DEVNAMES*>(GlobalLock(pd->hDevNames));
        seen.wDefault = names->wDefault;
        GlobalUnlock(pd->hDevNames);
    }
    g_dialogs.push_back(seen);
    // A cancelled dialog leaves the record as it came: no names block, no page range and no DC.
    if (!g_confirm) return FALSE;
    // Only a record without names gets a block marked as the default printer. On a later job the
    // block is already there and is left alone, so the wDefault noted above shows what the print
    // code did to it in between.
    if (!pd->hDevNames) {
        // As the system's dialog leaves it: the default printer chosen.
        pd->hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + 64);
        DEVNAMES* names = static_cast<DEVNAMES*>(GlobalLock(pd->hDevNames));
        names->wDefault = DN_DEFAULTPRN;
        GlobalUnlock(pd->hDevNames);
    }
    // A g_from of 0 stands for no range chosen, and the flags and page numbers are left as the
    // caller set them.
    if (g_from) {
        pd->Flags |= PD_PAGENUMS;
        pd->nFromPage = (WORD)g_from;
        pd->nToPage = (WORD)g_to;
    }
    // The DC passes to the caller through the record, and the job is expected to delete it and
    // clear the field.
    pd->hDC = CreateDCA(nullptr, testprinter::kName, nullptr, nullptr);
    return pd->hDC != nullptr;
}

std::vector<std::string> g_boxes;  // "caption|text|flags" of the page-error message boxes
int WINAPI Box(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    // An owned box gets an extra suffix. The expected strings in the driver error test have none,
    // so they also require that the box has no owner.
    g_boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(flags) +
                      (owner ? "|owned" : ""));
    return IDOK;
}
int g_end_page_result, g_end_pages;
int WINAPI FailingEndPage(HDC) {
    // The driver is never called from here. The result is whatever the test chose, success
    // included, and the counter shows how many page ends got this far.
    ++g_end_pages;
    return g_end_page_result;
}

std::string ControlText(HWND dialog, int control) {
    // The buffer starts empty, so a control that does not exist reads as an empty string; longer
    // text is cut at 299 characters.
    char text[300] = "";
    GetDlgItemTextA(dialog, control, text, sizeof text);
    return text;
}

// What a page callback saw of the job.
struct Seen {
    bool dialog_up = false;
    std::string document_text, page_text_before, page_text;
    bool icon_shown = false, close_greyed = false;
    // One entry per page tried, in step with each other, including pages outside the range and the
    // one that reports cancellation.
    std::vector<int> started, numbers;
};
Seen g_seen;
int g_pages = 2;

// Prints g_pages empty pages as the document's callback does; the dialog's state is noted after
// the first page is started.
void Pages(HDC, WindowContext* window) {
    PrintJob& job = Print_Job();
    // IsWindow is asked as well, so that a handle left behind by a destroyed dialog does not count
    // as a dialog on screen.
    g_seen.dialog_up = job.cancel_dialog && IsWindow(job.cancel_dialog);
    if (g_seen.dialog_up) {
        g_seen.document_text = ControlText(job.cancel_dialog, IDC_PRINT_DOCUMENT);
        g_seen.page_text_before = ControlText(job.cancel_dialog, IDC_PRINT_PAGE);
        g_seen.icon_shown = IsWindowVisible(GetDlgItem(job.cancel_dialog, IDC_PRINT_ICON)) != 0;
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STATE;
        // With FALSE, GetSystemMenu returns the dialog's own menu, whose Close item shows whether
        // it was greyed; the FALSE in the outer call looks the item up by command and not by
        // position.
        GetMenuItemInfoA(GetSystemMenu(job.cancel_dialog, FALSE), SC_CLOSE, FALSE, &item);
        g_seen.close_greyed = (item.fState & MFS_GRAYED) != 0;
    }
    Print_SetPageCount(g_pages);
    for (int page = 0; page < g_pages; ++page) {
        // The result has three cases: 1 for a started page, 0 for a page outside the chosen range,
        // and a negative value once the job is cancelled. Only a started page may be ended.
        const int started = Print_StartPage(window, 300, 225, 2775, 2175, 3000);
        g_seen.started.push_back(started);
        // Noted before the checks below, so the numbering of skipped pages is seen too.
        g_seen.numbers.push_back(job.current_page);
        if (started < 0) break;
        if (started == 0) continue;
        // Index 1 is the second page of the document, whether or not the first was printed, so a
        // range of 2 to 3 in five pages gives "Page 2 of 5...".
        if (page == 1 && job.cancel_dialog)
            g_seen.page_text = ControlText(job.cancel_dialog, IDC_PRINT_PAGE);
        if (!Print_EndPage()) break;
    }
}

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window's user data holds the address of the counter, so it must be set before a message
    // of this number is handled.
    if (message == WM_USER + 7) ++*reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return DefWindowProcA(window, message, wParam, lParam);
}

class PrintJobTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir_ = std::string(temp) + "print-job-test";
        CreateDirectoryA(dir_.c_str(), nullptr);
        // The port name is a file path, so the spooled PostScript lands where PagesWritten can
        // read it.
        ready_ = testprinter::Install(dir_ + "\\job.ps");
    }
    static void TearDownTestSuite() { testprinter::Remove(); }

    void SetUp() override {
        // Skipping here keeps the test body from running, but TearDown is still called, which is
        // why it checks ready_ too.
        if (!ready_) GTEST_SKIP() << "the spooler has no PostScript driver";
        // The whole table is saved before two entries are replaced. Changes are followed by
        // tables::Apply, both here and when TearDown puts the old table back.
        saved_ = tables::Shell();
        tables::Shell().App_EnableAllWindows = EnableAll;
        tables::Shell().App_AddCleanup = AddCleanup;
        tables::Apply();
        App.instance = GetModuleHandleA(nullptr);
        Prefs.page_setup = PageSetup{0.75f, 0.75f, 0.75f, 0.75f, "", "", "", ""};
        Sys.PrintDlgA = Dialog;
        Sys.MessageBoxA = Box;
        g_locks.clear();
        g_lock_refused_at = 0;
        g_dialogs.clear();
        g_boxes.clear();
        g_confirm = true;
        g_from = g_to = 0;
        g_pages = 2;
        g_seen = Seen{};
        window_.type = 1;
        // The two windows have different titles, so the text in the cancel dialog tells which of
        // them names the document.
        window_.frame = CreateWindowExA(0, "STATIC", "Frame", WS_POPUP, 0, 0, 200, 100, nullptr,
                                        nullptr, App.instance, nullptr);
        window_.doc_window = CreateWindowExA(0, "STATIC", "Document Window Text", WS_POPUP, 0, 0,
                                             200, 100, nullptr, nullptr, App.instance, nullptr);
        // Output left by an earlier test would otherwise be counted as pages of this one.
        DeleteFileA(Output().c_str());
    }
    void TearDown() override {
        if (!ready_) return;
        DestroyWindow(window_.frame);
        DestroyWindow(window_.doc_window);
        // The record outlives a job, so it is released here to let the next test start without a
        // remembered printer.
        Print_FreeSetup();
        Sys = Sys_Defaults();
        tables::Shell() = saved_;
        tables::Apply();
    }
    static std::string Output() { return dir_ + "\\job.ps"; }
    // Pages the driver wrote to the port's file.
    static int PagesWritten() {
        const std::string ps = ReadFileBytes(Output());
        int pages = 0;
        // The colon in the search text matters: it keeps the "%%Pages:" total from being counted
        // as a page.
        for (size_t at = ps.find("%%Page:"); at != std::string::npos;
             at = ps.find("%%Page:", at + 1))
            ++pages;
        return pages;
    }

    static bool ready_;
    static std::string dir_;
    ShellServices saved_ = {};
    RecordsGuard records_;
    WindowContext window_ = {};
};
bool PrintJobTest::ready_;
std::string PrintJobTest::dir_;

TEST_F(PrintJobTest, AJobRunsInsideTheLockBehindItsCancelDialog) {
    EXPECT_EQ(Print_Document(&window_, Pages), 1);
    // The Print dialog takes and releases the lock, then the job holds it.
    EXPECT_EQ(g_locks, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {0, 1}, {1, 1}}));
    ASSERT_EQ(g_dialogs.size(), 1u);
    // The values are checked in the copy, since the record itself has since been changed by the
    // dialog and the job.
    const PRINTDLGA& shown = g_dialogs[0].copy;
    EXPECT_EQ(shown.lStructSize, sizeof(PRINTDLGA));
    EXPECT_EQ(shown.hwndOwner, window_.frame);
    EXPECT_EQ(shown.Flags, 0x00140004u | PD_RETURNDC);
    EXPECT_EQ(shown.nFromPage, 1);
    EXPECT_EQ(shown.nToPage, 1);
    EXPECT_EQ(shown.nMinPage, 1);
    EXPECT_EQ(shown.nMaxPage, 0x7FFF);
    EXPECT_EQ(shown.nCopies, 1);

    EXPECT_TRUE(g_seen.dialog_up);
    EXPECT_EQ(g_seen.document_text, "Document Window Text");
    EXPECT_EQ(g_seen.page_text_before, "") << "no page started yet";
    EXPECT_EQ(g_seen.page_text, "Page 2 of 2...");
    EXPECT_TRUE(g_seen.icon_shown) << "a browser window's job";
    EXPECT_TRUE(g_seen.close_greyed);
    EXPECT_EQ(g_seen.started, (std::vector<int>{1, 1}));
    EXPECT_EQ(PagesWritten(), 2) << "the document was ended";
    EXPECT_EQ(Print_Job().cancel_dialog, nullptr);
    EXPECT_TRUE(IsWindowEnabled(window_.frame));
    ASSERT_NE(Print_SetupRecord(), nullptr);
    // The record stays for the next job, but its DC belongs to one job only.
    EXPECT_EQ(Print_SetupRecord()->hDC, nullptr) << "the job deleted its DC";
}

TEST_F(PrintJobTest, TheNextJobOffersThePrinterChosenLast) {
    Print_Document(&window_, Pages);
    Print_Document(&window_, Pages);
    ASSERT_EQ(g_dialogs.size(), 2u);
    EXPECT_EQ(g_dialogs[1].record, g_dialogs[0].record);
    EXPECT_EQ(g_dialogs[1].copy.hDevNames, g_dialogs[0].record->hDevNames);
    // The dialog double set this flag in the first job and never clears it, so finding it clear
    // means the print code removed it before showing the dialog again.
    EXPECT_EQ(g_dialogs[1].wDefault & DN_DEFAULTPRN, 0) << "the choice, not the default printer";
}

TEST_F(PrintJobTest, NothingIsPrintedWhenTheDialogIsCancelledOrTheLockIsHeld) {
    g_confirm = false;
    EXPECT_EQ(Print_Document(&window_, Pages), 0);
    EXPECT_EQ(Print_SetupRecord(), nullptr) << "a record made for a cancelled dialog goes";
    // The lock taken for the dialog is released on the cancelled path as well.
    EXPECT_EQ(g_locks, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));

    // A record kept from an earlier job stays when its dialog is cancelled.
    g_confirm = true;
    Print_Document(&window_, Pages);
    g_confirm = false;
    Print_Document(&window_, Pages);
    EXPECT_NE(Print_SetupRecord(), nullptr);

    // The job cannot take the lock: the callback never runs.
    g_confirm = true;
    g_locks.clear();
    // The first take is the Print dialog's and the second is the job's, so the dialog is answered
    // with a DC before the refusal. That DC must still be deleted, as the last check of this part
    // shows.
    g_lock_refused_at = 2;
    g_seen = Seen{};
    // The successful job above left two pages in the file, which would hide whether this one
    // printed.
    DeleteFileA(Output().c_str());
    EXPECT_EQ(Print_Document(&window_, Pages), 0);
    EXPECT_TRUE(g_seen.started.empty());
    EXPECT_EQ(PagesWritten(), 0);
    EXPECT_EQ(Print_SetupRecord()->hDC, nullptr);

    // The Print dialog itself cannot take it.
    g_locks.clear();
    // Refusing the first take stops everything before the dialog is shown, so no call to it is
    // recorded.
    g_lock_refused_at = 1;
    g_dialogs.clear();
    EXPECT_EQ(Print_Document(&window_, Pages), 0);
    EXPECT_TRUE(g_dialogs.empty());
}

TEST_F(PrintJobTest, APageRangePrintsItsPagesNumberedInTheWholeDocument) {
    g_from = 2;
    g_to = 3;
    g_pages = 5;
    Print_Document(&window_, Pages);
    // Pages 2 and 3 of five are started, while 1, 4 and 5 return 0. The loop still visits them
    // all, which lets the numbers run from 1 to 5.
    EXPECT_EQ(g_seen.started, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(g_seen.numbers, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(g_seen.page_text, "Page 2 of 5...");
    EXPECT_EQ(PagesWritten(), 2);
}

TEST_F(PrintJobTest, CancelStopsTheJobAndAbortsTheDocument) {
    g_pages = 3;
    Sys.EndPage = FailingEndPage;
    g_end_page_result = 1;
    g_end_pages = 0;
    // The callback below is a lambda without captures, as needed to pass it as a plain function
    // pointer. It can reach these variables because they are static; they are set again by
    // assignment because an initializer would run only once if the test is repeated.
    static int dispatched;
    dispatched = 0;
    static bool cancelled_by_key;
    cancelled_by_key = false;
    auto pages = [](HDC dc, WindowContext* window) {
        PrintJob& job = Print_Job();
        Print_SetPageCount(3);
        Print_StartPage(window, 300, 225, 2775, 2175, 3000);
        Print_EndPage();
        // Messages waiting for other windows are handled; Escape in the dialog is its Cancel.
        WNDCLASSA cls = {};
        cls.lpfnWndProc = CountingProc;
        cls.hInstance = App.instance;
        cls.lpszClassName = "PrintJobTestCounter";
        RegisterClassA(&cls);
        HWND other = CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, App.instance, nullptr);
        SetWindowLongPtrA(other, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&dispatched));
        PostMessageA(other, WM_USER + 7, 0, 0);
        PostMessageA(other, WM_USER + 7, 0, 0);
        // The abort procedure empties the message queue and returns 1 to let printing go on. Both
        // posted messages must have been handled by the time it returns.
        EXPECT_EQ(Print_AbortProc(dc, 0), 1);
        EXPECT_EQ(dispatched, 2);
        // The handle is copied because the job's own field is cleared when the dialog goes.
        HWND dialog = job.cancel_dialog;
        // The key is only posted, so nothing is cancelled until the abort procedure handles the
        // queue and returns 0.
        PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_EQ(Print_AbortProc(dc, 0), 0);
        cancelled_by_key = job.cancelled == 1 && !IsWindow(dialog) && !job.cancel_dialog;
        // The frame was disabled before the job began; Cancel has to enable it at once, while the
        // page callback is still running.
        EXPECT_TRUE(IsWindowEnabled(window->frame));
        // Once cancelled, both page calls refuse without reaching the driver, so the count of page
        // ends stays at 1.
        EXPECT_EQ(Print_StartPage(window, 300, 225, 2775, 2175, 3000), -1);
        EXPECT_EQ(Print_EndPage(), 0);
        DestroyWindow(other);
    };
    EnableWindow(window_.frame, FALSE);
    // A cancelled job still returns 1; only a job that never began returns 0 in these tests.
    EXPECT_EQ(Print_Document(&window_, pages), 1);
    EXPECT_TRUE(cancelled_by_key);
    EXPECT_EQ(g_end_pages, 1) << "no page end after Cancel";
    EXPECT_EQ(PagesWritten(), 0) << "the aborted document reached the printer";
    EXPECT_EQ(g_locks.back(), std::make_pair(1, 1)) << "the windows are enabled again";
}

TEST_F(PrintJobTest, DriverErrorsAtAPageEndAreShownAndStopTheJob) {
    Sys.EndPage = FailingEndPage;
    // Only -1 to -5 have a message and stop the job. 0 and the unlisted -6 show nothing, and all
    // three pages are printed.
    struct Case {
        int result;
        const char* box;  // null: the job goes on
    } cases[] = {{-1, "Print Error|General Error|48"},
                 {-2, "Print Error|Print job terminated|48"},
                 {-3, "Print Error|Print job terminated by user|48"},
                 {-4, "Print Error|Not enough disk space to print document|48"},
                 {-5, "Print Error|Not enough memory to print document|48"},
                 {0, nullptr},
                 {1, nullptr},
                 {-6, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        g_boxes.clear();
        g_seen = Seen{};
        g_end_page_result = c.result;
        g_end_pages = 0;
        g_pages = 3;
        Print_Document(&window_, Pages);
        if (c.box) {
            EXPECT_EQ(g_boxes, std::vector<std::string>{c.box});
            // Print_EndPage returns 0 after the error, so the callback leaves its loop with one
            // page started.
            EXPECT_EQ(g_seen.started.size(), 1u) << "stops after the failed page";
        } else {
            EXPECT_TRUE(g_boxes.empty());
            EXPECT_EQ(g_end_pages, 3);
        }
    }
}

TEST_F(PrintJobTest, ACancelWaitingAtAPageEndStopsTheJobAtTheNextPage) {
    // Wine's driver calls the abort procedure only from StartDoc: the page end handles the
    // dialog's messages itself.
    Sys.EndPage = FailingEndPage;
    g_end_page_result = 1;
    g_end_pages = 0;
    auto pages = [](HDC, WindowContext* window) {
        Print_SetPageCount(3);
        for (int page = 0; page < 3; ++page) {
            const int started = Print_StartPage(window, 300, 225, 2775, 2175, 3000);
            g_seen.started.push_back(started);
            if (started < 0) break;
            // Posted between start and end of the first page, so the end of that page is the first
            // chance to handle it. The driver's EndPage is still called for this page.
            if (page == 0) PostMessageA(Print_Job().cancel_dialog, WM_KEYDOWN, VK_ESCAPE, 0);
            // The result is ignored, so the loop learns of the cancellation from the next
            // Print_StartPage, whose -1 ends it before a third page is tried.
            Print_EndPage();
        }
    };
    Print_Document(&window_, pages);
    EXPECT_EQ(g_seen.started, (std::vector<int>{1, -1}));
    EXPECT_EQ(g_end_pages, 1);
}

}  // namespace
