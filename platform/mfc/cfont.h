// A font.
#pragma once
#include "platform/mfc/cgdiobject.h"

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
  public:
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) {
        return Attach(::CreateFontIndirect(lpLogFont));
    }
    // A font of the face and height in tenths of a point, for the screen.
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName);
    operator HFONT() const { return (HFONT)m_hObject; }
    static CFont* FromHandle(HFONT hFont) {
        return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
    }
};
