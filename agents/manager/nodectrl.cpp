// The window object over a PCTREE control: attaching, the notification callback and its
// dispatch to virtual operations.
#include "agents/manager/nodectrl.h"

IMPLEMENT_DYNAMIC(CNodeCtrl, CWnd)

CNodeCtrl::~CNodeCtrl() {
    // A control that outlives its object must not call back into it.
    if (m_hWnd && m_bCallbackRegistered) SetNotificationCallback(nullptr, 0);
}

BOOL CNodeCtrl::AttachControl(CWnd* pParentDlg, UINT nID) {
    if (!SubclassDlgItem(nID, pParentDlg)) return FALSE;
    InitTree();
    return TRUE;
}

BOOL CNodeCtrl::InitTree() {
    if (!m_hWnd) return FALSE;
    if (SetNotificationCallback(NotificationCallback, (LPARAM)this) < 0) return FALSE;
    m_bCallbackRegistered = TRUE;
    return TRUE;
}

LRESULT CALLBACK CNodeCtrl::NotificationCallback(HWND hTree, UINT nCode, LPARAM lData) {
    CNodeCtrl* pTree = reinterpret_cast<CNodeCtrl*>(lData);
    if (!pTree || pTree->m_hWnd != hTree) return 0;
    switch (nCode) {
        case PCN_CLICK:
            return pTree->OnNodeClick();
        case PCN_OPENREQUEST:
            return pTree->OnOpenRequest();
        case PCN_DRAGSTART:
            return pTree->OnDragStart();
        case PCN_SELCHANGE:
            return pTree->OnFourthNotification();
        default:
            return 0;
    }
}
