// A window of the tab strip class "fpTabPro11".
#pragma once
#include "platform/mfc/cwnd.h"

class CTab : public CWnd {
    DECLARE_DYNAMIC(CTab)
  public:
    // A visible child strip at 0,0,100,100 with the id; the class is registered first.
    BOOL CreateStrip(CWnd* pParentWnd, UINT nID);
};
