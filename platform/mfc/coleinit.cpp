// OLE start-up and end, the user-control flag and the application lock.
#include "platform/mfc/coleinit.h"

#include <ole2.h>

#include "platform/mfc/coletemplateserver.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/cwnd.h"

namespace {
// Holds three process-wide values: whether OLE was started here, whether the user controls the
// program, and the lock count. Starting twice is harmless, and ending does nothing unless a start
// succeeded.
BOOL g_bOleInit = FALSE;
BOOL g_bUserCtrl = TRUE;
LONG g_nLocks = 0;
}  // namespace

BOOL AfxOleInit() {
    if (g_bOleInit) return TRUE;
    if (FAILED(::OleInitialize(nullptr))) return FALSE;
    g_bOleInit = TRUE;
    return TRUE;
}

void AfxOleTerm() {
    if (!g_bOleInit) return;
    // Factories are revoked while OLE is still running, because COM must be up to take them back.
    COleTemplateServer::RevokeAll();
    ::OleUninitialize();
    g_bOleInit = FALSE;
}

BOOL AfxOleIsInitialized() { return g_bOleInit; }

void AfxOleSetUserCtrl(BOOL bUserCtrl) { g_bUserCtrl = bUserCtrl; }

BOOL AfxOleGetUserCtrl() { return g_bUserCtrl; }

void AfxOleLockApp() { InterlockedIncrement(&g_nLocks); }

void AfxOleUnlockApp() {
    // With two locks held, the first unlock leaves 1 and returns; the second reaches 0 and closes
    // the window unless the user has control.
    if (InterlockedDecrement(&g_nLocks) != 0 || g_bUserCtrl) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->PostMessage(WM_CLOSE);
}

LONG AfxOleGetLockCount() { return g_nLocks; }
