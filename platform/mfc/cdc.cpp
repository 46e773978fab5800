// Device contexts: their wrappers, object selection and text measuring.
#include "platform/mfc/cdc.h"

#include "platform/mfc/handlemap.h"

// Ties device context handles to their wrapper objects and holds the longer drawing helpers.
// Attach records the wrapper in a per-thread map, FromHandle looks handles up there, and Detach
// takes the entry out again. Selecting goes through one CGdiObject overload, which the typed ones
// call before casting its result back.
IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {
HandleMap<CDC, HDC, &CDC::m_hDC>& Map() {
    static thread_local HandleMap<CDC, HDC, &CDC::m_hDC> map;
    return map;
}
}  // namespace

CDC::~CDC() {
    if (m_hDC) DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC) { return Map().FromHandle(hDC); }

void CDC::DeleteTempMap() { Map().DeleteTemp(); }

BOOL CDC::Attach(HDC hDC) {
    if (!hDC) return FALSE;
    m_hDC = hDC;
    Map().SetPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (h) Map().RemoveHandle(h);
    m_hDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // Detach runs first, so the map no longer lists the handle when it is destroyed.
    return ::DeleteDC(Detach());
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    // A failed creation gives a null handle, which Attach turns into FALSE.
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    // A null return here means nothing was selected, so there is no old object to put back.
    if (!pObject || !pObject->m_hObject) return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}

CPen* CDC::SelectObject(CPen* pPen) {
    return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen)));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush)));
}
CFont* CDC::SelectObject(CFont* pFont) {
    return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(pFont)));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(pBitmap)));
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CSize CDC::GetTextExtent(LPCSTR lpsz, int nCount) const {
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hDC, lpsz, nCount, &size);
    return CSize(size);
}

CPoint CDC::MoveTo(int x, int y) {
    POINT old = {};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    // The opaque text rectangle is filled with the background colour and needs no brush; the old
    // colour goes back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}
