// A static text or picture control.
#pragma once
#include "platform/mfc/cwnd.h"

// Wraps the system's STATIC control. The icon methods send messages to m_hWnd, so Create must come
// first; SetIcon returns the previous icon's handle.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
  public:
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID = 0xFFFF) {
        return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
    }
    HICON SetIcon(HICON hIcon) {
        return (HICON)::SendMessage(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0);
    }
    HICON GetIcon() const { return (HICON)::SendMessage(m_hWnd, STM_GETICON, 0, 0); }
};
