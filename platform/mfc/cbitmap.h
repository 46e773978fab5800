// A bitmap.
#pragma once
#include "platform/mfc/cgdiobject.h"

// Gives the base's m_hObject a bitmap's type: the loading and creating calls attach a new handle,
// and the cast operator reads it back.
class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
  public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
    static CBitmap* FromHandle(HBITMAP hBitmap) {
        return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
    }
};
