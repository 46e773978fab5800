// Fonts, and fonts made from a point size.
#include "platform/mfc/cfont.h"

// Makes a screen font from a face name and a size in tenths of a point.
IMPLEMENT_DYNAMIC(CFont, CGdiObject)

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName) {
    LOGFONT lf = {};
    HDC hdc = ::GetDC(nullptr);
    // 720 is 72 points to the inch times ten: size 120 at 96 dpi gives -16. The minus sign asks
    // for character height, not cell height.
    lf.lfHeight = -MulDiv(nPointSize, ::GetDeviceCaps(hdc, LOGPIXELSY), 720);
    ::ReleaseDC(nullptr, hdc);
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
    return CreateFontIndirect(&lf);
}
