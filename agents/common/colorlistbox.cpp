// The colour list box: the combo box's colours, drawing and order in a list.
#include "agents/common/colorlistbox.h"

#include "agents/common/colorcombobox.h"
#include "agents/common/coloritems.h"

IMPLEMENT_DYNAMIC(CColorListBox, CListBox)

BOOL CColorListBox::AttachAndFill(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    // The list was measured while it was made, before this object could answer.
    SetItemHeight(0, kItemHeight);
    AddOfferedColors(*this);
    return TRUE;
}

int CColorListBox::FindColor(COLORREF color) const { return FindColorItem(*this, color, LB_ERR); }

int CColorListBox::FindOrAddColor(COLORREF color) {
    return FindOrAddColorItem(*this, color, LB_ERR);
}

void CColorListBox::DrawItem(LPDRAWITEMSTRUCT dis) { DrawColorItem(dis); }

void CColorListBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = kItemHeight; }

int CColorListBox::CompareItem(LPCOMPAREITEMSTRUCT cis) {
    return CColorComboBox::CompareColors((COLORREF)cis->itemData1, (COLORREF)cis->itemData2);
}
