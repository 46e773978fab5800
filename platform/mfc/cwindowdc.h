// The whole window's device context, frame included, released with the object.
#pragma once
#include "platform/mfc/cdc.h"

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
  public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

  protected:
    HWND m_hWnd;
};
