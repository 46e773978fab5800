// The application object: one per program, made as a static object; the library's WinMain
// (linked through the platform_mfc_app target) runs it.
#pragma once
#include "platform/mfc/ccmdtarget.h"
#include "platform/mfc/cstring.h"

class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
  public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    // The message loop, with idle work while the queue is empty; the program's exit code.
    virtual int Run();
    // Idle work: at count 0 the main window and its descendants update their controls
    // (WM_IDLEUPDATECMDUI); at 1 the temporary objects are deleted. TRUE asks for more calls.
    virtual BOOL OnIdle(LONG lCount);
    virtual int ExitInstance();
    // Offers the message to each window with a permanent object on the way from its window up
    // through the parents, then to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Every AfxMessageBox comes here (a test seam as well as the place for a common caption).
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const {
        return ::LoadCursor(nullptr, lpszCursorName);
    }
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    HINSTANCE m_hPrevInstance = nullptr;  // always NULL on Win32; see the programs' own checks
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    MSG m_msgCur = {};

  private:
    CString* m_pAppNameStore = nullptr;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The program's start, called by the library's WinMain.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
