// The audit log reader, the Log page's clock and its trim.
#include <gtest/gtest.h>

#include <vector>

#include "agents/common/regcomponent.h"
#include "agents/manager/auditdata.h"
#include "agents/manager/ledclock.h"
#include "agents/manager/logtrim.h"
#include "testfiles.h"

namespace {

// Checks how a line is cut into fields by their count: under five the line is refused with an
// empty result, five to eight keep the first five, and from nine on all are kept, with the ninth
// taking the rest of the line, tabs included.
TEST(SplitLineTest, SplitLineFieldCountsTable) {
    struct Case {
        const char* line;
        const char* entry;
    } cases[] = {
        {"d\tt\ts\tty", ""},                       // 4 fields
        {"d\tt\ts\tty\tm", "d\tt\ts\tty\tm"},      // 5
        {"d\tt\ts\tty\tm\tid", "d\tt\ts\tty\tm"},  // 6: the sixth is dropped
        {"d\tt\ts\tty\tm\tid\ta\tf", "d\tt\ts\tty\tm"},
        {"d\tt\ts\tty\tm\tid\ta\tf\to", "d\tt\ts\tty\tm\tid\ta\tf\to"},
        {"d\tt\ts\tty\tm\tid\ta\tf\to\tx",
         "d\tt\ts\tty\tm\tid\ta\tf\to\tx"},  // 10: ninth holds both
        {"\t\t\t\t", "\t\t\t\t"},            // five empty fields
        {"no tabs at all", ""},
    };
    CAuditData audit("");
    for (const Case& c : cases) EXPECT_EQ(audit.SplitLine(c.line), c.entry) << c.line;

    audit.SplitLine("d\tt\ts\tty\tm\tid\ta\tf\to\tx");
    EXPECT_EQ(audit.GetField(CAuditData::Message), "m");
    EXPECT_EQ(audit.GetField(CAuditData::Origin), "o\tx");
    // Seven fields are treated as five: the id is present in this line but is dropped, and the one
    // from the line before must not remain either.
    audit.SplitLine("d\tt\ts\tty\tm\tid\ta");
    EXPECT_EQ(audit.GetField(CAuditData::AgentId), "") << "fields 6 to 8 of a short line go";
    audit.SplitLine("d\tt\ts");
    EXPECT_EQ(audit.GetField(CAuditData::Date), "") << "nothing is kept of a refused line";
}

// Reads until the first empty entry. This works only because ReadNextEntry passes over blank and
// refused lines itself and returns an empty string just when nothing more can be read.
std::vector<std::string> ReadAll(CAuditData& audit) {
    std::vector<std::string> rows;
    for (CString e = audit.ReadNextEntry(); !e.IsEmpty(); e = audit.ReadNextEntry())
        rows.push_back(e.str());
    return rows;
}

TEST(AuditReadTest, SplitLineReadNextEntrySkipsBlanksShortLinesAndReadsLongLinesWhole) {
    TempDir dir;
    // One message that must come back whole and one that is cut at kMaxLine. The line after the
    // cut one shows that its remainder is skipped and not taken for a new line.
    std::string longMessage(300, 'm');
    std::string huge(10000, 'h');
    WriteBytes(dir / "audit.log",
               "1/2/96\t10:00\tEngine\tInfo\tstarted\r\n"
               "\r\n"
               "   \t1/2/96\t10:01\tEngine\tInfo\tleading blanks\r\n"
               "\t10:02\tEngine\tInfo\tno date\tx\r\n"  // loses its first TAB: the fields shift
               "1/2/96\t10:03\tEngine\tshort\r\n"
               "1/2/96\t10:04\tAgent\tInfo\t" +
                   longMessage +
                   "\n"
                   "1/2/96\t10:05\tAgent\tInfo\t" +
                   huge +
                   "\r\n"
                   "1/2/96\t10:06\tAgent\tInfo\tlast\tid\tname\tfrom\torigin");
    CAuditData audit(dir / "audit.log");
    std::vector<std::string> expected = {
        "1/2/96\t10:00\tEngine\tInfo\tstarted",
        "1/2/96\t10:01\tEngine\tInfo\tleading blanks",
        "10:02\tEngine\tInfo\tno date\tx",
        "1/2/96\t10:04\tAgent\tInfo\t" + longMessage,
        ("1/2/96\t10:05\tAgent\tInfo\t" + huge).substr(0, CAuditData::kMaxLine),
        "1/2/96\t10:06\tAgent\tInfo\tlast\tid\tname\tfrom\torigin",
    };
    EXPECT_EQ(ReadAll(audit), expected);
    DWORD end = audit.GetReadPosition();
    // The last line has no line end, yet it is returned and counted, so the position reaches the
    // file size.
    EXPECT_EQ(end, ReadBytes(dir / "audit.log").size());
    EXPECT_TRUE(audit.ReadNextEntry().IsEmpty()) << "nothing new, nothing read";
    EXPECT_EQ(audit.GetReadPosition(), end);
}

TEST(AuditReadTest, ReadNextEntryWhileTheEngineHoldsTheLogOpenAndAfterItShrinks) {
    TempDir dir;
    CString log = dir / "audit.log";
    // The engine keeps its log open for writing, letting others read.
    HANDLE engine =
        CreateFileA(log, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(engine, INVALID_HANDLE_VALUE);
    // Seeks to the end before each write, so the same helper works after the log has been cut back
    // to nothing.
    auto append = [&](const std::string& text) {
        DWORD done;
        SetFilePointer(engine, 0, nullptr, FILE_END);
        ASSERT_TRUE(WriteFile(engine, text.data(), (DWORD)text.size(), &done, nullptr));
    };
    append("d\tt\ts\tty\tone\nd\tt\ts\tty\ttwo\r\n");  // 27 bytes: the next read starts odd
    // The engine's handle has write access, so the reader can open the log only if it allows
    // others to write; otherwise Windows refuses with a sharing violation.
    CAuditData audit(log);
    EXPECT_EQ(ReadAll(audit), (std::vector<std::string>{"d\tt\ts\tty\tone", "d\tt\ts\tty\ttwo"}));
    append("d\tt\ts\tty\tthree\r\n");
    // The reader goes on from byte 27, so only the new line of 16 bytes is returned and the
    // position becomes 43.
    EXPECT_EQ(audit.ReadNextEntry(), "d\tt\ts\tty\tthree");
    EXPECT_TRUE(audit.ReadNextEntry().IsEmpty());

    // Rotated: the log starts again, shorter than what was read.
    SetFilePointer(engine, 0, nullptr, FILE_BEGIN);
    // Cuts the file at the current pointer, which is why the pointer is moved to the start first.
    SetEndOfFile(engine);
    append("d\tt\ts\tty\tnew\r\n");
    // The new log has 14 bytes, less than the 43 already read. The reader has to notice this and
    // start again from the beginning, or the line would be lost.
    EXPECT_EQ(ReadAll(audit), (std::vector<std::string>{"d\tt\ts\tty\tnew"}));
    CloseHandle(engine);

    // A log that is gone gives nothing and keeps the position.
    DWORD pos = audit.GetReadPosition();
    // Possible only after the engine's handle is closed, because it was opened without sharing
    // deletion.
    DeleteFileA(log);
    EXPECT_TRUE(audit.ReadNextEntry().IsEmpty());
    EXPECT_EQ(audit.GetReadPosition(), pos);
}

TEST(AuditReadTest, ReadNextEntryReadsEveryLineOnceAcrossLongLogs) {
    // Lines of many lengths, one far longer than the bound, over several hundred KB.
    TempDir dir;
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 6000; ++i) {
        // Lengths run from 0 to 179, apart from the one of 70000, so line ends fall at many
        // different offsets. The number in front of each message makes a lost or repeated line
        // visible.
        std::string message(i == 2500 ? 70000 : (i * 37) % 180, 'a' + i % 26);
        std::string line = "1/2/96\t10:00\tEngine\tInfo\t" + std::to_string(i) + message;
        text += line + (i % 3 ? "\r\n" : "\n");
        expected.push_back(line.substr(0, CAuditData::kMaxLine));
        // These lines have two fields or none and must be skipped, so they are not added to the
        // expected rows. One pair comes right after the 70000-character line.
        if (i % 500 == 0) text += "short\tline\r\n\r\n";
    }
    WriteBytes(dir / "big.log", text);
    CAuditData audit(dir / "big.log");
    EXPECT_EQ(ReadAll(audit), expected);
    // The position counts every byte read, including the skipped lines and the parts cut off at
    // kMaxLine.
    EXPECT_EQ(audit.GetReadPosition(), text.size());
}

TEST(AuditReadTest, SplitLineLogPathComesFromTheAuditRecord) {
    CRegComponent audit("Audit", "Software\\Unused", FALSE);
    audit.SetPath("C:\\ZEL\\LOG");
    audit.SetStringProperty("LogFile", "audit.log");
    // The joining backslash is added when the path has none and not doubled when it has one.
    EXPECT_EQ(CAuditData::LogPathOf(audit), "C:\\ZEL\\LOG\\audit.log");
    audit.SetPath("C:\\ZEL\\");
    EXPECT_EQ(CAuditData::LogPathOf(audit), "C:\\ZEL\\audit.log");
}

TEST(LedTest, LedElapsedTable) {
    // Whole units only, with the rest dropped: 119 seconds is still 1 minute, and 90061 is 1 day,
    // 1 hour, 1 minute and an ignored second. A negative span reads as zero.
    struct Case {
        long seconds;
        float days;
        int hours, minutes;
    } cases[] = {
        {0, 0, 0, 0},       {59, 0, 0, 0},
        {60, 0, 0, 1},      {119, 0, 0, 1},
        {3599, 0, 0, 59},   {3600, 0, 1, 0},
        {86399, 0, 23, 59}, {86400, 1, 0, 0},
        {90061, 1, 1, 1},   {10 * 86400 + 7199, 10, 1, 59},
        {-30, 0, 0, 0},
    };
    for (const Case& c : cases) {
        LedReading r = LedElapsed(CTimeSpan(c.seconds));
        EXPECT_EQ(r.fDays, c.days) << c.seconds;
        EXPECT_EQ(r.nHours, c.hours) << c.seconds;
        EXPECT_EQ(r.nMinutes, c.minutes) << c.seconds;
    }
}

TEST(LedTest, LedClockChangesAtMostOnceAMinute) {
    CTime start(1996, 3, 2, 13, 0, 0);
    CLedClock clock(start);
    EXPECT_FALSE(clock.Update(start + CTimeSpan(59)));
    EXPECT_TRUE(clock.Update(start + CTimeSpan(119)));  // 1 min 59 s
    EXPECT_EQ(clock.GetReading().fDays, 0.0f);
    EXPECT_EQ(clock.GetReading().nHours, 0);
    EXPECT_EQ(clock.GetReading().nMinutes, 1);
    // At 170 seconds a third minute has begun, but the clock counts from its last change at 119,
    // so it does not change until 60 seconds have passed since then.
    EXPECT_FALSE(clock.Update(start + CTimeSpan(170))) << "51 s after the last change";
    EXPECT_TRUE(clock.Update(start + CTimeSpan(1, 2, 3, 0)));
    EXPECT_EQ(clock.GetReading().fDays, 1.0f);
    EXPECT_EQ(clock.GetReading().nHours, 2);
    EXPECT_EQ(clock.GetReading().nMinutes, 3);
}

TEST(TrimTest, TrimCountTable) {
    // The rows above the limit are trimmed, so 150 rows with a limit of 100 lose 50. A missing
    // limit, or one under 100, trims nothing: 99 gives 0 where a plain subtraction would give 51.
    struct Case {
        int rows;
        bool have;
        int limit;
        int trimmed;
    } cases[] = {
        {150, true, 100, 50}, {100, true, 100, 0}, {101, true, 100, 1},
        {50, true, 100, 0},   {150, false, 0, 0},  {150, true, 99, 0},
        {150, true, 0, 0},    {150, true, -5, 0},  {40000, true, 32767, 7233},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogTrimCount(c.rows, c.have, c.limit), c.trimmed)
            << c.rows << " " << c.have << " " << c.limit;

    CRegComponent mgr("AgentMgr", "Software\\Unused", FALSE);
    // This overload takes the limit from the component's "logtotmsg" value; without the value it
    // behaves as if no limit were set.
    EXPECT_EQ(LogTrimCount(150, mgr), 0) << "logtotmsg missing";
    mgr.SetIntValue("logtotmsg", 120);
    EXPECT_EQ(LogTrimCount(150, mgr), 30);
}

TEST(TrimTest, TrimTableFileNames) {
    // Only the bare file name is used, so the table stays in the given directory even for
    // "..\..\audit". The ".log" ending is replaced, but ".TBL" is kept and extended, so the table
    // never gets the log's own name. An empty log name gives an empty result.
    struct Case {
        const char* logFile;
        const char* table;
    } cases[] = {
        {"audit.log", "C:\\MGR\\audit.tbl"},
        {"C:\\ZEL\\LOG\\audit.log", "C:\\MGR\\audit.tbl"},
        {"..\\..\\audit", "C:\\MGR\\audit.tbl"},
        {"audit.TBL", "C:\\MGR\\audit.TBL.tbl"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LogTableFile(c.logFile, "C:\\MGR"), c.table) << c.logFile;
}

TEST(TrimTest, TrimFrom150RowsTo100WritesTheTableAndLeavesTheLog) {
    TempDir dir;
    std::string logText;
    CStringList rows;
    for (int i = 1; i <= 150; ++i) {
        CString row;
        row.Format("1/2/96\t10:%02d\tEngine\tInfo\tevent %d", i % 60, i);
        rows.AddTail(row);
        logText += row.str() + "\r\n";
    }
    WriteBytes(dir / "audit.log", logText);
    int drop = LogTrimCount(rows.GetCount(), TRUE, 100);
    ASSERT_EQ(drop, 50);
    // Rows are removed from the head, so the oldest go and events 51 to 150 remain.
    for (int i = 0; i < drop; ++i) rows.RemoveHead();
    CString table = LogTableFile("audit.log", dir.Path());
    ASSERT_TRUE(WriteTableFile(table, rows));
    std::string expected;
    for (int i = 51; i <= 150; ++i) {
        char line[64];
        wsprintfA(line, "1/2/96\t10:%02d\tEngine\tInfo\tevent %d\r\n", i % 60, i);
        expected += line;
    }
    EXPECT_EQ(ReadBytes(table), expected);
    // Trimming concerns only the rows and the table; the log keeps all 150 lines.
    EXPECT_EQ(ReadBytes(dir / "audit.log"), logText);
    EXPECT_FALSE(FileExists(table + ".new"));

    // A table that cannot be replaced keeps what it held.
    HANDLE held = CreateFileA(table, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // One row fewer, so the new content would differ from the old and a table overwritten despite
    // the failure would be noticed.
    rows.RemoveHead();
    EXPECT_FALSE(WriteTableFile(table, rows));
    // Must come before the table is read back, as the handle would refuse that read too.
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(table), expected);
    // A failed write must not leave its ".new" file behind either.
    EXPECT_FALSE(FileExists(table + ".new"));
}

}  // namespace
