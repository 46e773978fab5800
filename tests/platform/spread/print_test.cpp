// Printing: the pages of a sheet (column groups that fit, rows that fit, headers on each), the
// page text, and a real job on a printer DC through Wine's PostScript driver to ghostscript.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "grid_fixture.h"
#include "platform/spread/spreadprint.h"
#include "support/test_printer.h"

namespace {

TEST(SpreadPrint, PagesGoDownTheRowsThenAcrossTheColumns) {
    // The pages are 100 wide and 100 high with lines of 10. In the first case 10 + 30 + 30 + 30
    // fills the width exactly, so all columns share a page. Ten lines less one for the header
    // leave 9 rows, so 25 rows split into 9, 9 and 7. With columns of 50, two would need 110, so
    // each gets its own page.
    struct Case {
        std::vector<int> widths;  // the row headers', then each column's
        long rows;
        const char* want;  // "cols:rows" per page
    } cases[] = {
        {{10, 30, 30, 30}, 5, "1-3:1-5"},
        {{10, 30, 30, 30}, 25, "1-3:1-9 1-3:10-18 1-3:19-25"},  // 10 lines, the header's first
        {{10, 50, 50, 50}, 9, "1-1:1-9 2-2:1-9 3-3:1-9"},
        {{10, 50, 40, 200}, 3, "1-2:1-3 3-3:1-3"},  // a column wider than the page alone
        {{10, 30}, 0, "1-1:1-0"},                   // no data rows: the headers alone
    };
    for (const Case& c : cases) {
        std::string got;
        for (const SpreadPage& p : SpreadPrint_Paginate(c.widths, c.rows, 100, 100, 10)) {
            char buf[64];
            snprintf(buf, sizeof buf, "%s%ld-%ld:%ld-%ld", got.empty() ? "" : " ", p.col1, p.col2,
                     p.row1, p.row2);
            got += buf;
        }
        EXPECT_EQ(got, c.want);
    }
    EXPECT_EQ(SpreadPrint_PageText("Page #/p", 2, 5), "Page 2/5");
    // Each "#" becomes the page number, while "/p" becomes a slash and the page count, so the
    // slash stays in the text.
    EXPECT_EQ(SpreadPrint_PageText("# of /p, #", 1, 3), "1 of /3, 1");
    EXPECT_EQ(SpreadPrint_PageText("plain", 1, 1), "plain");
}

class SpreadPrintJob : public GridTest {
  protected:
    static constexpr const char* kPrinter = "Spread Test Printer";
    static void SetUpTestSuite() {
        // Z: is the drive under which Wine shows the Unix root. Without ghostscript there, ready_
        // stays false and the tests are skipped.
        if (GetFileAttributesA("Z:\\usr\\bin\\gs") == INVALID_FILE_ATTRIBUTES) return;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        dir_ = std::string(temp) + "spread-print-test";
        CreateDirectoryA(dir_.c_str(), nullptr);
        const std::string unix_dir = testprinter::UnixPath(dir_);
        if (unix_dir.empty()) return;
        // Wine pipes a job to the command after the "|". Ghostscript writes one text file per
        // page, and job.done is touched only after it ends, so once that file exists the page
        // files are complete.
        const std::string port =
            "|/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite "
            "-sOutputFile=" +
            unix_dir + "/page-%d.txt - ; touch " + unix_dir + "/job.done";
        ready_ = testprinter::Install(port, false, kPrinter);
    }
    static void TearDownTestSuite() { testprinter::Remove(kPrinter); }
    void SetUp() override {
        // The skip returns before any window is made. TearDown still runs, which is why the
        // fixture checks parent for null there.
        if (!ready_) GTEST_SKIP() << "no test printer: ghostscript or the spooler is missing";
        GridTest::SetUp();
    }
    // Prints on the printer's DC and reads each page's text back.
    std::vector<std::string> PrintPages() {
        // A job.done left from an earlier run would end the wait at once, and old page files would
        // be counted as pages of this job.
        DeleteFileA((dir_ + "\\job.done").c_str());
        for (int i = 1; i < 20; ++i)
            DeleteFileA((dir_ + "\\page-" + std::to_string(i) + ".txt").c_str());
        HDC dc = CreateDCA(nullptr, kPrinter, nullptr, nullptr);
        EXPECT_TRUE(dc);
        Set(Spread_PropertyIndex("PrinterDC"), (long)(LONG_PTR)dc);
        SetText(SPP_PRINTSTATUS, "Using Spread Test Printer on the test port");
        SetText(SPP_PRINTPAGE, "Page #/p");
        Set(SPP_PRINTTYPE, 0);
        Act(SPA_PRINT);
        // The DC belongs to the test, which deletes it once the print action has returned.
        DeleteDC(dc);
        const std::string done = dir_ + "\\job.done";
        // Waits up to 300 times 100 ms, about 30 seconds, since the job is finished by another
        // process.
        for (int waited = 0;
             waited < 300 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; ++waited)
            Sleep(100);
        EXPECT_NE(GetFileAttributesA(done.c_str()), INVALID_FILE_ATTRIBUTES)
            << "the job did not reach ghostscript";
        std::vector<std::string> pages;
        // Page files are numbered from 1, and the first missing number ends the list.
        for (int i = 1;; ++i) {
            std::ifstream in(dir_ + "\\page-" + std::to_string(i) + ".txt");
            if (!in) break;
            std::ostringstream read;
            read << in.rdbuf();
            // Ghostscript writes some blanks as UTF-8 no-break spaces.
            std::string text = read.str();
            // The no-break space is two bytes in UTF-8 and becomes one plain blank, so that
            // searches such as "Page 1/2" match.
            for (size_t at; (at = text.find("\xc2\xa0")) != std::string::npos;)
                text.replace(at, 2, " ");
            pages.push_back(text);
        }
        return pages;
    }
    static bool ready_;
    static std::string dir_;
};
bool SpreadPrintJob::ready_ = false;
std::string SpreadPrintJob::dir_;

TEST_F(SpreadPrintJob, EveryRowOnceWithHeadersAndPageTextsOnEachPage) {
    Columns({"Name", "Kind", "Size"});
    for (int i = 1; i <= 130; ++i) {
        char row[64];
        // Row 7 becomes "r007", "kind1" and "70". The padding keeps one name from being part of
        // another, as "r1" would be of "r10".
        snprintf(row, sizeof row, "r%03d\tkind%d\t%d", i, i % 3, i * 10);
        AddRow(row);
    }
    const std::vector<std::string> pages = PrintPages();
    ASSERT_GE(pages.size(), 2u);
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_NE(pages[p].find("Name"), std::string::npos) << "page " << p + 1;
        EXPECT_NE(pages[p].find("Size"), std::string::npos) << "page " << p + 1;
        const std::string foot =
            "Page " + std::to_string(p + 1) + "/" + std::to_string(pages.size());
        EXPECT_NE(pages[p].find(foot), std::string::npos) << foot;
    }
    for (int i = 1; i <= 130; ++i) {
        char name[8];
        snprintf(name, sizeof name, "r%03d", i);
        int found = 0;
        // Adds 1 for each page that has the name, so 0 means a lost row and 2 a row repeated
        // across a page break.
        for (const std::string& page : pages) found += page.find(name) != std::string::npos;
        EXPECT_EQ(found, 1) << name;
    }
}

}  // namespace
