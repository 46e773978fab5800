// The families toolbar and the primitives toolbar with its caption field.
#include "agents/editor/primitivebars.h"

#include <algorithm>
#include <vector>

#include "agents/editor/catalogue.h"
#include "agents/editor/resource.h"

IMPLEMENT_DYNAMIC(CFamilyBar, CToolBarEx)

BEGIN_MESSAGE_MAP(CFamilyBar, CToolBarEx)
END_MESSAGE_MAP()

BOOL CFamilyBar::LoadFamilies() {
    UINT ids[ID_FAMILY_LAST - ID_FAMILY_FIRST + 1];
    for (UINT i = 0; i < sizeof ids / sizeof ids[0]; ++i) ids[i] = ID_FAMILY_FIRST + i;
    return LoadBitmap(IDB_FAMILIES) && SetButtons(ids, (int)(sizeof ids / sizeof ids[0]));
}

IMPLEMENT_DYNAMIC(CPrimitiveBar, CToolBarEx)

BEGIN_MESSAGE_MAP(CPrimitiveBar, CToolBarEx)
END_MESSAGE_MAP()

BOOL CPrimitiveBar::LoadFamily(UINT nFamily) {
    const QuillFamily* family = QuillFindFamily((int)nFamily);
    if (!family) return FALSE;
    std::vector<UINT> ids(family->buttons, family->buttons + family->buttonCount);
    ids.insert(ids.end(), 3, ID_SEPARATOR);
    if (!LoadBitmap((UINT)family->bitmap)) return FALSE;
    return SetButtons(ids.data(), (int)ids.size());
}

BOOL CPrimitiveBar::CreateCaption() {
    if (!m_wndCaption.Create(
            WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_BORDER | ES_READONLY | ES_MULTILINE,
            CRect(0, 0, 0, 0), this, IDC_PRIMITIVE_CAPTION))
        return FALSE;
    LOGFONTA lf = {};
    lf.lfHeight = -8;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    // Drawn unsmoothed: so small a face, smoothed, is hard to read in a disabled field's grey.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    ::lstrcpynA(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    if (m_fontCaption.CreateFontIndirect(&lf)) m_wndCaption.SetFont(m_fontCaption, FALSE);
    return TRUE;
}

void CPrimitiveBar::LayoutCaption(int cxClient, BOOL bFirst) {
    int n = GetCount();
    if (n < 2 || !m_wndCaption.m_hWnd) return;
    CRect before;
    GetItemRect(n - 2, &before);
    int width = cxClient - before.right - (bFirst ? 24 : 2);
    if (width < 0) width = 0;
    SetButtonInfo(n - 1, IDC_PRIMITIVE_CAPTION, TBBS_SEPARATOR, width);
    SetButtonInfo(n - 2, ID_SEPARATOR, TBBS_SEPARATOR, 12);
    CRect rect;
    GetItemRect(n - 1, &rect);
    rect.top = -4;
    rect.right -= 2;
    rect.bottom = 96;
    m_wndCaption.MoveWindow(&rect);
    // The field starts above the bar, so that its border does not show; its text begins lower,
    // in the middle of the bar's height, so that no row of it is cut off.
    CRect bar;
    GetClientRect(&bar);
    POINT origin = {0, 0};
    ::MapWindowPoints(m_wndCaption.m_hWnd, m_hWnd, &origin, 1);
    TEXTMETRICA tm = {};
    HDC dc = ::GetDC(m_wndCaption.m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, m_wndCaption.GetFont() ? (HGDIOBJ)m_wndCaption.GetFont()
                                                            : ::GetStockObject(SYSTEM_FONT));
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_wndCaption.m_hWnd, dc);
    RECT format = {};
    m_wndCaption.SendMessage(EM_GETRECT, 0, (LPARAM)&format);
    format.top = std::max(0, (bar.Height() - (int)tm.tmHeight) / 2 - (int)origin.y);
    m_wndCaption.SendMessage(EM_SETRECTNP, 0, (LPARAM)&format);
    m_wndCaption.Invalidate();
}
