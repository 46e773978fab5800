// Documents printed for real: through Wine's PostScript driver to a test printer whose port pipes
// the job into ghostscript, which writes each page's text lines with their positions.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/ghist.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/window.h"
#include "browser/html/font.h"
#include "browser/html/html.h"
#include "browser/html/print.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "platform/syscalls/syscalls.h"
#include "print_clock.h"
#include "support/doubles.h"
#include "support/records_guard.h"
#include "support/tables.h"
#include "support/test_printer.h"
#include "support/windows.h"

namespace {

const char kGhostscript[] = "/usr/bin/gs";

// One text line of a printed page: its text and baseline in points from the paper's top.
struct Line {
    std::string text;
    double y;
};
typedef std::vector<Line> Page;

std::string Unescape(const std::string& c) {
    if (c.size() > 3 && c[0] == '&' && c[1] == '#' && c[2] == 'x') {
        const long code = strtol(c.c_str() + 3, nullptr, 16);
        return code == 0xA0 ? " " : std::string(1, (char)code);
    }
    if (c == "&amp;") return "&";
    if (c == "&lt;") return "<";
    if (c == "&gt;") return ">";
    if (c == "&quot;") return "\"";
    return c;
}

std::string Squeeze(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Ghostscript's text output (TextFormat 1): <page>, then runs as <span bbox="x0 y0 x1 y1"> with
// their <char c="x"/>. Runs on one baseline make one line, left to right (the header's and
// footer's two texts, words drawn one by one); lines go down the page, blanks squeezed.
std::vector<Page> ReadPages(const std::string& path) {
    struct Run {
        double x, y;
        std::string text;
    };
    std::vector<std::vector<Run>> runs;
    std::ifstream in(path);
    const std::regex span(R"re(<span bbox="([-0-9.]+) ([-0-9.]+))re");
    const std::regex chr(R"re(<char [^>]*c="([^"]*)")re");
    std::string row;
    while (std::getline(in, row)) {
        std::smatch m;
        if (row.compare(0, 6, "<page>") == 0)
            runs.emplace_back();
        else if (!runs.empty() && std::regex_search(row, m, span))
            runs.back().push_back({atof(m[1].str().c_str()), atof(m[2].str().c_str()), ""});
        else if (!runs.empty() && !runs.back().empty() && std::regex_search(row, m, chr))
            runs.back().back().text += Unescape(m[1]);
    }
    std::vector<Page> pages;
    for (std::vector<Run>& page : runs) {
        std::stable_sort(page.begin(), page.end(), [](const Run& a, const Run& b) {
            return a.y + 1 < b.y || (a.y < b.y + 1 && a.x < b.x);
        });
        pages.emplace_back();
        for (const Run& r : page) {
            if (pages.back().empty() || r.y > pages.back().back().y + 1)
                pages.back().push_back({"", r.y});
            pages.back().back().text += " " + r.text;
        }
        for (Line& line : pages.back()) line.text = Squeeze(line.text);
    }
    return pages;
}

int g_from, g_to;  // the page range the Print dialog answers; 0: all pages
BOOL WINAPI ChoosePrinter(PRINTDLGA* dialog) {
    dialog->hDC = CreateDCA(nullptr, testprinter::kName, nullptr, nullptr);
    if (g_from) {
        dialog->Flags |= PD_PAGENUMS;
        dialog->nFromPage = (WORD)g_from;
        dialog->nToPage = (WORD)g_to;
    } else {
        dialog->Flags &= ~(DWORD)PD_PAGENUMS;
    }
    return dialog->hDC != nullptr;
}
int EnableAll(int, int) { return 1; }

class PrintOutputTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (GetFileAttributesA((std::string("Z:") + kGhostscript).c_str()) ==
            INVALID_FILE_ATTRIBUTES)
            return;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir_ = std::string(temp) + "print-output-test";
        CreateDirectoryA(dir_.c_str(), nullptr);
        // The spooler runs the port's command with the job on its input; the marker file says
        // ghostscript is done.
        const std::string unix_dir = testprinter::UnixPath(dir_);
        if (unix_dir.empty()) return;
        const std::string port =
            "|tee " + unix_dir + "/job.ps | " + kGhostscript +
            " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -dTextFormat=1 -sOutputFile=" +
            unix_dir + "/job.xml - ; touch " + unix_dir + "/job.done";
        ready_ = testprinter::Install(port);
    }
    static void TearDownTestSuite() { testprinter::Remove(); }

    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "no test printer: ghostscript or the spooler is missing";
        doubles::Reset();
        saved_ = tables::Shell();
        tables::Shell().App_EnableAllWindows = EnableAll;
        tables::Apply();
        App.instance = GetModuleHandleA(nullptr);
        App.window_list = nullptr;
        Prefs.kiosk = 0;
        Prefs.document_cache_number = 4;
        Prefs.print_text_size = 2;
        PageSetup& page = Prefs.page_setup;
        page = PageSetup{0.75f, 0.75f, 0.75f, 0.75f, "&w", "Page &p of &P", "&D", "&t"};
        Sys.PrintDlgA = ChoosePrinter;
        Sys.time = FifthOfJanuary;
        g_from = g_to = 0;
        Atom_Get("text/html");
        Atom_Get("www/present");
        Font_DocumentDefaultFixed(nullptr);
        Font_FreeAll();
        Style_CreateSheet();
        w_ = Win_NewContext(1);
        ASSERT_NE(w_, nullptr);
        w_->frame = CreateWindowExA(0, "STATIC", "Printed Window Title", WS_POPUP, 0, 0, 300, 200,
                                    nullptr, nullptr, App.instance, nullptr);
        strcpy(url_, "http://host/dir/page.html");
        dest_.working_url = url_;
        request_.dest = &dest_;
    }
    void TearDown() override {
        if (!w_) return;
        HWND frame = w_->frame;
        w_->frame = nullptr;
        FreeTestWindow(w_);
        if (frame) DestroyWindow(frame);
        App.window_list = nullptr;
        Image_CacheFlush();
        GHist_Free();
        Style_FreeSheet();
        Font_FreeAll();
        Sys = Sys_Defaults();
        Print_FreeSetup();
        tables::Shell() = saved_;
        tables::Apply();
    }

    void Load(const std::string& page) {
        Stream* s = HTML_Present(w_, &request_, nullptr, Atom_Get("text/html"),
                                 Atom_Get("www/present"), nullptr);
        ASSERT_NE(s, nullptr);
        s->isa->put_block(s, page.c_str(), (int32_t)page.size());
        s->isa->free(s);
        ASSERT_NE(w_->current, nullptr);
    }
    // Prints the window's document and reads back what the printer got.
    std::vector<Page> Print() {
        for (const char* name : {"job.ps", "job.xml", "job.done"})
            DeleteFileA((dir_ + "\\" + name).c_str());
        Print_Document(w_, Print_DocumentPages);
        const std::string done = dir_ + "\\job.done";
        for (int waited = 0;
             waited < 300 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++waited)
            Sleep(100);
        EXPECT_NE(GetFileAttributesA(done.c_str()), INVALID_FILE_ATTRIBUTES)
            << "the job did not reach ghostscript";
        return ReadPages(dir_ + "\\job.xml");
    }
    // Document rows of a page: its lines but the header (first) and footer (last).
    static std::vector<std::string> Body(const Page& page) {
        std::vector<std::string> out;
        for (size_t i = 1; i + 1 < page.size(); ++i) out.push_back(page[i].text);
        return out;
    }

    static bool ready_;
    static std::string dir_;
    ShellServices saved_ = {};
    RecordsGuard records_;
    WindowContext* w_ = nullptr;
    char url_[256] = {};
    Destination dest_ = {};
    Request request_ = {};
};
bool PrintOutputTest::ready_;
std::string PrintOutputTest::dir_;

// A row of a long preformatted document: "Row 007 of the long document".
std::string Row(int n) {
    char text[64];
    snprintf(text, sizeof text, "Row %03d of the long document", n);
    return text;
}

TEST_F(PrintOutputTest, AShortDocumentPrintsOnePageBetweenItsHeaderAndFooter) {
    Load("<TITLE>Short</TITLE><H1>Printed heading</H1><P>The first paragraph of text.");
    const std::vector<Page> pages = Print();
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    ASSERT_GE(page.size(), 4u);
    EXPECT_EQ(page.front().text, "Printed Window Title Page 1 of 1");
    EXPECT_EQ(page.back().text, "5 Jan 1996 03:07 PM");
    EXPECT_EQ(Body(page),
              (std::vector<std::string>{"Printed heading", "The first paragraph of text."}));
    // The header stands above the top margin (0.75 in is 54 points, the paper's printable area
    // begins 36 points down), the footer below the bottom one.
    EXPECT_LT(page.front().y, 36 + 54.0);
    EXPECT_GT(page[1].y, 36 + 54.0);
    EXPECT_GT(page.back().y, 756 - 54.0);
}

TEST_F(PrintOutputTest, ALongDocumentIsCutIntoPagesOfThePrintersHeight) {
    std::string html = "<TITLE>Long</TITLE><PRE>";
    const int rows = 150;
    for (int n = 1; n <= rows; ++n) html += Row(n) + "\n";
    Load(html + "</PRE>");
    const std::vector<Page> pages = Print();
    ASSERT_GE(pages.size(), 2u);
    std::vector<std::string> printed;
    const double printable = 720 - 2 * 54.0;  // points between the margins
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Page& page = pages[p];
        ASSERT_GE(page.size(), 3u);
        EXPECT_EQ(page.front().text, "Printed Window Title Page " + std::to_string(p + 1) + " of " +
                                         std::to_string(pages.size()));
        EXPECT_EQ(page.back().text, "5 Jan 1996 03:07 PM");
        const std::vector<std::string> body = Body(page);
        printed.insert(printed.end(), body.begin(), body.end());
        ASSERT_GE(body.size(), 2u);
        EXPECT_GT(page[1].y, 36 + 54.0) << "below the top margin";
        EXPECT_LE(page[page.size() - 2].y, 756 - 54.0) << "above the bottom margin";
        // A page that begins with a row and is followed by another holds as many rows as fit
        // between the margins. (The first begins with the space above the preformatted text.)
        if (p > 0 && p + 1 < pages.size()) {
            const double pitch = (page[page.size() - 2].y - page[1].y) / (body.size() - 1);
            EXPECT_LE(body.size() * pitch, printable + 0.5) << pitch;
            EXPECT_GT((body.size() + 1) * pitch, printable) << pitch;
        }
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= rows; ++n) expected.push_back(Row(n));
    EXPECT_EQ(printed, expected) << "every row once, in order, none cut";
}

TEST_F(PrintOutputTest, APageRangePrintsOnlyItsPagesNumberedInTheWholeDocument) {
    std::string html = "<PRE>";
    for (int n = 1; n <= 150; ++n) html += Row(n) + "\n";
    Load(html + "</PRE>");
    const std::vector<Page> all = Print();
    ASSERT_GE(all.size(), 3u);
    g_from = g_to = 2;
    const std::vector<Page> second = Print();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].front().text,
              "Printed Window Title Page 2 of " + std::to_string(all.size()));
    // The page begins exactly where it does in the whole print.
    EXPECT_EQ(Body(second[0]), Body(all[1]));
}

TEST_F(PrintOutputTest, MarginsThatLeaveNoRoomAreDropped) {
    struct Case {
        const char* what;
        PageSetup margins;
        std::vector<std::string> lines;
    } cases[] = {
        // Wider than the paper together: the text takes the whole width, unwrapped.
        {"left and right",
         {5, 0.75f, 5, 0.75f, "&w", "Page &p of &P", "&D", "&t"},
         {"Printed Window Title Page 1 of 1", "Words across the whole width.",
          "5 Jan 1996 03:07 PM"}},
        // No room for a line of text above or below the page: no header or footer.
        {"top and bottom",
         {0.75f, 0.05f, 0.75f, 0.05f, "&w", "Page &p of &P", "&D", "&t"},
         {"Words across the whole width."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs.page_setup = c.margins;
        Load("<P>Words across the whole width.");
        const std::vector<Page> pages = Print();
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::string> lines;
        for (const Line& line : pages[0]) lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
