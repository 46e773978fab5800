// The tab strip window.
#include "agents/manager/tab.h"

#include "platform/mfc/cwinapp.h"
#include "platform/tabpro/tabpro.h"

// TabPro_Register has to run before Create, because TABPRO_CLASS names a window class that must
// already exist.
IMPLEMENT_DYNAMIC(CTab, CWnd)

BOOL CTab::CreateStrip(CWnd* pParentWnd, UINT nID) {
    TabPro_Register(AfxGetInstanceHandle());
    return Create(TABPRO_CLASS, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), pParentWnd, nID);
}
