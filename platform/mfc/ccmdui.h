// The state of one command's user interface (a menu item or a control), handed to the
// command's update handler.
#pragma once
#include "platform/mfc/cstring.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
  public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Lets the next target in the chain handle the update too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target to update this item; without a handler the item is disabled when
    // bDisableIfNoHndler and no command handler exists either.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;         // the item's position in m_pMenu
    CMenu* m_pMenu = nullptr;  // the menu, or NULL for a control
    CWnd* m_pOther = nullptr;  // the control, or NULL for a menu item
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
