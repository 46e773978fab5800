// The hourglass for the life of the object, with the mouse captured by a window when one is given.
#pragma once
#include "platform/mfc/cwnd.h"

class CWaitCapture {
  public:
    explicit CWaitCapture(CWnd* pWnd = nullptr);
    ~CWaitCapture();
    CWaitCapture(const CWaitCapture&) = delete;
    CWaitCapture& operator=(const CWaitCapture&) = delete;

  private:
    CWnd* m_pCapture;
    HCURSOR m_hOldCursor;
};
