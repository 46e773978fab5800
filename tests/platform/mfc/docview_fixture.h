// The documents, views, frames and application object of the framework tests: each test makes
// its own application (it stands in for the test program's), adds a template and runs the
// program's commands on it; message boxes, file prompts and help are recorded, not shown.
#pragma once
#include <string>
#include <vector>

#include "platform/mfc/mfc.h"
#include "testres.h"

extern std::vector<std::string> g_log;

class DocApp : public CWinApp {
  public:
    DocApp();
    ~DocApp() override;
    int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) override;
    BOOL DoPromptFileName(CString& fileName, UINT, DWORD, BOOL bOpen, CDocTemplate*) override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd) override;
    BOOL OnIdle(LONG lCount) override;
    void OnAppCommand() { g_log.push_back("app"); }

    // The template of TestDoc, TestFrame and TestView (or the given classes).
    CSingleDocTemplate* AddTestTemplate(const CRuntimeClass* pDoc = nullptr,
                                        const CRuntimeClass* pFrame = nullptr,
                                        const CRuntimeClass* pView = nullptr);
    // The main frame destroyed, and the quit message it posts taken out of the queue.
    void CloseMainFrame();

    std::vector<std::string> boxes;
    std::vector<UINT> boxTypes;
    int answer = IDOK;   // what message boxes answer
    CString promptPath;  // what the file dialogs answer; empty: Cancel
    std::vector<std::string> prompts;
    std::vector<DWORD_PTR> helpContexts;
    std::vector<BOOL> idleInModal;  // per OnIdle call: whether a modal loop ran it
    HWND closeOnModalIdle = nullptr;
    CString iniPath;
    DECLARE_MESSAGE_MAP()
};

class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)
  public:
    TestDoc();
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) override;

    void OnAll() { g_log.push_back("doc all"); }
    void OnDocCommand() { g_log.push_back("doc"); }
    void OnUpdateOff(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

    CString text;
    DWORD number = 0;
    int failWriteAfter = -1;  // the file fails when more bytes than this are written
    DECLARE_MESSAGE_MAP()
};

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)
  public:
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    void OnAll() { g_log.push_back("view all"); }
    void OnUpdateCheck(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    // Looks at the command and lets the rest of the chain have it too.
    BOOL OnPassOn(UINT) {
        g_log.push_back("view passes");
        return FALSE;
    }
    LRESULT OnHelpHitTest(WPARAM, LPARAM) { return 0x12345; }
    int initialUpdates = 0;
    DECLARE_MESSAGE_MAP()
};

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
  public:
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnAll() { g_log.push_back("frame all"); }
    void OnDocCommand() { g_log.push_back("frame doc"); }
    void OnFrameCommand() { g_log.push_back("frame"); }
    void OnOff() { g_log.push_back("frame off"); }
    void OnUpdatePane(CCmdUI* pCmdUI) { pCmdUI->SetText("pane at idle"); }
    void OnBarEditChange() { g_log.push_back("frame bar edit"); }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        if (nCtlColor == CTLCOLOR_EDIT) g_log.push_back("frame edit colour");
        return CFrameWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }

    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    DECLARE_MESSAGE_MAP()
};

// A template whose map has a handler too (the last stop before the frame's own map).
class TestTemplate : public CSingleDocTemplate {
  public:
    using CSingleDocTemplate::CSingleDocTemplate;
    void OnTemplateCommand() { g_log.push_back("template"); }
    DECLARE_MESSAGE_MAP()
};

// A bitmap strip of n 16 x 15 images for toolbars.
HBITMAP MakeToolbarStrip(int n);
// A file of the scratch directory (made once per run).
std::string ScratchPath(const std::string& name);
// Every waiting message dispatched (a quit message is dropped).
void PumpMessages();
