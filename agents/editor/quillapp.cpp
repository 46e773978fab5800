// The editor's application object and start-up.
#include "agents/editor/quillapp.h"

#include "agents/editor/aboutdlg.h"
#include "agents/editor/mainframe.h"
#include "agents/editor/pagesetupdlg.h"
#include "agents/editor/quilldoc.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/resource.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/coleinit.h"
#include "platform/mfc/csingledoctemplate.h"
#include "platform/mfc/msgbox.h"

// {A54FD6DB-F140-4A11-A6D4-5F0C240CA4A6}
const CLSID kQuillDocumentClsid = {
    0xa54fd6db, 0xf140, 0x4a11, {0xa6, 0xd4, 0x5f, 0x0c, 0x24, 0x0c, 0xa4, 0xa6}};

// New and Open are also in the view's message map, and MFC offers a command to the active view
// before the application. These two entries therefore run only when no view has taken the command.
BEGIN_MESSAGE_MAP(CQuillApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
ON_COMMAND(ID_FILE_PAGE_SETUP, OnFilePageSetup)
END_MESSAGE_MAP()

CQuillApp theApp;

CQuillApp::CQuillApp() = default;

BOOL CQuillApp::InitInstance() {
    // Message boxes carry the program's title.
    static CString title;
    // m_pszAppName keeps just a pointer, so the string is static to outlive this call.
    if (title.LoadString(AFX_IDS_APP_TITLE)) m_pszAppName = title;
    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    QuillTooltipActivatedMessage();
    SetDialogBkColor();
    // Four recent files, as many as the commands ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE4 that the
    // view handles.
    LoadStdProfileSettings(4);
    Ctl3dRegister(m_hInstance);
    Ctl3dAutoSubclass(m_hInstance);

    auto* pTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuillDoc),
                                             RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuillView));
    AddDocTemplate(pTemplate);
    // The server needs the template to make documents for automation clients. TRUE gives each
    // client-created document its own editor process, since a single-document program can hold
    // just one.
    m_server.ConnectTemplate(kQuillDocumentClsid, pTemplate, TRUE);

    // Started by an OLE client: the class factories are registered and start-up ends here, with no
    // script opened and no main window shown.
    if (RunEmbedded() || RunAutomated()) {
        COleTemplateServer::RegisterAll();
        return TRUE;
    }

    CString path = GetCommandLineDocument();
    if (path.IsEmpty())
        OnFileNew();
    else
        OpenDocumentFile(path);
    // A refused or failed script left no main window: the editor ends.
    if (!m_pMainWnd) return FALSE;

    m_pMainWnd->UpdateWindow();
    if (auto* pFrame = dynamic_cast<CMainFrame*>(m_pMainWnd))
        pFrame->SetHelpPath(m_pszHelpFilePath);

    m_server.UpdateRegistry();
    RegisterShellFileTypes();
    // Shell opening and file dropping need a main window, so they come after the check on
    // m_pMainWnd.
    EnableShellOpen();
    m_pMainWnd->DragAcceptFiles();
    return TRUE;
}

BOOL CQuillApp::OnIdle(LONG lCount) {
    if (CWinApp::OnIdle(lCount)) return TRUE;
    // Colouring waits until the library has no more idle work. The loop then sleeps until the
    // next message, instead of asking again and again.
    return QuillIdleColouring(m_pMainWnd);
}

// Undoes the Ctl3dRegister of InitInstance.
int CQuillApp::ExitInstance() {
    Ctl3dUnregister(m_hInstance);
    return CWinApp::ExitInstance();
}

void CQuillApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

void CQuillApp::OnFilePageSetup() { QuillPageSetupDlg().DoModal(); }
