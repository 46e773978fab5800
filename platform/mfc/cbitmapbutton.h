// An owner-drawn button showing bitmaps: up, down (pressed), focused and disabled. AutoLoad
// takes them from the resources named after the button's caption with "U", "D", "F" and "X"
// ("BITSPLASH" loads "BITSPLASHU", "BITSPLASHD" ...); only the up picture is required, the
// button then takes its size.
#pragma once
#include "platform/mfc/cbitmap.h"
#include "platform/mfc/cbutton.h"

class CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
  public:
    BOOL LoadBitmaps(LPCSTR lpszBitmapResource, LPCSTR lpszBitmapResourceSel = nullptr,
                     LPCSTR lpszBitmapResourceFocus = nullptr,
                     LPCSTR lpszBitmapResourceDisabled = nullptr);
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0,
                     UINT nIDBitmapResourceFocus = 0, UINT nIDBitmapResourceDisabled = 0);
    // Subclasses the dialog's button, loads the pictures by its caption and sizes it to them.
    BOOL AutoLoad(UINT nID, CWnd* pParent);
    void SizeToContent();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CBitmap m_bitmap;          // up
    CBitmap m_bitmapSel;       // down
    CBitmap m_bitmapFocus;     // focused
    CBitmap m_bitmapDisabled;  // disabled
};
