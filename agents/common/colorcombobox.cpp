// The colour combo box: filling it, finding and adding colours, and drawing and sorting items.
#include "agents/common/colorcombobox.h"

#include "platform/mfc/cdc.h"

IMPLEMENT_DYNAMIC(CColorComboBox, CComboBox)

BOOL CColorComboBox::AttachAndFill(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    SetItemHeight(0, kItemHeight);
    static const COLORREF basic[] = {RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(255, 0, 0),
                                     RGB(0, 128, 0),   RGB(0, 255, 0),     RGB(0, 0, 128),
                                     RGB(0, 0, 255),   RGB(0, 128, 128),   RGB(0, 255, 255),
                                     RGB(128, 0, 128), RGB(255, 0, 255),   RGB(128, 128, 0),
                                     RGB(255, 255, 0), RGB(255, 255, 255), RGB(128, 128, 128)};
    for (COLORREF c : basic) FindOrAddColor(c);
    for (int sys : {COLOR_WINDOW, COLOR_SCROLLBAR, COLOR_HIGHLIGHT})
        FindOrAddColor(::GetSysColor(sys));
    return TRUE;
}

int CColorComboBox::FindColor(COLORREF color) const {
    int n = GetCount();
    for (int i = 0; i < n; ++i)
        if ((COLORREF)GetItemData(i) == color) return i;
    return CB_ERR;
}

int CColorComboBox::FindOrAddColor(COLORREF color) {
    int found = FindColor(color);
    if (found != CB_ERR) return found;
    // Without strings the added "text" is the item's data.
    return AddString(reinterpret_cast<LPCSTR>((DWORD_PTR)color));
}

void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (dis->itemID == (UINT)-1) return;
    CDC* pDC = CDC::FromHandle(dis->hDC);
    COLORREF color = (COLORREF)dis->itemData;
    bool selected = (dis->itemState & ODS_SELECTED) != 0;
    if (dis->itemAction & ODA_DRAWENTIRE) {
        CBrush fill(color);
        pDC->FillRect(&dis->rcItem, &fill);
    }
    if (selected && (dis->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        CBrush frame(RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color)));
        pDC->FrameRect(&dis->rcItem, &frame);
    } else if (!selected && (dis->itemAction & ODA_SELECT)) {
        CBrush frame(color);
        pDC->FrameRect(&dis->rcItem, &frame);
    }
}

void CColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = kItemHeight; }

int CColorComboBox::CompareColors(COLORREF a, COLORREF b) {
    if (a == b) return 0;
    int sa = GetRValue(a) + GetGValue(a) + GetBValue(a);
    int sb = GetRValue(b) + GetGValue(b) + GetBValue(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    return (a & 0xFFFFFF) < (b & 0xFFFFFF) ? -1 : 1;
}

int CColorComboBox::CompareItem(LPCOMPAREITEMSTRUCT cis) {
    return CompareColors((COLORREF)cis->itemData1, (COLORREF)cis->itemData2);
}
