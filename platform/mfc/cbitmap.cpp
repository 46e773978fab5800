// Bitmaps loaded from the resources or made compatible with a DC.
#include "platform/mfc/cbitmap.h"

IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

#include "platform/mfc/cdc.h"
#include "platform/mfc/cwinapp.h"

BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
