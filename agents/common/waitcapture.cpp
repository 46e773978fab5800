// The wait cursor, with the mouse captured by a window, for the life of the object.
#include "agents/common/waitcapture.h"

CWaitCapture::CWaitCapture(CWnd* pWnd)
    : m_pCapture(pWnd && pWnd->m_hWnd ? pWnd : nullptr),
      m_hOldCursor(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {
    if (m_pCapture) m_pCapture->SetCapture();
}

CWaitCapture::~CWaitCapture() {
    ::SetCursor(m_hOldCursor);
    if (m_pCapture && ::GetCapture() == m_pCapture->m_hWnd) ::ReleaseCapture();
}
