// The colour list box: the combo box's colours, drawing and order in a list.
#include "agents/common/colorlistbox.h"

#include "agents/common/colorcombobox.h"
#include "platform/mfc/cbrush.h"
#include "platform/mfc/cdc.h"

IMPLEMENT_DYNAMIC(CColorListBox, CListBox)

BOOL CColorListBox::AttachAndFill(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    // The list was measured while it was made, before this object could answer.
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

int CColorListBox::FindColor(COLORREF color) const {
    int n = GetCount();
    for (int i = 0; i < n; ++i)
        if ((COLORREF)GetItemData(i) == color) return i;
    return LB_ERR;
}

int CColorListBox::FindOrAddColor(COLORREF color) {
    int found = FindColor(color);
    if (found != LB_ERR) return found;
    // Without strings the added "text" is the item's data.
    return AddString(reinterpret_cast<LPCSTR>((DWORD_PTR)color));
}

void CColorListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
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

void CColorListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = kItemHeight; }

int CColorListBox::CompareItem(LPCOMPAREITEMSTRUCT cis) {
    return CColorComboBox::CompareColors((COLORREF)cis->itemData1, (COLORREF)cis->itemData2);
}
