// The client area's device context of a window, released with the object.
#pragma once
#include "platform/mfc/cdc.h"

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
  public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

  protected:
    HWND m_hWnd;
};
