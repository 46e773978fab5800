// The editor's windows under test: an application object that records message boxes and help
// and answers them, the editor's template with a view whose file dialogs and highlight timer
// the tests answer, a hidden top-level window that records the agent broadcasts, and the
// Editor record of the registry.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "agents/editor/mainframe.h"
#include "agents/editor/quilldoc.h"
#include "agents/editor/quillview.h"
#include "platform/mfc/mfc.h"

class TestQuillView : public CQuillView {
    DECLARE_DYNCREATE(TestQuillView)
  public:
    BOOL PromptScriptName(BOOL bOpen, CString& rPath) override;
    BOOL SetHighlightTimer(UINT nPeriod) override;

    static std::deque<CString> s_prompts;  // what the file dialogs answer; empty: Cancel
    static std::vector<std::string> s_asked;
    static BOOL s_noTimer;
    static UINT s_period;
};

class EditorApp : public CWinApp {
  public:
    EditorApp();
    ~EditorApp() override;
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;
    BOOL OnIdle(LONG lCount) override;

    // The editor on a new script, or on the file (its document's open); FALSE when it could not.
    BOOL StartNew();
    BOOL StartOn(LPCSTR lpszPath);
    void CloseMainFrame();
    // Idle work until none is left (the colouring included).
    void Idle();

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }
    CQuillView* View() const;
    CQuillDoc* Doc() const;
    // A command as the menu would send it.
    void Command(UINT nID);

    std::vector<std::string> boxes;
    std::vector<UINT> boxTypes;
    std::deque<int> answers;  // then IDNO for questions, IDOK for the rest
    struct Help {
        DWORD_PTR data;
        UINT command;
    };
    std::vector<Help> help;
    CSingleDocTemplate* pTemplate = nullptr;
    CString iniPath;
};

// A test of the editor's frame on a new script, started without an Editor record; the test
// closes the frame.
class NewScriptTest : public ::testing::Test {
  protected:
    void SetUp() override;
    EditorApp app;
    CQuillView* view = nullptr;
    CMainFrame* frame = nullptr;
};

// The agent messages as a hidden top-level window receives them.
class BroadcastRecorder {
  public:
    BroadcastRecorder();
    ~BroadcastRecorder();
    struct Message {
        std::string name;  // "START", "END", "REGISTRY"
        WPARAM wParam;
        LPARAM lParam;
        std::string atomText;  // for START, read when it arrived
    };
    // Those sent by the editor of this window (START and END), or all REGISTRY ones.
    std::vector<Message> From(HWND hEditor) const;
    std::vector<Message> Registry() const;
    void Clear() { s_messages.clear(); }
    static std::vector<Message> s_messages;

  private:
    HWND m_hWnd;
};

// "START atom-text open" and "END" lines of the messages, for comparing with a list.
std::vector<std::string> Describe(const std::vector<BroadcastRecorder::Message>& messages);

// A scratch directory of this process (its id in the name), made once.
std::string ScratchDir();
std::string ScratchFile(const std::string& name, const std::string& contents);
std::string ReadFileBytes(const std::string& path);

// The Editor record: removed, or made complete (name, path, component) with the properties.
void RemoveEditorRecord();
void WriteEditorRecord(const std::vector<std::pair<std::string, std::string>>& properties);
// The record's properties as the registry holds them (lower-case names).
std::vector<std::pair<std::string, std::string>> ReadEditorProperties();

// Every waiting message dispatched (a quit message is dropped).
void PumpMessages();
// The long, full path of a file, as the lock names it.
std::string LockNameOf(const std::string& path);
// The text of an atom.
std::string AtomText(ATOM atom);
// A string of the program's string table.
std::string StringOf(UINT id);
