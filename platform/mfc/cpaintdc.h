// BeginPaint and EndPaint around the object's life, for WM_PAINT handlers.
#pragma once
#include "platform/mfc/cdc.h"

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
  public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

  protected:
    HWND m_hWnd;
};
