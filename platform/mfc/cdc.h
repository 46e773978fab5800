// A device context. Objects selected through the wrapper come back as wrappers of the objects
// they replaced, so callers can select those back.
#pragma once
#include "platform/mfc/cbitmap.h"
#include "platform/mfc/cbrush.h"
#include "platform/mfc/cfont.h"
#include "platform/mfc/cpen.h"
#include "platform/mfc/crect.h"
#include "platform/mfc/cstring.h"

// Wraps a device context handle, with many calls passed straight to GDI on m_hDC. The object owns
// that handle: its destructor deletes a DC still attached, so one that must be released in another
// way has to be detached first. The pointer forms of SelectObject return the wrapper of the
// replaced object, which the caller selects back before the new object is destroyed. Calls that
// move an origin or the pen position return the old point for the same purpose.
class CWnd;

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
  public:
    CDC() = default;
    // Two wrappers of one handle would both delete it, so copying is ruled out.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    ~CDC() override;

    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap();
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateCompatibleDC(CDC* pDC);
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);

    // TRUE for a printer DC of the print loop and for print preview's pages.
    BOOL IsPrinting() const { return m_bPrinting; }
    // Takes and returns raw handles, without the null check and wrapper lookup of the pointer
    // forms.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the number SaveDC returned, or a negative one counted back from the present state: -1
    // restores the latest save.
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }

    BOOL TextOut(int x, int y, const CString& str) {
        return ::TextOutA(m_hDC, x, y, str, str.GetLength());
    }
    BOOL TextOut(int x, int y, LPCSTR lpsz, int nCount) {
        return ::TextOutA(m_hDC, x, y, lpsz, nCount);
    }
    // With DT_CALCRECT in nFormat, lpRect is resized to fit the text and nothing is drawn.
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
        return ::DrawTextA(m_hDC, str, str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCSTR lpsz, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }

    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    // pBrush is dereferenced, so it must not be null; the right column and bottom row of lpRect
    // stay unpainted.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FillRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject);
    }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FrameRect(m_hDC, lpRect, (HBRUSH)pBrush->m_hObject);
    }
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop) {
        // A null pSrcDC suits raster operations that use no source, such as BLACKNESS.
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        dwRop);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    CPoint SetViewportOrg(int x, int y) {
        POINT old = {};
        ::SetViewportOrgEx(m_hDC, x, y, &old);
        return CPoint(old);
    }
    CPoint SetWindowOrg(int x, int y) {
        POINT old = {};
        ::SetWindowOrgEx(m_hDC, x, y, &old);
        return CPoint(old);
    }
    int IntersectClipRect(LPCRECT lpRect) {
        // This can only shrink the clip region; wrap it in SaveDC and RestoreDC to get the old one
        // back.
        return ::IntersectClipRect(m_hDC, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    CSize GetTabbedTextExtent(LPCSTR lpsz, int nCount, int nTabPositions,
                              const int* lpnTabStopPositions) const {
        DWORD e = ::GetTabbedTextExtentA(m_hDC, lpsz, nCount, nTabPositions, lpnTabStopPositions);
        // Width is in the low word and height in the high one: 0x00100040 becomes 64 by 16.
        return CSize(LOWORD(e), HIWORD(e));
    }
    CSize TabbedTextOut(int x, int y, LPCSTR lpsz, int nCount, int nTabPositions,
                        const int* lpnTabStopPositions, int nTabOrigin) {
        // Tab stops count from nTabOrigin, not from x, so that a line drawn in several pieces
        // keeps its columns aligned.
        LONG e = ::TabbedTextOutA(m_hDC, x, y, lpsz, nCount, nTabPositions, lpnTabStopPositions,
                                  nTabOrigin);
        return CSize(LOWORD(e), HIWORD(e));
    }

    HDC m_hDC = nullptr;
    BOOL m_bPrinting = FALSE;
};
