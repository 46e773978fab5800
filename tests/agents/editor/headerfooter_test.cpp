// Printed header and footer lines and the editor's time format.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "agents/editor/headerfooter.h"

namespace {

std::tm Time(int year, int month, int day, int hour, int min, int sec, int wday, int yday) {
    std::tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_wday = wday;
    t.tm_yday = yday;
    return t;
}

const std::tm kDecember = Time(2026, 12, 20, 13, 5, 9, 0, 353);  // a Sunday

// The dialog has been opened: the three parts are loaded.
QuillPageSetup Opened() {
    QuillPageSetup s;
    s.timePart = "  %m/%d/%y %H:%M:%S";
    s.pagePart = "  Page: &p";
    s.filePart = "File: &f";
    return s;
}

std::string Blanks(int n) { return std::string(n, ' '); }

// The padding makes each line exactly as wide as the page once it is filled in.
TEST(HeaderFooter, PartsFollowThePaddingToTheLineWidth) {
    const char* path = "C:\\scripts\\a.scr";
    QuillPageSetup s = Opened();
    s.footerPageNumber = true;
    EXPECT_EQ(s.MakeFooter(40, kDecember, path, 3), Blanks(31) + "  Page: 3");

    s.headerText = "Notes";
    s.headerFileName = true;
    EXPECT_EQ(s.MakeHeader(40, kDecember, path, 1),
              "Notes" + Blanks(13) + "File: C:\\scripts\\a.scr");

    // Without a text the file part comes first.
    s.headerText = "";
    EXPECT_EQ(s.MakeHeader(40, kDecember, path, 1), "File: C:\\scripts\\a.scr" + Blanks(18));
    EXPECT_EQ(s.MakeHeader(40, kDecember, nullptr, 1), "File: " + Blanks(34));

    QuillPageSetup t = Opened();
    t.headerTime = true;
    EXPECT_EQ(t.MakeHeader(0, kDecember, path, 1), "  12/20/26 13:05:09");
    // The text itself is expanded too.
    t.headerText = "%Y &p";
    t.headerTime = false;
    EXPECT_EQ(t.MakeHeader(0, kDecember, path, 7), "2026 7");
}

TEST(HeaderFooter, BeforeTheDialogOpenedALineIsItsPadding) {
    QuillPageSetup s;
    EXPECT_EQ(s.MakeHeader(30, kDecember, "a.scr", 1), Blanks(30));
    EXPECT_EQ(s.MakeFooter(0, kDecember, "a.scr", 1), "");
}

TEST(HeaderFooter, LineWidthsOfZeroAndFiveHundred) {
    QuillPageSetup s = Opened();
    s.headerText = "Notes";
    s.headerPageNumber = true;
    // No printer: the parts follow the text directly.
    EXPECT_EQ(s.MakeHeader(0, kDecember, "a.scr", 3), "Notes  Page: 3");
    // A wide line: the padding gives way so the line keeps to its room.
    std::string wide = s.MakeHeader(500, kDecember, "a.scr", 3);
    EXPECT_EQ((int)wide.size(), kQuillPageLineRoom);
    EXPECT_EQ(wide, "Notes" + Blanks(kQuillPageLineRoom - 14) + "  Page: 3");
    // A path longer than the room is cut there.
    s.headerFileName = true;
    std::string longPath(200, 'p');
    EXPECT_EQ(s.MakeHeader(80, kDecember, longPath.c_str(), 3).size(), (size_t)kQuillPageLineRoom);
}

TEST(HeaderFooter, APathHoldingPercentPrintsAsItStands) {
    QuillPageSetup s = Opened();
    s.footerFileName = true;
    s.footerTime = true;
    EXPECT_EQ(s.MakeFooter(0, kDecember, "C:\\100%d\\a%y.scr", 1),
              "File: C:\\100%d\\a%y.scr  12/20/26 13:05:09");
}

TEST(TimeFormat, CodesTable) {
    const std::tm halfPastMidnight = Time(2003, 1, 5, 0, 30, 0, 0, 4);
    const std::tm noon = Time(1996, 3, 2, 12, 0, 7, 6, 61);
    struct Case {
        const std::tm& time;
        const char* format;
        const char* expected;
    } cases[] = {
        {kDecember, "  %m/%d/%y %H:%M:%S", "  12/20/26 13:05:09"},
        {kDecember, "%I:%M %p", "01:05 PM"},
        {halfPastMidnight, "%I:%M %p", "12:30 AM"},
        {noon, "%I %p", "12 PM"},
        {kDecember, "%A %a %B %b", "Sunday Sun December Dec"},
        {noon, "%A %a %B %b", "Saturday Sat March Mar"},
        {halfPastMidnight, "%c|%d|%J|%w|%Y|%y", "05|05|004|0|2003|03"},
        {noon, "%J %w", "061 6"},
        {kDecember, "[%U%W%X%x%z]", "[]"},
        // Another character after "%" stands for itself; a "%" at the end ends the text.
        {kDecember, "%%|%q|100%", "%|q|100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuillFormatTime(c.format, c.time), c.expected) << c.format;
}

TEST(HeaderFooter, PrinterDeviceValueSplitsIntoNameDriverAndPort) {
    struct Case {
        const char* value;
        const char* device;
        const char* driver;
        const char* port;
    } cases[] = {
        {"HP LaserJet,HPPCL,LPT1:", "HP LaserJet", "HPPCL", "LPT1:"},
        {"PS Printer, winspool,  FILE:", "PS Printer", "winspool", "FILE:"},
        {"Only", "Only", "", ""},
        {"", "", "", ""},
        {"a,b,c,d", "a", "b", "c,d"},
    };
    for (const Case& c : cases) {
        QuillPrinterDevice d = QuillSplitDevice(c.value);
        EXPECT_EQ(d.device, c.device) << c.value;
        EXPECT_EQ(d.driver, c.driver) << c.value;
        EXPECT_EQ(d.port, c.port) << c.value;
    }
    EXPECT_EQ(QuillGetLineWidth(nullptr), 0);
}

}  // namespace
