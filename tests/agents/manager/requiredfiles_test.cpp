// The files the manager needs before it starts: what counts as present, and the list of the
// missing ones.
#include <gtest/gtest.h>

#include "agents/manager/missingdlg.h"
#include "agents/manager/resource.h"
#include "manager_fixture.h"
#include "testfiles.h"

namespace {

TEST(RequiredFileTest, RequiredFileKindsAndWhatCountsAsPresent) {
    ManagerTestApp app;
    CString veldur = TestProgramDirectory() + "veldur\\both\\VELDUR.DLL";
    DeleteFileA(TestProgramDirectory() + "veldur\\both\\veldur.log");
    struct Case {
        CString file;
        BOOL present;
    } cases[] = {
        {"SSPP20.VBX", TRUE},  // the controls the program carries
        {"mt_led.vbx", TRUE},
        {"C:\\WINDOWS\\SYSTEM\\TABDLL11.DLL", TRUE},
        {"OTHER.VBX", FALSE},
        {TestProgramDirectory() + "fakeagent.exe", TRUE},
        {"no_such_program.exe", FALSE},
        {veldur, TRUE},
        {"kernel32.dll", TRUE},
        {"no_such_library.dll", FALSE},
        {TestProgramDirectory() + "manager_tests.exe.txt", FALSE},
        {"README.TXT", FALSE},
        {"DL", FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(app.CheckRequiredFile(c.file), c.present) << c.file;
    // The library was looked at, never run: its start-up code would have left a log.
    EXPECT_FALSE(FileExists(TestProgramDirectory() + "veldur\\both\\veldur.log"));
    EXPECT_EQ(GetModuleHandleA(veldur), nullptr);
}

// The modal dialog, read and closed from a timer while it runs.
std::vector<std::string> g_listed;
void CALLBACK ReadAndClose(HWND, UINT, UINT_PTR id, DWORD) {
    HWND dlg = FindWindowA(nullptr, "Wispen Manager - Missing Components");
    if (!dlg) return;
    KillTimer(nullptr, id);
    HWND list = GetDlgItem(dlg, IDC_MISSING_LIST);
    int n = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        char text[256] = "";
        SendMessageA(list, LB_GETTEXT, i, (LPARAM)text);
        g_listed.push_back(text);
    }
    PostMessageA(dlg, WM_COMMAND, IDOK, 0);
}

TEST(RequiredFileTest, RequiredFilesListsTheMissingOnesSortedInTheirDialog) {
    ManagerTestApp app;
    CStringList files;
    for (const char* f : {"zeta.dll", "SSPP20.VBX", "alpha.vbx", "kernel32.dll", "Mid.exe"})
        files.AddTail(f);
    g_listed.clear();
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadAndClose);
    EXPECT_FALSE(app.CheckRequiredFiles(files));
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_listed, (std::vector<std::string>{"alpha.vbx", "Mid.exe", "zeta.dll"}));

    CStringList present;
    present.AddTail("SSPP20.VBX");
    present.AddTail("kernel32.dll");
    EXPECT_TRUE(app.CheckRequiredFiles(present));
    EXPECT_TRUE(app.CheckRegDat()) << "Win32 needs no file sharing check";
}

}  // namespace
