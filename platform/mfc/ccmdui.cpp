// Command UI updates of menu items and controls, and the update walk of a command.
#include "platform/mfc/ccmdui.h"

#include "platform/mfc/ccmdtarget.h"
#include "platform/mfc/cmenu.h"
#include "platform/mfc/cwnd.h"

// Applies a command's state to either a menu item, found by position in m_pMenu, or a control in
// m_pOther; the menu wins when both are set. DoUpdate sends the update to a target, whose handler
// can call back into Enable, SetCheck, SetRadio or SetText on this object. Enable also records in
// m_bEnableChanged that it ran, which keeps DoUpdate from overriding the handler's choice.
void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex,
                                MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // A control that loses its enabled state must not keep the focus.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            HWND parent = ::GetParent(m_pOther->m_hWnd);
            if (parent) ::SendMessage(parent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (::SendMessage(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu) {
        // A menu item takes the radio bullet in place of the check mark.
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        if (::GetMenuItemInfoA(m_pMenu->GetSafeHmenu(), m_nIndex, TRUE, &info)) {
            info.fType |= MFT_RADIOCHECK;
            info.fState = (info.fState & ~MFS_CHECKED) | (bOn ? MFS_CHECKED : 0);
            ::SetMenuItemInfoA(m_pMenu->GetSafeHmenu(), m_nIndex, TRUE, &info);
        }
    } else {
        SetCheck(bOn ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCSTR lpszText) {
    if (m_pMenu) {
        // ModifyMenu replaces the item's flags, so its grey, disabled and check bits are read
        // first and passed back with the new text.
        UINT state =
            m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        CmdHandlerInfo info = {};
        // The non-null info makes this a lookup: the command isn't run, and the item is enabled
        // exactly when a handler for it is found.
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
