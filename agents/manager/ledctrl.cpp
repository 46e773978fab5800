// The LED wrappers set the display format when they take their control over.
#include "agents/manager/ledctrl.h"

IMPLEMENT_DYNAMIC(CLedCtrl, CVBItemCtrl)
IMPLEMENT_DYNAMIC(CLedTimeCtrl, CVBItemCtrl)

BOOL CLedCtrl::Attach(CWnd* pDialog, UINT nID, BOOL bFlag) {
    if (!CVBItemCtrl::Attach(pDialog, nID, bFlag)) return FALSE;
    CVBControl::SetNumProperty("Format", 0L);
    CVBControl::SetNumProperty("DigitsLeft", 1L);
    return TRUE;
}

BOOL CLedTimeCtrl::Attach(CWnd* pDialog, UINT nID, BOOL bFlag) {
    if (!CVBItemCtrl::Attach(pDialog, nID, bFlag)) return FALSE;
    CVBControl::SetNumProperty("Format", 2L);
    return TRUE;
}
