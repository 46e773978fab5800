// Print from a grid: the print dialog's choice is the printer the grid prints on, with the
// job named after it.
#include <windows.h>
#include <dlgs.h>

#include <string>

#include "agents/manager/gridres.h"
#include "agents/manager/logsheet.h"
#include "gridhost.h"
#include "support/test_printer.h"

namespace {

const char kPrinterA[] = "Grid Test Printer A";
const char kPrinterB[] = "Grid Test Printer B";
std::string g_choice;  // the printer the dialog is answered with; empty: Cancel
bool g_dialogSeen = false;

// Answers the print dialog once it shows: picks the printer and presses OK, or cancels.
void CALLBACK AnswerPrintDialog(HWND, UINT, UINT_PTR id, DWORD) {
    // OnFilePrint does not return while its dialog is open, so the test answers from a timer that
    // the dialog's own message loop dispatches. Until the dialog is visible the callback just
    // returns and is called again at the next tick.
    HWND dlg = FindWindowA("#32770", "Print");
    if (!dlg || !IsWindowVisible(dlg)) return;
    // Stopped before answering, so that the dialog is answered once.
    KillTimer(nullptr, id);
    g_dialogSeen = true;
    if (g_choice.empty()) {
        PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    HWND printers = GetDlgItem(dlg, cmb4);
    // The search starts at the top of the list and matches the beginning of an entry; neither test
    // printer's name begins with the other's.
    SendMessageA(printers, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)g_choice.c_str());
    // Selecting by message does not notify the dialog, so the change is reported to it as a user's
    // choice would be.
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE), (LPARAM)printers);
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
}

class GridPrintTest : public ManagerGridTest {
  protected:
    // Both printers write to files in the scratch directory, and A is made the default. After a
    // skip TearDown still runs, so a printer that was installed alone is removed as well.
    void SetUp() override {
        ManagerGridTest::SetUp();
        portA = dir / "a.ps";
        portB = dir / "b.ps";
        if (!testprinter::Install(portA.str(), true, kPrinterA) ||
            !testprinter::Install(portB.str(), false, kPrinterB))
            GTEST_SKIP() << "the spooler does not take test printers";
    }
    void TearDown() override {
        testprinter::Remove(kPrinterA);
        testprinter::Remove(kPrinterB);
        ManagerGridTest::TearDown();
    }
    std::string WaitForFile(const CString& path) {
        // Waits up to 100 times 100 ms, ten seconds, for the file to appear. The further 200 ms
        // let the spooler finish, since the file can exist before the job is complete.
        for (int i = 0; i < 100 && !FileExists(path); ++i) Sleep(100);
        Sleep(200);
        return ReadBytes(path);
    }
    CString portA, portB;
};

TEST_F(GridPrintTest, PrintGoesToThePrinterChosenInTheDialog) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    m_top.ShowWindow(SW_SHOW);
    sheet.AddRow("09/03/96\t10:00\tEngine\tInfo\tprinted row");

    g_choice.clear();
    g_dialogSeen = false;
    SetTimer(nullptr, 0, 100, AnswerPrintDialog);
    sheet.OnFilePrint();
    // Without this check, a print command that opened no dialog would pass for a cancelled one.
    EXPECT_TRUE(g_dialogSeen);
    // That a file does not appear cannot be waited for, so the spooler gets half a second in which
    // a wrong job would show.
    Sleep(500);
    EXPECT_FALSE(FileExists(portA));
    EXPECT_FALSE(FileExists(portB)) << "a cancelled dialog prints nothing";

    // B is not the default, so a job that ignored the dialog's choice would end up in A's file.
    g_choice = kPrinterB;
    g_dialogSeen = false;
    SetTimer(nullptr, 0, 100, AnswerPrintDialog);
    sheet.OnFilePrint();
    // Stops here when no dialog came, instead of waiting ten seconds for a file.
    ASSERT_TRUE(g_dialogSeen);
    std::string job = WaitForFile(portB);
    EXPECT_EQ(job.compare(0, 4, "%!PS"), 0);
    EXPECT_NE(job.find("Using Grid Test Printer B on"), std::string::npos) << "the job's name";
    EXPECT_FALSE(FileExists(portA)) << "not on the default printer";
}

}  // namespace

namespace {

CString g_savePath;
bool g_refuse = false;  // the overwrite question is answered No, and the dialog then cancelled
std::string g_listed;   // the files the dialog listed, "|" between them

// Reads the save dialog's file list, then saves under g_savePath (typed into the name field).
void CALLBACK AnswerSaveDialog(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindWindowA("#32770", "Save As");
    if (!dlg || !IsWindowVisible(dlg)) return;
    KillTimer(nullptr, id);
    // The list is read before OK is posted, as the dialog may be gone afterwards.
    HWND files = GetDlgItem(dlg, lst1);
    g_listed.clear();
    for (int i = 0; i < (int)SendMessageA(files, LB_GETCOUNT, 0, 0); ++i) {
        char name[MAX_PATH] = "";
        SendMessageA(files, LB_GETTEXT, i, (LPARAM)name);
        g_listed += (i ? "|" : "") + std::string(name);
    }
    SetDlgItemTextA(dlg, edt1, g_savePath);
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    // Queued behind the OK. The OK raises the overwrite question, the No leaves the dialog open,
    // and this Cancel then closes it so that OnFileSaveAs can return.
    if (g_refuse) PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
}

class GridSaveTest : public ManagerGridTest {};

TEST_F(GridSaveTest, SaveAsWritesATableThatReadsBackCellForCell) {
    CLogSheet sheet;
    Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
    m_top.ShowWindow(SW_SHOW);
    sheet.AddRow("09/03/96\t10:00:00\tEngine\tInfo\tfirst\tid1\tagent one\tfrom\torigin");
    // Only five of the nine fields are given, so the saved line must end in four TABs for the
    // empty cells.
    sheet.AddRow("09/03/96\t10:00:05\tEngine\tError\tsecond");
    WriteBytes(dir / "older.tbl", "x");
    WriteBytes(dir / "other.txt", "x");
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    // The dialog lists the current directory, so this makes it show the two files just written.
    SetCurrentDirectoryA(dir.Path());
    g_savePath = "saved";
    SetTimer(nullptr, 0, 100, AnswerSaveDialog);
    sheet.OnFileSaveAs();
    char after[MAX_PATH];
    // Read before the test sets its own directory back, to catch a dialog that moved it.
    GetCurrentDirectoryA(MAX_PATH, after);
    SetCurrentDirectoryA(cwd);
    // Path() ends in a backslash and GetCurrentDirectoryA's result does not, so the last character
    // is cut off.
    EXPECT_STREQ(after, dir.Path().Left(dir.Path().GetLength() - 1)) << "the directory stays";
    EXPECT_EQ(g_listed, "older.tbl") << "the tables' filter";
    ASSERT_TRUE(FileExists(dir / "saved.tbl")) << "the default extension";
    std::string table = ReadBytes(dir / "saved.tbl");
    EXPECT_EQ(table,
              "09/03/96\t10:00:00\tEngine\tInfo\tfirst\tid1\tagent one\tfrom\torigin\r\n"
              "09/03/96\t10:00:05\tEngine\tError\tsecond\t\t\t\t\r\n");

    // Saving under that name again asks before the table is replaced; No keeps it.
    Boxes().clear();
    // With a third row in the grid a replaced table would differ from the first one.
    sheet.AddRow("09/03/96\t10:00:09\tEngine\tInfo\tthird");
    SetCurrentDirectoryA(dir.Path());
    SetTimer(nullptr, 0, 100, AnswerSaveDialog);
    g_refuse = true;
    sheet.OnFileSaveAs();
    g_refuse = false;
    SetCurrentDirectoryA(cwd);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("saved.tbl already exists."), std::string::npos);
    EXPECT_EQ(ReadBytes(dir / "saved.tbl"), table);
}

}  // namespace
