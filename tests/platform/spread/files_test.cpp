// The grid's files: the layout file written through an open file handle and loaded by name
// (round trip, a missing file, damaged files), and the tab-separated save of the data rows.
#include <fstream>
#include <sstream>

#include "grid_fixture.h"

namespace {

// Binary mode keeps each CR LF as it is on disk, which both the line-end check in ReadTab and the
// cut after the first record rely on. A file that can't be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the grid
// can open the file right after. Earlier contents are replaced.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Tab-separated text read back: one row a line, the last column taking the rest of it.
std::vector<std::vector<std::string>> ReadTab(const std::string& text, size_t cols) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits at LF only, so the CR is still on the line here. A bare LF, or a last
        // line without an ending, fails the check, but parsing goes on so the rows can still be
        // compared.
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "lines end in CR LF";
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        size_t at = 0;
        // Stops one cell short of cols, so TABs beyond that stay in the last cell: with 3 columns,
        // "a\tb\tc\td" gives "a", "b" and "c\td". With 1 column the loop never runs. A line with
        // too few TABs gives a shorter row, which then differs from the expected one.
        while (cells.size() + 1 < cols) {
            const size_t tab = line.find('\t', at);
            if (tab == std::string::npos) break;
            cells.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        cells.push_back(line.substr(at));
        rows.push_back(cells);
    }
    return rows;
}

class SpreadFiles : public GridTest {
  protected:
    void SetUp() override {
        GridTest::SetUp();
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // GetTempPathA returns a path that ends in a backslash, so none is added here.
        dir_ = std::string(temp) + "spread-files-test";
        // Fails without harm when the directory is still there from an earlier run; the tests
        // overwrite the files they use.
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    std::string Path(const char* name) { return dir_ + "\\" + name; }
    // The program's save: a new file, not shared, written by the grid through FileNum.
    bool Save(HWND g, const std::string& path) {
        // Share mode 0 means the file can't be opened a second time while this handle is open, so
        // the grid has to write through the handle itself. The result of Save tells only that the
        // file could be created; what the grid wrote is judged by reading it back.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        // FileNum has to be set before Action, which carries no file of its own. Windows handles
        // have only 32 significant bits, so the cast to long keeps the value on 64-bit systems
        // too.
        Spread_SetNumber(g, Spread_PropertyIndex("FileNum"), 0, (long)(LONG_PTR)file);
        Spread_SetNumber(g, Spread_PropertyIndex("Action"), 0, SPA_SAVE);
        // The handle stays the caller's, and it must be closed before the file is loaded by name.
        CloseHandle(file);
        return true;
    }
    std::string dir_;
};

TEST_F(SpreadFiles, TheLayoutFileRoundTrips) {
    Columns({"Date", "Tab\there", "Back\\slash"});
    Spread_SetFloat(grid, SPP_COLWIDTH, 1, 9.5f);
    Spread_SetFloat(grid, SPP_COLWIDTH, 0, 3.0f);
    SetText(SPP_FONTNAME, "Courier New");
    Spread_SetFloat(grid, SPP_FONTSIZE, 0, 10.0f);
    Set(SPP_FONTITALIC, 1);
    Set(SPP_SELECTMODE, 5);
    // The target is set first, then block mode, so that the length limit and the cell type go to
    // column 2 as a whole and not to a single cell. That is why they can survive a save with no
    // rows. Block mode is switched off again before other properties are set.
    Set(SPP_COL, 2);
    Set(SPP_COL2, 2);
    Set(SPP_ROW, -1);
    Set(SPP_BLOCKMODE, 1);
    Set(SPP_MAXLENGTH, 255);
    Set(SPP_CELLTYPE, 1);
    Set(SPP_BLOCKMODE, 0);
    Set(SPP_MAXROWS, 0);  // as the program saves it: no rows
    ASSERT_TRUE(Save(grid, Path("layout.zlm")));

    HWND other = MakeGrid(8);
    // Set before the load, so the check below can tell whether loading a layout wipes it.
    _SpreadSetColItemData(other, 2, 77);
    Spread_SetText(other, SPP_LAYOUTFILE, 0, Path("layout.zlm"));
    EXPECT_EQ(Spread_GetText(other, SPP_LAYOUTFILE), Path("layout.zlm"));
    // The helpers N, Text, Set and Cell work on the member grid, so swapping points them at the
    // loaded window. The second swap goes back to the original to fill and save it, the third
    // returns to the loaded one. Both windows are children of parent and go away with it.
    std::swap(grid, other);
    EXPECT_EQ(N(SPP_MAXCOLS), 3);
    EXPECT_EQ(N(SPP_MAXROWS), 0);
    EXPECT_EQ(Cell(2, 0), "Tab\there");
    EXPECT_EQ(Cell(3, 0), "Back\\slash");
    EXPECT_FLOAT_EQ(Spread_GetFloat(grid, SPP_COLWIDTH, 1), 9.5f);
    EXPECT_FLOAT_EQ(Spread_GetFloat(grid, SPP_COLWIDTH, 0), 3.0f);
    EXPECT_EQ(Text(SPP_FONTNAME), "Courier New");
    EXPECT_FLOAT_EQ(Spread_GetFloat(grid, SPP_FONTSIZE), 10.0f);
    EXPECT_EQ(N(SPP_FONTITALIC), 1);
    EXPECT_EQ(N(SPP_SELECTMODE), 5);
    Set(SPP_COL, 2);
    EXPECT_EQ(N(SPP_MAXLENGTH), 255);
    EXPECT_EQ(N(SPP_CELLTYPE), 1);
    EXPECT_EQ(_SpreadGetColItemData(grid, 2), 77) << "column data is the program's";

    // With rows, the cells come back too.
    std::swap(grid, other);
    Set(SPP_MAXROWS, 2);
    // The line break inside the cell must not end its record in the file, where each record is a
    // line.
    SetCell(2, 2, "line one\r\nline two");
    SetCell(3, 1, "z");
    ASSERT_TRUE(Save(grid, Path("full.zlm")));
    std::swap(grid, other);
    SetText(SPP_LAYOUTFILE, Path("full.zlm"));
    EXPECT_EQ(N(SPP_MAXROWS), 2);
    EXPECT_EQ(Cell(2, 2), "line one\r\nline two");
    EXPECT_EQ(Cell(3, 1), "z");
    EXPECT_EQ(N(SPP_DATAROWS), 2);
}

TEST_F(SpreadFiles, AMissingOrDamagedLayoutChangesNothing) {
    Columns({"Name", "Size"});
    AddRow("kept\t1");
    ASSERT_TRUE(Save(grid, Path("good.zlm")));
    const std::string good = ReadFile(Path("good.zlm"));
    // The first line of a real save, with its CR LF, so that the cases built on it get past the
    // header and fail in the record they are about.
    const std::string header = good.substr(0, good.find("\r\n") + 2);
    // "sheet 2 1 0 0 0" is itself accepted, as the last load of this test shows. It gives two
    // columns and one row, so column 3 and row 2 in the cases below are each just one too far.
    const std::string cases[] = {
        "",
        "not a layout\r\n",
        "SpreadGrid layout 2\r\nsheet 2 1 0 0 0\r\n",
        header,                                               // no sheet record
        header + "sheet 2 1 1 0 0\r\n",                       // no mode 1
        header + "sheet 99999 1 0 0 0\r\n",                   // too many columns
        header + "sheet 2 1 0 0 0\r\ncolumn 3 9 0 0 x\r\n",   // a column it lacks
        header + "sheet 2 1 0 0 0\r\ncolumn 1 -4 0 0 x\r\n",  // a negative width
        header + "sheet 2 1 0 0 0\r\ncolumn 1 nine 0 0 x\r\n",
        header + "sheet 2 1 0 0 0\r\ncell 1 2 x\r\n",            // a row it lacks
        header + "sheet 2 1 0 0 0\r\ncell 1 1 bad\\q\r\n",       // a bad escape
        header + "sheet 2 1 0 0 0\r\nfont 0 0 0 0 0 Arial\r\n",  // no size
        header + "sheet 2 1 0 0 0\r\nfont 8 0 0 0 0 \r\n",       // no face
    };
    // One grid goes through all the cases. Many of them name the same two columns, so the column
    // count alone would not show a partial load; the cell and header texts do.
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        WriteFile(Path("bad.zlm"), text);
        SetText(SPP_LAYOUTFILE, Path("bad.zlm"));
        EXPECT_EQ(N(SPP_MAXCOLS), 2);
        EXPECT_EQ(Cell(1, 1), "kept");
        EXPECT_EQ(Cell(2, 0), "Size");
    }
    SetText(SPP_LAYOUTFILE, Path("missing.zlm"));
    EXPECT_EQ(Cell(1, 1), "kept");
    // Records of later versions are passed over.
    WriteFile(Path("later.zlm"), header + "sheet 2 1 0 0 0\r\nshade 3\r\ncell 1 1 new\r\n");
    // The unknown "shade" record stands before the cell record, so "new" shows that reading went
    // on after it.
    SetText(SPP_LAYOUTFILE, Path("later.zlm"));
    EXPECT_EQ(Cell(1, 1), "new");
}

TEST_F(SpreadFiles, TheTabFileRoundTripsEveryDataRow) {
    Columns({"Date", "Time", "Message"});
    AddRow("09/03/96\t10:00\tstarted");
    AddRow("09/03/96\t\tan empty time");
    AddRow("09/04/96\t11:00\tthe last cell\tkeeps\tits TABs");
    AddRow("09/05/96\t12:00\tsplit below");
    // Replaces "split below". CR and LF each become a blank in the file, hence the two blanks in
    // the expected "a line  break".
    SetCell(3, 4, "a line\r\nbreak");
    Set(SPP_MAXROWS, 8);  // rows without data after the last are not written
    ASSERT_TRUE(_SpreadSaveTabFile(grid, Path("log.tbl").c_str()));
    const auto rows = ReadTab(ReadFile(Path("log.tbl")), 3);
    const std::vector<std::vector<std::string>> want = {
        {"09/03/96", "10:00", "started"},
        {"09/03/96", "", "an empty time"},
        {"09/04/96", "11:00", "the last cell\tkeeps\tits TABs"},
        {"09/05/96", "12:00", "a line  break"},  // one line per row
    };
    EXPECT_EQ(rows, want);
    // The save works through a second file with ".new" added to the name, which must be gone once
    // it succeeds.
    EXPECT_EQ(GetFileAttributesA(Path("log.tbl.new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SpreadFiles, TheTrimKeepsTheNewestRowsAndAFailedSaveKeepsTheOldFile) {
    Columns({"N"});
    for (int i = 1; i <= 150; ++i) AddRow(std::to_string(i));
    Set(SPP_ROW, 1);
    // Row stays at 1 while each delete moves the rest up, so rows 1 to 50 go in turn and "51"
    // becomes the first. The row count stays 150, leaving 50 empty rows at the end that the save
    // must not write.
    for (int i = 0; i < 50; ++i) Act(SPA_DELETEROW);
    EXPECT_EQ(N(SPP_DATAROWS), 100);
    EXPECT_EQ(N(SPP_MAXROWS), 150);
    ASSERT_TRUE(_SpreadSaveTabFile(grid, Path("trim.tbl").c_str()));
    const auto rows = ReadTab(ReadFile(Path("trim.tbl")), 1);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front()[0], "51");
    EXPECT_EQ(rows.back()[0], "150");
    // A directory where the file should go: the save fails and nothing is left behind.
    CreateDirectoryA(Path("busy.tbl.new").c_str(), nullptr);
    WriteFile(Path("busy.tbl"), "old\r\n");
    EXPECT_FALSE(_SpreadSaveTabFile(grid, Path("busy.tbl").c_str()));
    EXPECT_EQ(ReadFile(Path("busy.tbl")), "old\r\n");
    RemoveDirectoryA(Path("busy.tbl.new").c_str());
    // An empty name and a window that is not a grid are both refused with a false result.
    EXPECT_FALSE(_SpreadSaveTabFile(grid, ""));
    EXPECT_FALSE(_SpreadSaveTabFile(parent, Path("x.tbl").c_str()));
}

}  // namespace
