// The families toolbar and the primitives toolbar with its caption field.
#include "agents/editor/primitivebars.h"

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
}
