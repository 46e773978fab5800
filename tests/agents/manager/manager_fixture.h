// The manager's windows and application in tests: an application that records the programs it
// would start and the message boxes it shows, the agent registry tree installed below the tests'
// own root (string 105 of the tests' resources) by the tests' installer, and message pumping.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "agents/manager/zelmgrapp.h"

class ManagerTestApp : public CZelMgrApp {
  public:
    BOOL RunProgram(LPCSTR lpszCommandLine, int nCmdShow) override;
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt) override;

    std::vector<std::string> runs;
    std::vector<std::string> boxes;
    int answer = IDOK;
    bool realRuns = false;  // RunProgram starts the programs
};

// The agent root that the manager's classes use in the tests.
CString ManagerRoot();
// The test program's directory, with a closing backslash (the manager's "program directory").
CString TestProgramDirectory();
// Runs zelinstall.exe (beside the test program) for the tests' root with the programs directory
// and the options; TRUE when it succeeded.
bool InstallTree(const CString& programs, const std::vector<std::string>& options = {});
void RemoveTree();
// A property or value of the tree (a path below the root), as the registry holds it.
CString TreeValue(const CString& path);
// The words of a command line as the programs started with it read them.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);
// Dispatches messages until the condition holds or the time is up; the condition's last answer.
bool PumpUntil(const std::function<bool()>& condition, DWORD dwTimeoutMs);
void PumpFor(DWORD dwMs);
