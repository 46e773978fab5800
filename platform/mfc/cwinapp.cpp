#include "platform/mfc/cwinapp.h"

#include "platform/mfc/cdc.h"
#include "platform/mfc/cmenu.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/cwnd.h"
#include "platform/mfc/handlemap.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

namespace {
CWinApp* g_pApp = nullptr;
HINSTANCE g_hResource = nullptr;
}  // namespace

void AfxDeleteTempMaps() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
}

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetInstanceHandle() {
    return g_pApp && g_pApp->m_hInstance ? g_pApp->m_hInstance : GetModuleHandleA(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return g_hResource ? g_hResource : AfxGetInstanceHandle(); }

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource = hInstResource; }

CWinApp::CWinApp(LPCSTR lpszAppName) {
    g_pApp = this;
    if (lpszAppName) {
        m_pAppNameStore = new CString(lpszAppName);
        m_pszAppName = *m_pAppNameStore;
    }
}

CWinApp::~CWinApp() {
    if (g_pApp == this) g_pApp = nullptr;
    delete m_pAppNameStore;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        if (m_pMainWnd && m_pMainWnd->m_hWnd && ::IsWindowVisible(m_pMainWnd->m_hWnd)) {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    if (lCount == 1) AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
    // Mouse moves and the caret's blinking do not restart the idle work.
    return pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_NCMOUSEMOVE &&
           pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* the caret timer */;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    HWND hMain = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* p = CWnd::FromHandlePermanent(h)) {
            if (p->PreTranslateMessage(pMsg)) return TRUE;
        }
        if (h == hMain) return FALSE;
    }
    if (hMain && pMsg->hwnd != hMain) return m_pMainWnd->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinApp::PumpMessage() {
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinApp::Run() {
    // A program that made no main window has nothing to wait for.
    if (!m_pMainWnd) ::PostQuitMessage(0);
    LONG lIdleCount = 0;
    BOOL bIdle = TRUE;
    for (;;) {
        MSG peek;
        while (bIdle && !::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    HWND owner = ::GetActiveWindow();
    if (!owner && m_pMainWnd) owner = m_pMainWnd->m_hWnd;
    return ::MessageBoxA(owner, lpszPrompt, m_pszAppName, nType);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = hInstance;
    app->m_hPrevInstance = nullptr;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    static char exeName[MAX_PATH];
    if (!app->m_pszExeName) {
        char path[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, path, MAX_PATH);
        const char* base = path;
        for (const char* p = path; *p; ++p)
            if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
        lstrcpynA(exeName, base, MAX_PATH);
        if (char* dot = strrchr(exeName, '.')) *dot = 0;
        app->m_pszExeName = exeName;
    }
    if (!app->m_pszAppName) app->m_pszAppName = app->m_pszExeName;
    if (!app->InitApplication() || !app->InitInstance()) {
        // A program that refuses to start ends with a failure code.
        int code = app->ExitInstance();
        return code ? code : -1;
    }
    return app->Run();
}
