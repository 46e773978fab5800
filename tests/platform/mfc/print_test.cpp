// Printing: an edit view's pages laid out, printed through Wine's PostScript driver and read
// back with ghostscript, print preview's pages; the print, file and font dialogs.
#include <gtest/gtest.h>

#include <algorithm>

#include "editview_fixture.h"
#include "support/files.h"
#include "support/test_printer.h"

namespace {

// A printer of its own: other test programs print at the same time.
const char kPrinter[] = "MFC Test Printer";

using testprinter::Exists;
using testprinter::MakeDevNames;

// Installs one printer for the whole suite and gives each test a fresh application with an edit
// view in its frame. The printer's port is a shell command, so a print job ends up as files in
// dir_ that a test can read. Without the printer, each test is skipped.
class PrintTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        dir_ = ScratchPath("print");
        ::CreateDirectoryA(dir_.c_str(), nullptr);
        // The port's command runs in a Unix shell, which needs the directory's Unix path and not
        // its Windows one.
        const std::string unix = testprinter::UnixPath(dir_);
        // Each job goes to job.ps, its text through ghostscript to job.txt; job.done follows.
        std::string port = "|cat > " + unix + "/job.ps";
        // Wine shows the Unix root as drive Z:. Without ghostscript the command leaves out
        // job.txt, and the print test then checks the page count alone.
        if (Exists("Z:\\usr\\bin\\gs"))
            port += "; /usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" +
                    unix + "/job.txt " + unix + "/job.ps";
        // Comes last, so job.done appears after both other files are finished. The semicolon lets
        // it run even if ghostscript fails.
        port += "; touch " + unix + "/job.done";
        // An empty path means the directory could not be translated. Install is not called then,
        // and the tests are skipped.
        ready_ = !unix.empty() && testprinter::Install(port, false, kPrinter);
        port_ = port;
    }
    static void TearDownTestSuite() { testprinter::Remove(kPrinter); }

    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "the spooler has no PostScript driver";
        app.SelectPrinter(MakeDevNames(kPrinter, port_), nullptr);
        app.AddTestTemplate(RUNTIME_CLASS(EditDoc), RUNTIME_CLASS(TestFrame),
                            RUNTIME_CLASS(EditTestView));
        // Makes the document, frame and view. The frame becomes the main window, which is where it
        // is picked up.
        app.OnFileNew();
        frame = dynamic_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<EditTestView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        // A fixed-pitch printer font, so that the pages are known.
        LOGFONTA lf = {};
        // A negative height asks for the height of the characters without internal leading: 12 *
        // 300 / 72 = 50.
        lf.lfHeight = -50;  // 12 points at 300 dpi
        lstrcpyA(lf.lfFaceName, "Courier New");
        printerFont.CreateFontIndirect(&lf);
        view->SetPrinterFont(&printerFont);
    }
    // Lines "Line 001" ... in the view.
    void FillLines(int n) {
        CString text;
        for (int i = 1; i <= n; ++i) {
            CString line;
            line.Format("Line %03d\r\n", i);
            text += line;
        }
        view->SetWindowText(text);
    }
    // How many lines of the printer font a page holds, less a room kept out at its top.
    int LinesPerPage(int keepOut = 0) {
        HDC dc = ::CreateDCA(nullptr, kPrinter, nullptr, nullptr);
        HGDIOBJ old = ::SelectObject(dc, printerFont.m_hObject);
        TEXTMETRICA tm;
        ::GetTextMetricsA(dc, &tm);
        int n = (::GetDeviceCaps(dc, VERTRES) - keepOut) / (tm.tmHeight + tm.tmExternalLeading);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return n;
    }
    static std::string dir_, port_;
    static bool ready_;
    DocApp app;
    CFont printerFont;
    CFrameWnd* frame = nullptr;
    EditTestView* view = nullptr;
};
std::string PrintTest::dir_, PrintTest::port_;
bool PrintTest::ready_ = false;

// Pagination in a rectangle of ten characters by three lines of a fixed-pitch font.
TEST_F(PrintTest, PaginationWrapsAtBlanksAndEndsPagesInsideLines) {
    // The offsets in the table count both characters of a line end: the first line ends at 17, the
    // empty one at 19, "short" at 26, the long one at 43, and the text at 47.
    view->SetWindowText("aaa bbb ccc ddd\r\n\r\nshort\r\nabcdefghijklmno\r\nlast");
    HDC screen = ::GetDC(nullptr);
    CDC dc;
    dc.Attach(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    LOGFONTA lf = {};
    lf.lfHeight = -20;
    lstrcpyA(lf.lfFaceName, "Courier New");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    TEXTMETRICA tm;
    dc.GetTextMetrics(&tm);
    // In a fixed-pitch font one letter's width serves for all, so ten times w is exactly ten
    // characters.
    int w = dc.GetTextExtent("x", 1).cx, h = tm.tmHeight + tm.tmExternalLeading;
    struct {
        UINT start;
        UINT next;  // where the next page starts
        int lines;  // lines printed
    } pages[] = {
        {0, 19, 3},   // "aaa bbb " / "ccc ddd" / the empty line
        {19, 43, 3},  // "short" / "abcdefghij" / "klmno", and past its line end
        {43, 47, 1},  // "last"
    };
    for (const auto& p : pages) {
        // Set up anew for each page, because PrintInsideRect moves the bottom up to the last line
        // it printed.
        RECT rc = {0, 0, 10 * w, 3 * h};
        EXPECT_EQ(view->PrintInsideRect(&dc, rc, p.start, 47), p.next) << "from " << p.start;
        EXPECT_EQ(rc.bottom, p.lines * h) << "from " << p.start;
    }
}

TEST_F(PrintTest, PrintEditViewThroughThePostScriptDriverAndReadItBack) {
    const int lines = 150;
    FillLines(lines);
    const int perPage = LinesPerPage();
    ASSERT_GT(perPage, 10);
    // Rounds up, so that a last page partly filled counts too: with 60 lines a page, (150 + 59) /
    // 60 gives 3.
    const int pages = (lines + perPage - 1) / perPage;
    // Files of an earlier job are deleted first. An old job.done would end the wait below at once
    // and have old output checked.
    std::string job = dir_ + "\\job.ps", done = dir_ + "\\job.done", text = dir_ + "\\job.txt";
    ::DeleteFileA(job.c_str());
    ::DeleteFileA(done.c_str());
    ::DeleteFileA(text.c_str());
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    // The port's command may still be running when the print command returns, so the test waits
    // for its last file, 30 seconds at most.
    for (int i = 0; i < 300 && !Exists(done); ++i) ::Sleep(100);
    ASSERT_TRUE(Exists(done)) << "the job did not reach the port";
    std::string ps = ReadFileBytes(job);
    int printed = 0;
    // The colon belongs to the search: the "%%Pages:" comment with the total must not be counted
    // as a page.
    for (size_t at = ps.find("%%Page:"); at != std::string::npos; at = ps.find("%%Page:", at + 1))
        ++printed;
    EXPECT_EQ(printed, pages) << perPage << " lines a page";
    EXPECT_TRUE(app.boxes.empty());
    if (!Exists(text)) GTEST_SKIP() << "ghostscript is not installed";
    std::string read = ReadFileBytes(text);
    // Ghostscript writes the font's blank as a no-break space.
    for (size_t at = read.find("\xC2\xA0"); at != std::string::npos; at = read.find("\xC2\xA0"))
        read.replace(at, 2, " ");
    // The first line, one from the middle and the last one, so that a lost page at either end is
    // noticed.
    for (const char* line : {"Line 001", "Line 075", "Line 150"})
        EXPECT_NE(read.find(line), std::string::npos) << line << " in\n" << read.substr(0, 400);
}

TEST_F(PrintTest, PreviewCountsThePagesAndOpensAtTheOneAskedFor) {
    FillLines(150);
    const int perPage = LinesPerPage();
    const UINT pages = (UINT)((150 + perPage - 1) / perPage);
    // Page 2 needs a page after it for the step to page 3 below.
    ASSERT_GE(pages, 3u);
    view->previewPage = 2;
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame->IsInPrintPreview());
    CPreviewView* preview = frame->GetPreviewView();
    // The preview has taken the edit view's place as the frame's active view.
    EXPECT_EQ(frame->GetActiveView(), preview);
    EXPECT_EQ(preview->GetPageCount(), pages);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_TRUE(preview->PageExists(pages));
    EXPECT_FALSE(preview->PageExists(pages + 1));
    auto* status = dynamic_cast<CStatusBar*>(frame->GetMessageBar());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetPaneText(0), "Page 2");
    EXPECT_FALSE(view->IsWindowVisible()) << "the view steps aside";
    EXPECT_FALSE(static_cast<TestFrame*>(frame)->m_wndToolBar.IsWindowVisible());
    // The bar's buttons turn the pages; the last page has no next.
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 3u);
    // A number past the end is brought back to the last page, so the step back after it lands on
    // the page before that.
    preview->SetCurrentPage(pages + 5);
    EXPECT_EQ(preview->GetCurrentPage(), pages);
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(preview->GetCurrentPage(), pages - 1);
    // The page drawn in the window: ink inside the white page.
    CRect page = preview->GetPageRect(0);
    EXPECT_GT(page.Width(), 20);
    // Letter paper gives about 1.29. The tolerance allows for rounding to pixels but not for A4,
    // which is about 1.41.
    EXPECT_NEAR((double)page.Height() / page.Width(), 11.0 / 8.5, 0.05) << "letter paper";
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(frame->IsInPrintPreview());
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(view->IsWindowVisible());
    // The frame's layout finds its main pane by this id, so the view must have it back to fill the
    // frame again.
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_TRUE(static_cast<TestFrame*>(frame)->m_wndToolBar.GetStyle() & WS_VISIBLE);
}

TEST_F(PrintTest, PaginationLeavesOutTheRoomTheViewKeepsForAHeader) {
    FillLines(150);
    view->keepOut = 1500;  // half the page
    // The same 1500 as the view keeps out, or the two counts would not agree.
    const int perPage = LinesPerPage(1500);
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    ASSERT_TRUE(frame->IsInPrintPreview());
    EXPECT_EQ(frame->GetPreviewView()->GetPageCount(), (UINT)((150 + perPage - 1) / perPage));
    const CDWordArray& starts = view->GetPageStarts();
    ASSERT_GE(starts.GetSize(), 2);
    // Entry 1 is the character where the second page starts: with 25 lines a page that would be
    // 250.
    EXPECT_EQ(starts.GetAt(1), (DWORD)(perPage * 10)) << "ten characters a line";
    frame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

TEST_F(PrintTest, PrintDialogNamesThePrinterAndMakesItsDC) {
    CPrintDialog pd(FALSE);
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd.m_pd));
    // The device handles in m_pd came from the application, so the dialog object is told that they
    // are not its own.
    pd.m_bOwnsDevices = FALSE;
    EXPECT_EQ(pd.GetDeviceName(), kPrinter);
    EXPECT_EQ(pd.GetDriverName(), "winspool");
    HDC dc = pd.CreatePrinterDC();
    ASSERT_NE(dc, nullptr);
    // The font height chosen in SetUp is worked out for this resolution.
    EXPECT_EQ(::GetDeviceCaps(dc, LOGPIXELSY), 300);
    ::DeleteDC(dc);
    // The DC is deleted, so m_pd must not keep its handle.
    pd.m_pd.hDC = nullptr;
}

// The file dialog in its Windows 3.1 form, answered by the test through its hook.
class ScriptedFileDialog : public CFileDialog {
  public:
    ScriptedFileDialog(const std::string& answer)
        : CFileDialog(TRUE, "tst", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                      "Test Files (*.tst)|*.tst|All Files (*.*)|*.*||"),
          answer_(answer) {}
    BOOL OnInitDialog() override {
        CFileDialog::OnInitDialog();
        SetDlgItemText(1152, answer_.c_str());  // the file name field
        // Posted and not sent, so that OK is handled after the set-up is over and the dialog's own
        // loop runs.
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
    // TRUE refuses the name and keeps the dialog open, FALSE accepts it. The first call refuses
    // and posts another OK, which brings the second call, so checked ends with two entries.
    BOOL OnFileNameOK() override {
        checked.push_back(GetPathName().str());
        if (checked.size() == 1) {
            PostMessage(WM_COMMAND, IDOK);  // asked again after the refusal
            return TRUE;
        }
        return FALSE;
    }
    std::vector<std::string> checked;

  private:
    std::string answer_;
};

TEST_F(PrintTest, FileDialogChecksTheNameAndLeavesTheCurrentDirectory) {
    std::string picked = dir_ + "\\picked.tst";
    // The dialog asks for an existing file, so there has to be one under this name.
    WriteFileBytes(picked, "x");
    char before[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, before);
    ScriptedFileDialog dlg(picked);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(dlg.checked.size(), 2u) << "refused once, then accepted";
    EXPECT_EQ(dlg.GetPathName().CompareNoCase(picked.c_str()), 0) << (LPCSTR)dlg.GetPathName();
    EXPECT_EQ(dlg.GetFileName().CompareNoCase("picked.tst"), 0);
    EXPECT_EQ(dlg.GetFileExt().CompareNoCase("tst"), 0);
    EXPECT_EQ(dlg.GetFileTitle().CompareNoCase("picked"), 0);
    char after[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, after);
    // The picked file lies in dir_, and choosing it must not have moved the program there.
    EXPECT_STREQ(after, before);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(PrintTest, FontDialogStartsOnTheGivenFontAndReturnsIt) {
    struct Scripted : CFontDialog {
        using CFontDialog::CFontDialog;
        BOOL OnInitDialog() override {
            CFontDialog::OnInitDialog();
            // Accepts the dialog unchanged, so what comes back is what it made of the font it was
            // given.
            PostMessage(WM_COMMAND, IDOK);
            return TRUE;
        }
    };
    LOGFONTA lf = {};
    HDC screen = ::GetDC(nullptr);
    // Twelve points in the screen's pixels, for example 12 * 96 / 72 = 16 at 96 dpi. The dialog
    // has to turn that back into 12 points.
    lf.lfHeight = -MulDiv(12, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    lf.lfWeight = FW_BOLD;
    lstrcpyA(lf.lfFaceName, "Courier New");
    Scripted dlg(&lf);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFaceName(), "Courier New");
    EXPECT_EQ(dlg.GetSize(), 120) << "tenths of a point";
    EXPECT_TRUE(dlg.IsBold());
}

}  // namespace
