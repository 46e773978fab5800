// The Log page's two LED displays: elapsed days as a number, and hours:minutes.
#pragma once
#include "agents/manager/vbitemctrl.h"

// The LED display's properties.
enum { LED_PROP_HOURS = 15, LED_PROP_MINUTES = 16, LED_PROP_VALUE = 17 };

class CLedCtrl : public CVBItemCtrl {
    DECLARE_DYNAMIC(CLedCtrl)
  public:
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bFlag) override;
};

class CLedTimeCtrl : public CVBItemCtrl {
    DECLARE_DYNAMIC(CLedTimeCtrl)
  public:
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bFlag) override;
};
