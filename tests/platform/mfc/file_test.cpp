// Files, file errors and times.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/mfc/mfc.h"

namespace {

// Checks file access, error causes, line-ending conversion and time arithmetic, using real files
// in the temporary directory. Each file test writes under its own fixed name and removes the file
// at its end, so two runs at once would share files. ReadAll goes round the tested classes and
// reads in binary mode, which lets the tests see the exact bytes on disk.
CString TempPath(const char* name) {
    char dir[MAX_PATH];
    // The path comes back with a trailing backslash, so the name can be appended directly.
    GetTempPathA(MAX_PATH, dir);
    CString path(dir);
    path += name;
    return path;
}

std::string ReadAll(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(CFileTest, WritesReadsAndSeeks) {
    CString path = TempPath("mfc_file_test.bin");
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        f.Write("hello\nworld", 11);
        f.Close();
    }
    CFile f(path, CFile::modeRead);
    EXPECT_EQ(f.GetLength(), 11u);
    // Offset 6 is just past "hello\n", which leaves the 5 bytes of "world".
    f.Seek(6, CFile::begin);
    // Zeroed, so that the 5 bytes read end in a null and compare as a string.
    char buf[16] = {};
    EXPECT_EQ(f.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    // At the end of the file Read returns 0 and does not throw.
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    f.Close();
    CFile::Remove(path);
}

TEST(CFileTest, FailuresNameTheirCause) {
    CFileException error;
    CFile f;
    // A missing directory and a missing file must give different causes, so both are tried.
    EXPECT_FALSE(f.Open(TempPath("no_such_dir\\x.bin"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::badPath);
    EXPECT_FALSE(f.Open(TempPath("mfc_missing.bin"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CFile::Remove(TempPath("mfc_missing.bin")), CFileException);
    // Writing to a file opened for reading is refused by the system and thrown.
    CString path = TempPath("mfc_readonly.bin");
    { CFile w(path, CFile::modeCreate | CFile::modeWrite); }
    CFile r(path, CFile::modeRead);
    try {
        r.Write("x", 1);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::accessDenied);
        EXPECT_EQ(e.m_strFileName, path);
    }
    // Closed first, because Windows normally refuses to delete a file that is still open.
    r.Close();
    CFile::Remove(path);
}

TEST(CStdioFileTest, TextModeWritesCrLfAndReadsLinesBack) {
    CString path = TempPath("mfc_stdio.txt");
    {
        CStdioFile f(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString("one\ntwo\n\nlast");
    }
    EXPECT_EQ(ReadAll(path), "one\r\ntwo\r\n\r\nlast");
    CStdioFile f(path, CFile::modeRead | CFile::typeText);
    CString line;
    std::vector<std::string> lines;
    while (f.ReadString(line)) lines.push_back(line.str());
    // The empty line is kept as an entry, and the last line counts although no newline ends it.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "last"}));
    f.Close();
    {
        CStdioFile b(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        b.WriteString("lf\n");
    }
    EXPECT_EQ(ReadAll(path), "lf\n");
    CFile::Remove(path);
}

TEST(CTimeTest, FieldsAreLocalTimeAndSpansSubtract) {
    CTime t(2026, 3, 2, 13, 5, 9);
    EXPECT_EQ(t.GetYear(), 2026);
    EXPECT_EQ(t.GetMonth(), 3);
    EXPECT_EQ(t.GetDay(), 2);
    EXPECT_EQ(t.GetHour(), 13);
    EXPECT_EQ(t.GetMinute(), 5);
    EXPECT_EQ(t.GetSecond(), 9);
    // Days count from Sunday as 1, so Monday is 2.
    EXPECT_EQ(t.GetDayOfWeek(), 2);  // a Monday
    // The fields are what is left after the larger unit: 2 days, then 1 hour, 1 minute and 1
    // second.
    CTimeSpan span = CTime(2026, 3, 4, 14, 6, 10) - t;
    EXPECT_EQ(span.GetDays(), 2);
    EXPECT_EQ(span.GetHours(), 1);
    EXPECT_EQ(span.GetMinutes(), 1);
    EXPECT_EQ(span.GetSeconds(), 1);
    EXPECT_EQ((t + CTimeSpan(1, 0, 0, 0)).GetDay(), 3);
    EXPECT_LT(t, CTime::GetCurrentTime() + CTimeSpan(3650, 0, 0, 0));
}

}  // namespace
