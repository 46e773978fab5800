// The Page Setup dialog, and the header and footer of a printed page: their width in the font
// that prints, the room they keep, their rules and their time stamps.
#include <gtest/gtest.h>

#include <string>

#include "agents/editor/dialogres.h"
#include "agents/editor/pageprint.h"
#include "agents/editor/pagesetupdlg.h"
#include "dialog_script.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cdwordarray.h"
#include "support/files.h"

namespace {

std::string Blanks(int n) { return std::string((size_t)n, ' '); }

// 20 December 2026, 13:05:09 local time.
time_t December() {
    std::tm t = {};
    t.tm_year = 2026 - 1900;
    // Months count from 0 in a tm, so 11 is December, just as the year counts from 1900.
    t.tm_mon = 11;
    t.tm_mday = 20;
    t.tm_hour = 13;
    t.tm_min = 5;
    t.tm_sec = 9;
    // A negative value lets mktime work out whether daylight saving applies, so the result reads
    // 13:05:09 again when turned back into local time.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// One dialog object goes through three states in turn: never opened, closed with OK, closed with
// Cancel. The order matters, since each stage checks what the one before left in the members.
TEST(HeaderFooter, PageSetupLoadsItsPartsWhenOpenedAndOnlyOKTakesTheControls) {
    DialogsApp app;
    CPageSetupDlg dlg;
    CString line;
    // Never opened: no parts yet, so a line is its padding alone.
    dlg.MakeHeader(line, December(), "C:\\s\\a.scr", 1, 12);
    EXPECT_EQ(line, Blanks(12));
    dlg.MakeFooter(line, December(), "C:\\s\\a.scr", 1, 12);
    EXPECT_EQ(line, Blanks(12));

    // Starts false and turns true only inside the script, so a script that never ran fails the
    // check below instead of passing unnoticed.
    bool allClear = false;
    {
        // DoModal does not return until the dialog ends, so the script that types and clicks must
        // be in place before the call.
        DialogScript script([&](HWND h) {
            allClear = true;
            for (int id : {IDC_HEADER_FILE_NAME, IDC_HEADER_TIME, IDC_HEADER_PAGE_NUMBER,
                           IDC_FOOTER_FILE_NAME, IDC_FOOTER_TIME, IDC_FOOTER_PAGE_NUMBER})
                allClear = allClear && ::IsDlgButtonChecked(h, id) == BST_UNCHECKED;
            TypeInto(h, IDC_HEADER_TEXT, "Notes");
            Click(h, IDC_HEADER_FILE_NAME);
            Click(h, IDC_FOOTER_PAGE_NUMBER);
            Click(h, IDC_FOOTER_TIME);
            Click(h, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_TRUE(allClear);
    EXPECT_EQ(dlg.m_strTimePart, "  %m/%d/%y %H:%M:%S");
    EXPECT_EQ(dlg.m_strPagePart, "  Page: &p");
    EXPECT_EQ(dlg.m_strFilePart, "File: &f");
    dlg.MakeHeader(line, December(), "C:\\s\\a.scr", 3, 40);
    // "Notes" takes 5 characters and "File: C:\s\a.scr" 16, which leaves 19 blanks of the 40.
    EXPECT_EQ(line, "Notes" + Blanks(40 - 5 - 16) + "File: C:\\s\\a.scr");
    dlg.MakeFooter(line, December(), "C:\\s\\a.scr", 3, 40);
    // The time part is 19 characters long and the page part 9, both counting their own two leading
    // blanks, so 12 blanks of padding come first. Time precedes page number although the boxes
    // were clicked the other way round.
    EXPECT_EQ(line, Blanks(40 - 19 - 9) + "  12/20/26 13:05:09  Page: 3");

    // Cancel leaves the setup as it was, whatever the controls showed.
    std::string shown;
    {
        DialogScript script([&](HWND h) {
            shown = TextOf(h, IDC_HEADER_TEXT);
            TypeInto(h, IDC_HEADER_TEXT, "Other");
            Click(h, IDC_HEADER_FILE_NAME);
            Click(h, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(shown, "Notes");
    EXPECT_EQ(dlg.m_strHeaderText, "Notes");
    // The script clicked this box while it was checked, so a Cancel that took the controls would
    // have left it FALSE.
    EXPECT_TRUE(dlg.m_bHeaderFileName);
    EXPECT_TRUE(dlg.m_bFooterTime);
}

// A page setup as the dialog leaves it after it was opened once.
void Opened(CPageSetupDlg& setup) {
    setup.m_strTimePart = "  %m/%d/%y %H:%M:%S";
    setup.m_strPagePart = "  Page: &p";
    setup.m_strFilePart = "File: &f";
}

// Measures and draws on a memory device context, so no printer is needed. A test calls UseFont
// before it relies on h or Extent: until then h is 0 and the context still has its default font.
class PageFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        HDC screen = ::GetDC(nullptr);
        dc.Attach(::CreateCompatibleDC(screen));
        ::ReleaseDC(nullptr, screen);
    }
    void TearDown() override {
        // A font must not be deleted while it is selected, so the stock font goes in first and the
        // call hands back ours to delete. The font has to go before the context does.
        if (font) ::DeleteObject(::SelectObject(dc.m_hDC, ::GetStockObject(SYSTEM_FONT)));
        ::DeleteDC(dc.Detach());
    }
    void UseFont(int height, const char* face = "Courier New") {
        LOGFONTA lf = {};
        // A negative height asks for a character height without the internal leading. The line
        // height can therefore be larger, which is why h is read back from the font's metrics
        // below.
        lf.lfHeight = -height;
        lstrcpyA(lf.lfFaceName, face);
        HFONT next = ::CreateFontIndirectA(&lf);
        HGDIOBJ old = ::SelectObject(dc.m_hDC, next);
        // On the first call the old font is the context's own and is left alone; on later calls it
        // is the one made by the previous call.
        if (font) ::DeleteObject(old);
        font = next;
        TEXTMETRICA tm;
        ::GetTextMetricsA(dc.m_hDC, &tm);
        h = tm.tmHeight;
    }
    int Extent(const CString& s) {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc.m_hDC, s, s.GetLength(), &size);
        return size.cx;
    }
    // The line reaches the page's right edge: less than one more blank would fit.
    void ExpectFills(const CString& line, const char* what) {
        EXPECT_LE(Extent(line), page.Width()) << what << " [" << (LPCSTR)line << "]";
        // With a page 800 wide and a blank of 24, a line of 792 passes, since 816 would not fit. A
        // line of 768 fails, because another blank would still end at 792.
        EXPECT_GT(Extent(line) + Extent(" "), page.Width()) << what << " [" << (LPCSTR)line << "]";
    }
    CDC dc;
    HFONT font = nullptr;
    int h = 0;
    CPageSetupDlg setup;
    QuillPrintStamps stamps;
    const CRect page{0, 0, 800, 1000};
};

TEST_F(PageFrame, HeaderAndFooterEndAtThePagesRightEdgeInTheFontThatPrints) {
    Opened(setup);
    setup.m_strHeaderText = "Notes";
    setup.m_bHeaderFileName = TRUE;
    setup.m_bFooterPageNumber = TRUE;
    // Proportional fonts too, large enough that the padding keeps within a line's room.
    struct Case {
        int height;
        const char* face;
    } cases[] = {{20, "Courier New"}, {40, "Courier New"}, {30, "Arial"}, {33, "Times New Roman"}};
    int lengths[2] = {0, 0};
    for (const Case& c : cases) {
        UseFont(c.height, c.face);
        QuillPageFrame f = QuillMakePageFrame(&dc, page, setup, stamps, "C:\\s\\a.scr", 2);
        EXPECT_EQ(f.header.Left(5), "Notes") << c.face;
        // The file part has 16 characters and no leading blank of its own, so the 17th from the
        // right must be padding.
        EXPECT_EQ(f.header.Right(17), " File: C:\\s\\a.scr") << c.face;
        EXPECT_EQ(f.footer.Right(9), "  Page: 2") << c.face;
        ExpectFills(f.header, c.face);
        ExpectFills(f.footer, c.face);
        if (std::string(c.face) == "Courier New")
            lengths[c.height == 20 ? 0 : 1] = f.header.GetLength();
    }
    EXPECT_GT(lengths[0], lengths[1]) << "a larger font fits fewer characters";
}

TEST_F(PageFrame, LinesKeepTheirRoomAboveAndBelowTheText) {
    UseFont(40);
    // Integer division, as in the expected positions below. With h at 45, q is 11: the header rule
    // lies at 56, the body runs from 67 to 933, the footer rule lies at 944 and the footer's text
    // starts at 955.
    const int q = h / 4;
    // Never opened: each line is the padding alone, as wide as the page, and keeps its room.
    for (bool opened : {false, true}) {
        // The unopened case has to run first, because both passes share one setup and this fills
        // it for good.
        if (opened) {
            Opened(setup);
            setup.m_strHeaderText = "Head";
            setup.m_bFooterFileName = TRUE;
        }
        QuillPageFrame f = QuillMakePageFrame(&dc, page, setup, stamps, "a.scr", 1);
        if (!opened) {
            // The division rounds down to the most blanks that fit across the page.
            EXPECT_EQ(f.header, Blanks(page.Width() / Extent(" ")));
            EXPECT_EQ(f.footer, f.header);
        } else {
            EXPECT_EQ(f.header.Left(4), "Head");
            EXPECT_EQ(f.footer.Left(11), "File: a.scr");
            ExpectFills(f.header, "header");
            ExpectFills(f.footer, "footer");
        }
        EXPECT_EQ(f.lineHeight, h);
        EXPECT_EQ(f.headerY, page.top);
        EXPECT_EQ(f.headerRuleY, page.top + h + q);
        EXPECT_EQ(f.footerY, page.bottom - h);
        EXPECT_EQ(f.footerRuleY, page.bottom - h - q);
        EXPECT_EQ(f.body,
                  CRect(page.left, page.top + h + 2 * q, page.right, page.bottom - h - 2 * q));
    }
}

TEST_F(PageFrame, ALineAndItsRuleAreDrawnWhereTheFramePutsThem) {
    // A bitmap page, so the pixels can be read.
    HDC screen = ::GetDC(nullptr);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // one compatible with it would be monochrome too.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, page.Width(), page.Height());
    ::ReleaseDC(nullptr, screen);
    // A new bitmap's contents are undefined, so it is painted white once selected; otherwise stray
    // pixels could count as ink.
    HGDIOBJ oldBitmap = ::SelectObject(dc.m_hDC, bitmap);
    ::PatBlt(dc.m_hDC, 0, 0, page.Width(), page.Height(), WHITENESS);
    UseFont(40);
    Opened(setup);
    setup.m_strHeaderText = "Head";
    setup.m_strFooterText = "Foot";
    QuillPageFrame f = QuillMakePageFrame(&dc, page, setup, stamps, "a.scr", 1);
    QuillDrawPageFrame(&dc, page, f);
    // Only pure black counts, so the grey edges of smoothed letters are not taken for ink.
    auto dark = [&](int x, int y) { return ::GetPixel(dc.m_hDC, x, y) == RGB(0, 0, 0); };
    // Looks at rows from top up to but not including bottom, and only at the left 200 columns,
    // where these short texts begin.
    auto inkIn = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 200; ++x)
                if (dark(x, y)) return true;
        return false;
    };
    for (int x : {0, page.Width() / 2, page.Width() - 2}) {
        EXPECT_TRUE(dark(x, f.headerRuleY)) << x;
        EXPECT_TRUE(dark(x, f.footerRuleY)) << x;
    }
    EXPECT_TRUE(inkIn(f.headerY, f.headerY + h)) << "the header's text";
    EXPECT_TRUE(inkIn(f.footerY, f.footerY + h)) << "the footer's text";
    EXPECT_FALSE(inkIn(f.body.top, f.body.bottom)) << "the body is left for the script";
    ::SelectObject(dc.m_hDC, oldBitmap);
    ::DeleteObject(bitmap);
}

TEST(HeaderFooter, TimeStampsAreNowForTheTimeBoxOrAPathWithoutADotElseTheFilesLastChange) {
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    const std::string withDot = std::string(dir) + "stamped.scr";
    const std::string noDot = std::string(dir) + "stamped";
    ASSERT_TRUE(WriteFileBytes(withDot, "x"));
    ASSERT_TRUE(WriteFileBytes(noDot, "x"));
    // Last changed on 1 March 2020 (UTC).
    const time_t changed = 1583020800;
    // A FILETIME counts 100-nanosecond ticks from 1601: ten million to a second, plus the ticks
    // between 1601 and 1970. It is then split into its low and high 32 bits.
    ULONGLONG ticks = (ULONGLONG)changed * 10000000ULL + 116444736000000000ULL;
    FILETIME ft = {(DWORD)ticks, (DWORD)(ticks >> 32)};
    for (const std::string& path : {withDot, noDot}) {
        HANDLE f = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0,
                                 nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        ::SetFileTime(f, nullptr, nullptr, &ft);
        ::CloseHandle(f);
    }
    // A fixed time later than the files' change, so the two possible answers cannot be confused.
    const time_t now = 1800000000;
    CPageSetupDlg setup;
    // Only the header's time box is on, so the header expects now in every case while the footer
    // shows the rule for the path.
    setup.m_bHeaderTime = TRUE;
    struct Case {
        std::string path;
        time_t header, footer;
    } cases[] = {
        {withDot, now, changed},
        {noDot, now, now},
        {std::string(dir) + "missing.scr", now, now},  // nothing to ask: now
        {"", now, now},                                // untitled
    };
    for (const Case& c : cases) {
        QuillPrintStamps s = QuillPrintTimeStamps(setup, c.path.c_str(), now);
        EXPECT_EQ(s.header, c.header) << c.path;
        EXPECT_EQ(s.footer, c.footer) << c.path;
    }
    ::DeleteFileA(withDot.c_str());
    ::DeleteFileA(noDot.c_str());
}

TEST(HeaderFooter, PreviewOpensAtThePageHoldingTheIndex) {
    // Pages are numbered from 1 and a start belongs to its own page: 99 is still on page 1, 100
    // opens page 2, and an index past the last start stays on the last page.
    CDWordArray starts;
    for (DWORD s : {0u, 100u, 250u}) starts.Add(s);
    struct Case {
        DWORD index;
        UINT page;
    } cases[] = {{0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {9999, 3}};
    for (const Case& c : cases) EXPECT_EQ(QuillPageOfIndex(starts, c.index), c.page) << c.index;
    CDWordArray one;
    one.Add(0);
    EXPECT_EQ(QuillPageOfIndex(one, 500), 1u);
}

}  // namespace
