// Tab page data: showing and hiding the page dialog, and the tab's pictures.
#include "agents/manager/vtabdlgs.h"

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/manager/tabdlgs.h"
#include "platform/mfc/cwinapp.h"

IMPLEMENT_DYNAMIC(CVTabDlgs, CObject)

namespace {
// "virtual" as last read, shared by every page.
int g_nVirtual = 0;

HBITMAP Picture(CBitmap& bitmap, UINT nID) {
    if (!bitmap.GetSafeHandle()) {
        // The picture's greys become the button face of this system, as the strip draws it.
        HANDLE h = ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0, 0,
                                LR_LOADMAP3DCOLORS);
        if (h) bitmap.Attach(h);
    }
    return (HBITMAP)bitmap.GetSafeHandle();
}
}  // namespace

CVTabDlgs::CVTabDlgs(CWnd* pTabStrip, CTabDlgs* pDialog)
    : m_pDialog(pDialog), m_pTabStrip(pTabStrip), m_timeCreated(CTime::GetCurrentTime()) {}

CVTabDlgs::~CVTabDlgs() = default;

int CVTabDlgs::GetVirtualMode() { return g_nVirtual; }

BOOL CVTabDlgs::Show() {
    if (!m_pDialog) return FALSE;
    m_pDialog->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CVTabDlgs::Hide() {
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    if (mgr.Load()) mgr.GetIntProperty("virtual", g_nVirtual);
    if (g_nVirtual != 0) return FALSE;
    if (m_pDialog) m_pDialog->ShowWindow(SW_HIDE);
    return TRUE;
}

void CVTabDlgs::Tick() {
    if (m_pDialog && m_pDialog->m_hWnd) m_pDialog->OnTick();
}

HBITMAP CVTabDlgs::GetActivePicture() { return Picture(m_bmActive, m_nActivePicture); }

HBITMAP CVTabDlgs::GetInactivePicture() { return Picture(m_bmInactive, m_nInactivePicture); }

BOOL CVTabDlgs::MakePageDialog(CTabDlgs* pDialog) {
    if (!pDialog->CreatePage()) {
        delete pDialog;
        return FALSE;
    }
    m_pDialog = pDialog;
    return TRUE;
}

BOOL CVTabDlgs::DestroyPageDialog() {
    if (!m_pDialog) return TRUE;
    BOOL ok = m_pDialog->m_hWnd ? ::DestroyWindow(m_pDialog->m_hWnd) : TRUE;
    if (ok) m_pDialog = nullptr;
    return ok;
}
