// The About box, the Link Color picker and the Support Information dialog and report.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "browser/html/print.h"
#include "browser/shell/dialogs.h"
#include "browser_window_fixture.h"
#include "platform/syscalls/syscalls.h"

namespace {

// Opens one browser frame per test and drives the dialogs by sending them button commands, as a
// click would. The dialogs leave the caller running and disable the frame while open. The colour
// picker posts its answer to the frame, so a test presses a button, then fetches the answer with
// TakeResult.
class AboutTest : public BrowserWindowTest {
  protected:
    void SetUp() override {
        // The base goes first: it registers the window classes that Open needs and sets a product
        // name of its own, which the next lines replace.
        BrowserWindowTest::SetUp();
        App.short_name = "Quellin";
        App.product_name = "Tarvik Quellin 16";
        frame_ = Open();
        ASSERT_NE(frame_, nullptr);
    }
    // The 1354 result posted to the frame, or false.
    bool TakeResult(WPARAM* which, LPARAM* colour) {
        MSG m;
        // Other messages are dispatched on the way, so pending window work still gets done. The
        // result itself is taken out before the frame's window procedure can see it, and on false
        // the outputs stay untouched.
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_DIALOG_RESULT && m.hwnd == frame_->frame) {
                *which = m.wParam;
                *colour = m.lParam;
                return true;
            }
            DispatchMessageA(&m);
        }
        return false;
    }
    WindowContext* frame_ = nullptr;
};

TEST_F(AboutTest, LinkColorAnswersTheChosenColourOrZeroOnCancel) {
    struct Case {
        COLORREF start;
        int press;  // the button that ends it
        WPARAM which;
        COLORREF colour;
    };
    const Case cases[] = {
        {RGB(1, 2, 3), IDOK, IDC_PREFS_LINK_SET, RGB(0, 0, 0)},  // not one of the 16: black
        {RGB(0, 128, 128), IDOK, IDC_PREFS_VISITED_SET, RGB(0, 128, 128)},
        {RGB(255, 0, 0), IDCANCEL, 0, RGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        // The cancel row has 0 as its expected answer, which names no button to open for, so that
        // row opens the picker as Link Color.
        HWND dlg =
            Dlg_ShowLinkColor(frame_->frame, c.start, c.which ? (int)c.which : IDC_PREFS_LINK_SET);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(IsWindowEnabled(frame_->frame));
        char caption[64];
        GetWindowTextA(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption,
                     c.which == IDC_PREFS_VISITED_SET ? "Visited Link Color" : "Link Color");
        SendMessageA(dlg, WM_COMMAND, c.press, 0);
        // Neither 99 nor -1 is an expected answer, so values left unset would fail the checks
        // below.
        WPARAM which = 99;
        LPARAM colour = -1;
        ASSERT_TRUE(TakeResult(&which, &colour));
        EXPECT_EQ(which, c.which);
        EXPECT_EQ((COLORREF)colour, c.colour);
        EXPECT_FALSE(IsWindow(dlg));
        EXPECT_TRUE(IsWindowEnabled(frame_->frame));
    }
    // A swatch chosen before OK is the answer.
    HWND dlg = Dlg_ShowLinkColor(frame_->frame, RGB(0, 0, 0), IDC_PREFS_LINK_SET);
    // Swatches count from zero, so this is the thirteenth, and it must replace the black that the
    // picker started with.
    SendMessageA(dlg, WM_COMMAND, IDC_LINK_COLOR_FIRST + 12, 0);
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    WPARAM which;
    LPARAM colour;
    ASSERT_TRUE(TakeResult(&which, &colour));
    EXPECT_EQ((COLORREF)colour, RGB(0, 0, 255));
}

TEST_F(AboutTest, SupportInformationShowsItsFactsAndSavesThemToANewFile) {
    App.network_on = 0;
    HWND dlg = Dlg_SupportInfo(frame_->frame);
    ASSERT_NE(dlg, nullptr);
    char text[600];
    GetDlgItemTextA(dlg, IDC_SUPPORT_NETWORK, text, sizeof text);
    EXPECT_STREQ(text, "Network access disabled");
    GetDlgItemTextA(dlg, IDC_SUPPORT_PRINTER, text, sizeof text);
    EXPECT_STREQ(text, "[No printer currently set up in Quellin]");
    GetDlgItemTextA(dlg, IDC_SUPPORT_VERSION_LABEL, text, sizeof text);
    EXPECT_STREQ(text, "Quellin Version:");
    // 2 to the power of 32 bits must not wrap to 0 or 1.
    GetDlgItemTextA(dlg, IDC_SUPPORT_VIDEO_MODE, text, sizeof text);
    // The display must use 24 or 32 bits per pixel: 2 to the 24th is 16777216 and 2 to the 32nd is
    // 4294967296.
    EXPECT_TRUE(strstr(text, "(16777216 colors)") || strstr(text, "(4294967296 colors)")) << text;

    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + "support-report-test.txt";
    // A report left by an earlier run would hide a failure to create the file.
    DeleteFileA(path.c_str());
    ASSERT_EQ(Dlg_SaveSupportReport(dlg, path.c_str()), 1);
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::string report = all.str();
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // report begins.
    EXPECT_EQ(
        report.rfind("Tarvik Quellin 16\nQuellin/2.10.17 Win16 Tarvik/Brindle/17 (Dec  6 1995)\n\n"
                     "Support Information\n" +
                         std::string(79, '=') + "\n\nOperating System:\n",
                     0),
        0u)
        << report;
    EXPECT_NE(report.find("Network Support:\nNetwork access disabled\n\n"), std::string::npos);
    // Windows would refuse to delete the file while the stream holds it open.
    in.close();
    DeleteFileA(path.c_str());
    // A file that cannot be written is reported, not claimed as saved.
    EXPECT_EQ(Dlg_SaveSupportReport(dlg, "Z:\\no\\such\\directory\\r.txt"), 0);
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_FALSE(IsWindow(dlg));
    EXPECT_TRUE(IsWindowEnabled(frame_->frame));
}

// A Print dialog that chooses a printer no driver serves: its names, and no DC.
BOOL WINAPI ChooseNamedPrinter(PRINTDLGA* setup) {
    const char names[] = "winspool\0Nowhere Printer\0FILE:\0";
    setup->hDevNames = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + sizeof names);
    DEVNAMES* d = static_cast<DEVNAMES*>(GlobalLock(setup->hDevNames));
    d->wDriverOffset = sizeof(DEVNAMES);
    // Offsets count from the start of the structure. "winspool" and its null take 9 bytes, so the
    // device name starts 9 past the header; "Nowhere Printer" and its null take 16 more, which
    // puts the output name at 25.
    d->wDeviceOffset = sizeof(DEVNAMES) + 9;
    d->wOutputOffset = sizeof(DEVNAMES) + 25;
    memcpy(d + 1, names, sizeof names);
    GlobalUnlock(setup->hDevNames);
    return TRUE;
}

TEST_F(AboutTest, SupportInformationNamesThePrinterChosenForPrinting) {
    // Print_Setup reaches the system dialog through this table, so the replacement must be in
    // place before the call.
    Sys.PrintDlgA = ChooseNamedPrinter;
    ASSERT_EQ(Print_Setup(frame_->frame, 0), 1);
    HWND dlg = Dlg_SupportInfo(frame_->frame);
    ASSERT_NE(dlg, nullptr);
    char text[600];
    GetDlgItemTextA(dlg, IDC_SUPPORT_PRINTER, text, sizeof text);
    // The driver's capabilities follow only when a DC can be made for the printer.
    EXPECT_STREQ(text, "[winspool,Nowhere Printer,FILE:]\r\n");
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    Print_FreeSetup();
    // The table is shared by the whole program, so later tests need the default back.
    Sys.PrintDlgA = Sys_Defaults().PrintDlgA;
}

}  // namespace
