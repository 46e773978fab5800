// The application object: one per program, made as a static object; the library's WinMain
// (linked through the platform_mfc_app target) runs it.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "platform/mfc/ccmdtarget.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/listbase.h"

class CCmdUI;
class CDC;
class CDocTemplate;
class CDocument;
class CPrintDialog;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
  public:
    // The program's application object; one made while another exists stands in for it until
    // it is destroyed (tests do so).
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;  // deletes the document templates

    // Registers the library's window classes (the frame class "AfxFrameOrView").
    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    // The message loop, with idle work while the queue is empty; the program's exit code.
    virtual int Run();
    // Idle work: at count 0 the main window and its descendants update their controls
    // (WM_IDLEUPDATECMDUI); at 1 the temporary objects are deleted, except in a modal loop's
    // idle time (RunModalIdle). TRUE asks for more calls.
    virtual BOOL OnIdle(LONG lCount);
    virtual int ExitInstance();
    // Offers the message to each window with a permanent object on the way from its window up
    // through the parents, then to the main window.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // Every AfxMessageBox comes here (a test seam as well as the place for a common caption).
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    // Idle work while a dialog box or menu runs its own loop (its owner frame gets
    // WM_ENTERIDLE): OnIdle as long as it asks for more and no message waits, without deleting
    // the temporary objects the code below the loop may hold.
    void RunModalIdle();
    BOOL IsInModalIdle() const { return m_bInModalIdle; }

    // Documents.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;
    // Opens the file (its full path) with the template that fits it best; NULL on failure.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    // The Open or Save As dialog with the templates' filters; FALSE when cancelled. A seam for
    // tests as well.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags,
                                  BOOL bOpenFileDialog, CDocTemplate* pTemplate);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The document the command line names: the whole line without surrounding blanks and
    // without quotes around it; empty for none.
    CString GetCommandLineDocument() const;
    // The command line's document opened, or a new one when it names none; TRUE when the
    // program then has a main window.
    BOOL OpenCommandLineDocument();
    // TRUE when the command line holds /Embedding (or /Automation), which is then taken out.
    BOOL RunEmbedded();
    BOOL RunAutomated();

    // Settings in the program's ini file (m_pszProfileName, in the Windows directory unless it
    // has a path).
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    // The recent-file list of nMaxMRU entries (section "Recent File List"), read now and
    // written by ExitInstance.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList; }

    // The templates' file types under HKEY_CLASSES_ROOT: the type's name and its open command
    // (this program with the file's path), and the extension's type.
    void RegisterShellFileTypes();
    // Files opened from the shell start this program with their path; there is no DDE.
    void EnableShellOpen();
    // Dialogs (CDialog and the common dialogs of the library) are painted in these colours.
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192),
                          COLORREF clrCtlText = RGB(0, 0, 0));
    HBRUSH GetDialogBkBrush() const { return m_hDlgBkBrush; }
    COLORREF GetDialogTextColor() const { return m_crDlgText; }
    COLORREF GetDialogBkColor() const { return m_crDlgBk; }

    // Help: WinHelp on m_pszHelpFilePath for the main window. No help file is built here, so
    // programs and tests may put their own behaviour here.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    // The printer: the one chosen last in a print dialog, or the default one.
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);
    // The print dialog on the application's printer, which takes the user's choice.
    INT_PTR DoPrintDialog(CPrintDialog* pPD);
    // Makes these the application's printer (it frees them at exit).
    void SelectPrinter(HGLOBAL hDevNames, HGLOBAL hDevMode, BOOL bFreeOld = TRUE);
    BOOL CreatePrinterDC(CDC& dc);
    void UpdatePrinterSelection(BOOL bForceDefaultPrinter);

    // Command handlers the programs map (ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew) ...); the
    // recent files and Exit are in the application's own map.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();
    BOOL OnOpenRecentFile(UINT nID);
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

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
    LPCSTR m_pszHelpFilePath = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    UINT m_nNumPreviewPages = 1;

  protected:
    std::vector<CDocTemplate*> m_templates;
    CRecentFileList* m_pRecentFileList = nullptr;
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    DECLARE_MESSAGE_MAP()

  private:
    CString* m_pAppNameStore = nullptr;
    CWinApp* m_pPrevApp = nullptr;
    CString m_strHelpFilePath;
    CString m_strProfileName;
    HBRUSH m_hDlgBkBrush = nullptr;
    COLORREF m_crDlgText = RGB(0, 0, 0);
    COLORREF m_crDlgBk = RGB(192, 192, 192);
    BOOL m_bInModalIdle = FALSE;
    BOOL m_bShellOpen = FALSE;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The program's start, called by the library's WinMain.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
