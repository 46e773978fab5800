// A script printed through Wine's PostScript driver to a file, read back with ghostscript: the
// header and footer on every page with the file name and page numbers, their rules; and print
// preview opening at the selection's page.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "agents/editor/pagesetupdlg.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/resource.h"
#include "dialog_script.h"
#include "editor_fixture.h"
#include "platform/mfc/cpreviewview.h"
#include "support/test_printer.h"

namespace {

// A printer of its own: other test programs print at the same time.
const char kPrinter[] = "Editor Test Printer";
const int kLines = 130;  // three pages of 12-point Courier

using testprinter::Exists;
using testprinter::MakeDevNames;

// A page's text as ghostscript reads it, its blanks plain (it writes no-break spaces).
std::string PageText(const std::string& path) {
    std::string text = ReadFileBytes(path), out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\xC2\xA0") == 0) {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A page rendered by ghostscript as a grey map.
struct Pgm {
    int width = 0, height = 0;
    std::string pixels;
    bool Load(const std::string& path) {
        std::string bytes = ReadFileBytes(path);
        // "P5", width, height, maxval, each after blanks or "#" comments, then one blank.
        size_t at = 2;
        int values[3] = {0, 0, 0};
        if (bytes.compare(0, 2, "P5") != 0) return false;
        for (int& v : values) {
            while (at < bytes.size() && (isspace((unsigned char)bytes[at]) || bytes[at] == '#')) {
                if (bytes[at] == '#')
                    at = bytes.find('\n', at);
                else
                    ++at;
            }
            while (at < bytes.size() && isdigit((unsigned char)bytes[at]))
                v = v * 10 + (bytes[at++] - '0');
        }
        width = values[0];
        height = values[1];
        pixels = bytes.substr(at + 1);
        return width > 0 && (int)pixels.size() >= width * height;
    }
    // The rightmost dark pixel of the rows from top to bottom (-1 for none).
    int RightmostInk(int top, int bottom) const {
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = width - 1; x > right; --x)
                if ((unsigned char)pixels[(size_t)(y * width + x)] < 128) right = x;
        return right;
    }
    // The rows that are dark across most of the page: the rules.
    std::vector<int> RuleRows() const {
        std::vector<int> rows;
        for (int y = 0; y < height; ++y) {
            int dark = 0;
            for (int x = 0; x < width; ++x)
                dark += (unsigned char)pixels[(size_t)(y * width + x)] < 128;
            if (dark > width * 8 / 10) rows.push_back(y);
        }
        return rows;
    }
};

class Printing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        dir_ = std::string(temp) + "qprint";
        ::CreateDirectoryA(dir_.c_str(), nullptr);
        const std::string unix = testprinter::UnixPath(dir_);
        ghostscript_ = Exists("Z:\\usr\\bin\\gs");
        // Each job goes to job.ps, its pages to text and grey maps; job.done follows.
        std::string port = "|cat > " + unix + "/job.ps";
        if (ghostscript_)
            port +=
                "; /usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" +
                unix + "/page-%d.txt " + unix + "/job.ps" +
                "; /usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r100 -sOutputFile=" +
                unix + "/page-%d.pgm " + unix + "/job.ps";
        port += "; touch " + unix + "/job.done";
        ready_ = !unix.empty() && testprinter::Install(port, false, kPrinter);
        port_ = port;
    }
    static void TearDownTestSuite() { testprinter::Remove(kPrinter); }

    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "the spooler has no PostScript driver";
        for (const char* f : {"job.ps", "job.done"}) ::DeleteFileA((dir_ + "\\" + f).c_str());
        for (int i = 1; i <= 4; ++i) {
            ::DeleteFileA((dir_ + "\\page-" + std::to_string(i) + ".txt").c_str());
            ::DeleteFileA((dir_ + "\\page-" + std::to_string(i) + ".pgm").c_str());
        }
        RemoveEditorRecord();
        // A fixed-pitch printer font of 12 points at 300 dpi, so the pages are known.
        QuillSetStoredFont(QuillPrinterFont(), "Courier New", -50);
        std::string text;
        for (int i = 1; i <= kLines; ++i) text += ":(ps,line " + std::to_string(i) + ")\r\n";
        script_ = ScratchFile("printed.scr", text);
        app.SelectPrinter(MakeDevNames(kPrinter, port_), nullptr);
        ASSERT_TRUE(app.StartOn(script_.c_str()));
        view = app.View();
        CPageSetupDlg& setup = QuillPageSetupDlg();
        setup.m_strTimePart = "  %m/%d/%y %H:%M:%S";
        setup.m_strPagePart = "  Page: &p";
        setup.m_strFilePart = "File: &f";
        setup.m_strHeaderText = "Notes";
        setup.m_bHeaderFileName = TRUE;
        setup.m_bFooterPageNumber = TRUE;
    }
    void TearDown() override {
        app.CloseMainFrame();
        QuillPrinterFont().lfHeight = 0;
        CPageSetupDlg& setup = QuillPageSetupDlg();
        setup.m_strHeaderText.Empty();
        setup.m_bHeaderFileName = setup.m_bFooterPageNumber = FALSE;
        ::DeleteFileA(script_.c_str());
    }
    bool WaitForJob() {
        for (int i = 0; i < 600 && !Exists(dir_ + "\\job.done"); ++i) {
            app.Idle();
            ::Sleep(50);
        }
        return Exists(dir_ + "\\job.done");
    }
    static std::string dir_, port_;
    static bool ready_, ghostscript_;
    std::string script_;
    EditorApp app;
    CQuillView* view = nullptr;
};
std::string Printing::dir_, Printing::port_;
bool Printing::ready_ = false, Printing::ghostscript_ = false;

TEST_F(Printing, EveryPageHasItsHeaderFooterAndRules) {
    DialogScript answer([](HWND h) { Click(h, IDOK); });  // the print dialog
    app.Command(ID_FILE_PRINT);
    ASSERT_TRUE(answer.Ran());
    ASSERT_TRUE(WaitForJob());
    if (!ghostscript_) GTEST_SKIP() << "no ghostscript to read the pages";
    int pages = 0;
    while (Exists(dir_ + "\\page-" + std::to_string(pages + 1) + ".txt")) ++pages;
    ASSERT_EQ(pages, 3);
    for (int p = 1; p <= pages; ++p) {
        const std::string text = PageText(dir_ + "\\page-" + std::to_string(p) + ".txt");
        EXPECT_NE(text.find("Notes"), std::string::npos) << p;
        EXPECT_NE(text.find("File: "), std::string::npos) << p;
        EXPECT_NE(text.find("printed.scr"), std::string::npos) << p;
        EXPECT_NE(text.find("Page: " + std::to_string(p)), std::string::npos) << p;
        Pgm page;
        ASSERT_TRUE(page.Load(dir_ + "\\page-" + std::to_string(p) + ".pgm")) << p;
        std::vector<int> rules = page.RuleRows();
        ASSERT_FALSE(rules.empty()) << p;
        // One rule under the header, one over the footer.
        EXPECT_LT(rules.front(), page.height / 8) << p;
        EXPECT_GT(rules.back(), page.height * 7 / 8) << p;
        // The header ends at the printable area's right edge (a quarter inch in), not past it.
        int right = page.RightmostInk(0, rules.front() - 2);
        EXPECT_GT(right, page.width * 85 / 100) << p;
        EXPECT_LT(right, page.width - 20) << p;
    }
    // The first page begins with the first line under the header; the last holds the last line.
    const std::string first = PageText(dir_ + "\\page-1.txt");
    EXPECT_NE(first.find("line 1)"), std::string::npos);
    const std::string last = PageText(dir_ + "\\page-3.txt");
    EXPECT_NE(last.find("line " + std::to_string(kLines) + ")"), std::string::npos);
}

TEST_F(Printing, PreviewOpensAtTheSelectionsPageAndTakesTheCaretAlong) {
    // The caret in line 80: on the second page.
    int at = (int)view->SendMessage(EM_LINEINDEX, 79);
    view->GetEditCtrl().SetSel(at, at);
    app.Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = app.Frame()->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_EQ(preview->GetPageCount(), 3u);
    const DWORD third = view->GetPageStarts().GetAt(2);
    EXPECT_LE(view->GetPageStarts().GetAt(1), (DWORD)at);
    EXPECT_GT(third, (DWORD)at);
    // Showing page 2 and asking whether a next page exists leave the caret where it was.
    preview->UpdateWindow();
    app.Idle();
    int s = 0, e = 0;
    view->GetEditCtrl().GetSel(s, e);
    EXPECT_EQ(s, at);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 3u);
    preview->UpdateWindow();
    view->GetEditCtrl().GetSel(s, e);
    EXPECT_EQ((DWORD)s, third) << "the caret went to the page shown";
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    EXPECT_FALSE(app.Frame()->IsInPrintPreview());
}

// The recorded page played back into the preview keeps the printer's layout: the header and
// footer still end at the page's right edge.
TEST_F(Printing, PreviewShowsTheHeaderAndFooterAtThePagesRightEdge) {
    app.Command(ID_FILE_PRINT_PREVIEW);
    CPreviewView* preview = app.Frame()->GetPreviewView();
    ASSERT_NE(preview, nullptr);
    // The preview drawn into a bitmap of its size, white where nothing is.
    CRect client;
    preview->GetClientRect(&client);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = client.Width();
    bi.bmiHeader.biHeight = -client.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HBITMAP bmp = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC dc;
    dc.Attach(mem);
    preview->OnDraw(&dc);
    dc.Detach();
    ::GdiFlush();
    const CRect page = preview->GetPageRect(0);
    auto dark = [&](int x, int y) {
        const DWORD px = static_cast<const DWORD*>(bits)[(size_t)y * client.Width() + x];
        return ((px & 0xFF) + ((px >> 8) & 0xFF) + ((px >> 16) & 0xFF)) < 3 * 128;
    };
    // The rules: rows dark across most of the page, one near the top, one near the bottom.
    std::vector<int> rules;
    for (int y = page.top + 2; y < page.bottom - 2; ++y) {
        int n = 0;
        for (int x = page.left + 2; x < page.right - 2; ++x) n += dark(x, y);
        if (n > page.Width() * 8 / 10) rules.push_back(y);
    }
    ASSERT_GE(rules.size(), 2u);
    auto rightmost = [&](int top, int bottom) {
        int right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = page.right - 3; x > right && x > page.left; --x)
                if (dark(x, y)) right = x;
        return right;
    };
    // The page's border lies outside the bands looked at: two pixels in from each side.
    const int header = rightmost(page.top + 2, rules.front() - 1);
    const int footer = rightmost(rules.back() + 2, page.bottom - 2);
    const int ruleEnd = page.right - 3;
    EXPECT_GT(header, ruleEnd - page.Width() / 20) << "header ends short of the right edge";
    EXPECT_GT(footer, ruleEnd - page.Width() / 20) << "footer ends short of the right edge";
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
}

}  // namespace
