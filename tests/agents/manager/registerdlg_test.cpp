// The register dialog and the directory dialog on their Windows 3.1 templates, answered step by
// step from a timer while they run: the checks of the chosen script, the agent name that
// defaults to the key, and the directory chosen, made or refused.
#include <windows.h>
#include <dlgs.h>

#include <functional>
#include <vector>

#include "agents/manager/gridres.h"
#include "agents/manager/registerdlg.h"
#include "gridhost.h"

namespace {

// Each step runs once the dialog with the title is up, one step per tick.
struct Script {
    Script(const char* t, std::vector<std::function<void(HWND)>> s)
        : title(t), steps(std::move(s)) {}
    // Only the pointer is kept, so the text must outlive the script; the tests pass literals.
    const char* title;
    std::vector<std::function<void(HWND)>> steps;
    // The index of the step to run and also the number of steps started, which the tests compare
    // after the dialog has closed.
    size_t next = 0;
};
// A timer procedure gets no pointer of the caller's, so the running script is handed over here. It
// is set only while RunScript has its dialog up.
Script* g_script = nullptr;

// The modal dialog's own message loop dispatches these ticks. A tick that finds no visible dialog
// of that title, or no step left, does nothing, so no step is lost while the window is still being
// made.
void CALLBACK RunStep(HWND, UINT, UINT_PTR, DWORD) {
    HWND dlg = FindWindowA("#32770", g_script->title);
    if (!dlg || !IsWindowVisible(dlg) || g_script->next >= g_script->steps.size()) return;
    // The index moves on before the step runs. A step that pumps messages, such as one that sends
    // IDOK and meets a message loop, can then be interrupted by a tick without being started
    // twice.
    g_script->steps[g_script->next++](dlg);
}

// The timer belongs to the thread, not to a window, so it can start before the dialog exists. It
// must be killed before g_script is cleared, since RunStep uses that pointer unchecked.
INT_PTR RunScript(CFileDialog& dlg, Script& script) {
    g_script = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, 120, RunStep);
    INT_PTR result = dlg.DoModal();
    KillTimer(nullptr, timer);
    g_script = nullptr;
    return result;
}

void Type(HWND dlg, int id, LPCSTR text) { SetDlgItemTextA(dlg, id, text); }
// Posted, so the step returns first and the dialog handles the button from its own loop, not
// inside the timer callback.
void Ok(HWND dlg) { PostMessageA(dlg, WM_COMMAND, IDOK, 0); }
void Cancel(HWND dlg) { PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0); }

class RegisterDialogTest : public ManagerGridTest {
  protected:
    // The old directory is saved before the change; from then on the relative names typed into the
    // dialogs mean files in the test's directory.
    void SetUp() override {
        ManagerGridTest::SetUp();
        GetCurrentDirectoryA(MAX_PATH, cwd);
        SetCurrentDirectoryA(dir.Path());
    }
    // Windows does not remove a directory that is a process's current one, so the old one is
    // restored before the base class cleans up.
    void TearDown() override {
        SetCurrentDirectoryA(cwd);
        ManagerGridTest::TearDown();
    }
    CString Cwd() {
        char now[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, now);
        return now;
    }
    char cwd[MAX_PATH];
};

TEST_F(RegisterDialogTest, RegisterRefusesRegisteredAndMissingScriptsAndNamesByTheKey) {
    Install("known.stp", "Known", "", dir.Path());
    // The file exists as well as its registration, so the refusal can only come from the
    // registration check.
    WriteBytes(dir / "known.stp", "(start)");
    WriteBytes(dir / "fresh.stp", "(start)");
    CreateDirectoryA(dir / "scripts", nullptr);
    CString before = Cwd();
    bool focusOnFiles = false;
    Script script{"Register an agent",
                  {
                      [](HWND d) { Type(d, edt1, "known.stp"), Ok(d); },
                      // The focus is read as the refusal returns: by the next tick another
                      // program's window may have taken the activation and given it back.
                      [&](HWND d) {
                          Type(d, edt1, "nosuch.stp");
                          // Sent, not posted: the call comes back when the refusal is over, and
                          // the next line can read the focus it left.
                          SendMessageA(d, WM_COMMAND, IDOK, 0);
                          focusOnFiles = GetFocus() == GetDlgItem(d, lst1);
                      },
                      [&](HWND d) {
                          Type(d, IDC_REG_DESCRIPTION, "Finds fresh things");
                          // Typed without an extension; the key expected below is "fresh.stp", so
                          // the dialog has to add it.
                          Type(d, edt1, "fresh"), Ok(d);
                      },
                  }};
    CRegisterAgentDlg dlg(nullptr);
    ASSERT_EQ(RunScript(dlg, script), IDOK);
    ASSERT_EQ(script.next, 3u) << "the first two names were refused";
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0],
              "known.stp is already registered.  Please select another agent or "
              "cancel the registration dialog.");
    EXPECT_EQ(Boxes()[1], "Unable to open file " + (dir / "nosuch.stp").str());
    EXPECT_TRUE(focusOnFiles);
    EXPECT_EQ(dlg.GetAgentKey(), "fresh.stp");
    EXPECT_EQ(dlg.GetAgentName(), "fresh.stp") << "an empty name becomes the key";
    EXPECT_EQ(dlg.GetPathName(), dir / "fresh.stp");
    EXPECT_EQ(dlg.GetDescription(), "Finds fresh things");
    // The results directory comes without a closing backslash, while the fixture's path has one.
    EXPECT_EQ(dlg.GetResultsDirectory() + "\\", dir.Path());
    // The common file dialogs can change the process's current directory, so the dialog has to put
    // it back.
    EXPECT_EQ(Cwd(), before);
}

TEST_F(RegisterDialogTest, RegisterDescriptionOver255CharactersIsRefused) {
    WriteBytes(dir / "fresh.stp", "(start)");
    // One character over the limit of 255.
    std::string longText(256, 'x');
    Script script{"Register an agent",
                  {
                      [&](HWND d) {
                          Type(d, IDC_REG_DESCRIPTION, longText.c_str());
                          Type(d, edt1, "fresh.stp"), Ok(d);
                      },
                      [](HWND d) { Cancel(d); },
                  }};
    CRegisterAgentDlg dlg(nullptr);
    // The refusal keeps the dialog open. The second step has to cancel it, or DoModal would not
    // return.
    EXPECT_EQ(RunScript(dlg, script), IDCANCEL);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Please enter no more than 255 characters.");
}

TEST_F(RegisterDialogTest, BrowseChoosesMakesOrRefusesADirectoryAndKeepsTheCurrentOne) {
    CreateDirectoryA(dir / "sub", nullptr);
    WriteBytes(dir / "plain", "x");
    CString before = Cwd();
    {
        // Three refused names, then an existing directory. Each refusal must leave the dialog up
        // for the next step, so reaching all four steps with three boxes shows that none of the
        // first three was accepted.
        Script script{"Browse for directory",
                      {
                          [](HWND d) { Type(d, IDC_NEW_DIRECTORY, "plain"), Ok(d); },
                          [](HWND d) { Type(d, IDC_NEW_DIRECTORY, "a.b.c"), Ok(d); },
                          [](HWND d) { Type(d, IDC_NEW_DIRECTORY, "bad+name"), Ok(d); },
                          [](HWND d) { Type(d, IDC_NEW_DIRECTORY, "sub"), Ok(d); },
                      }};
        CBrowseDirDlg browse(nullptr);
        ASSERT_EQ(RunScript(browse, script), IDOK);
        EXPECT_EQ(script.next, 4u);
        EXPECT_EQ(browse.GetPathName(), dir / "sub");
        ASSERT_EQ(Boxes().size(), 3u);
        EXPECT_EQ(Boxes()[0],
                  "The proposed directory name is the name of an existing file.  "
                  "Please choose another name.");
        EXPECT_EQ(Boxes()[1],
                  "While a path can contain a period, multiple periods are not "
                  "allowed.");
        // Searching backwards from position 0 can match only there, so this compares the beginning
        // of the message and leaves its rest open.
        EXPECT_EQ(Boxes()[2].rfind("Paths may not contain", 0), 0u);
        EXPECT_EQ(Cwd(), before);
    }
    {
        Script script{"Browse for directory",
                      {[](HWND d) { Type(d, IDC_NEW_DIRECTORY, "newdir"), Ok(d); }}};
        CBrowseDirDlg browse(nullptr);
        ASSERT_EQ(RunScript(browse, script), IDOK);
        EXPECT_EQ(browse.GetPathName(), dir / "newdir");
        EXPECT_TRUE(GetFileAttributesA(dir / "newdir") & FILE_ATTRIBUTE_DIRECTORY);
    }
    {
        // Nothing is typed, so OK has to take the folder the dialog opened on.
        Script script{"Browse for directory", {[](HWND d) { Ok(d); }}};
        CBrowseDirDlg browse(nullptr);
        ASSERT_EQ(RunScript(browse, script), IDOK);
        EXPECT_EQ(browse.GetPathName() + "\\", dir.Path()) << "the folder shown";
    }
    EXPECT_EQ(Cwd(), before);
}

}  // namespace
