// Bitmap buttons: their four pictures and their drawing.
#include "platform/mfc/cbitmapbutton.h"

// Draws a button from up to four bitmaps. AutoLoad takes over an existing dialog control, makes it
// owner-drawn, loads the pictures and fits the window to the up picture. From then on WM_DRAWITEM
// arrives through OnChildNotify and goes to DrawItem, which picks a picture by the item's state.
IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

namespace {
void Load(CBitmap& bitmap, LPCSTR name) {
    // Frees the previous picture, so loading can be repeated and a null name leaves the slot
    // empty.
    bitmap.DeleteObject();
    if (name) bitmap.LoadBitmap(name);
}
}  // namespace

BOOL CBitmapButton::LoadBitmaps(LPCSTR lpszBitmapResource, LPCSTR lpszBitmapResourceSel,
                                LPCSTR lpszBitmapResourceFocus, LPCSTR lpszBitmapResourceDisabled) {
    Load(m_bitmap, lpszBitmapResource);
    Load(m_bitmapSel, lpszBitmapResourceSel);
    Load(m_bitmapFocus, lpszBitmapResourceFocus);
    Load(m_bitmapDisabled, lpszBitmapResourceDisabled);
    // The other three may be absent, as DrawItem falls back to the up picture.
    return m_bitmap.m_hObject != nullptr;
}

BOOL CBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel,
                                UINT nIDBitmapResourceFocus, UINT nIDBitmapResourceDisabled) {
    auto name = [](UINT id) { return id ? MAKEINTRESOURCEA(id) : nullptr; };
    return LoadBitmaps(name(nIDBitmapResource), name(nIDBitmapResourceSel),
                       name(nIDBitmapResourceFocus), name(nIDBitmapResourceDisabled));
}

BOOL CBitmapButton::AutoLoad(UINT nID, CWnd* pParent) {
    // Comes first because the style and the caption are reached through the attached window.
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);  // the pictures are its drawing
    CString caption;
    GetWindowText(caption);
    if (!LoadBitmaps(caption + "U", caption + "D", caption + "F", caption + "X")) return FALSE;
    SizeToContent();
    return TRUE;
}

void CBitmapButton::SizeToContent() {
    BITMAP bm = {};
    if (!m_bitmap.m_hObject || !m_bitmap.GetObject(sizeof bm, &bm)) return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, bm.bmWidth, bm.bmHeight,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CBitmap* bitmap = &m_bitmap;
    UINT state = lpDIS->itemState;
    // The order sets the priority: a button both pressed and focused shows the pressed picture. A
    // state without a picture of its own falls through to the next test.
    if ((state & ODS_SELECTED) && m_bitmapSel.m_hObject)
        bitmap = &m_bitmapSel;
    else if ((state & ODS_FOCUS) && m_bitmapFocus.m_hObject)
        bitmap = &m_bitmapFocus;
    else if ((state & ODS_DISABLED) && m_bitmapDisabled.m_hObject)
        bitmap = &m_bitmapDisabled;
    if (!bitmap->m_hObject) return;
    HDC mem = ::CreateCompatibleDC(lpDIS->hDC);
    // The old bitmap is put back before the DC is deleted, since a bitmap can be selected into
    // only one DC at a time.
    HGDIOBJ old = ::SelectObject(mem, bitmap->m_hObject);
    const RECT& rc = lpDIS->rcItem;
    ::BitBlt(lpDIS->hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, mem, 0, 0,
             SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
}

BOOL CBitmapButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Other notifications keep the base class's handling.
    if (message != WM_DRAWITEM) return CButton::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
}
