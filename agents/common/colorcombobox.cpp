// The colour combo box: filling it, finding and adding colours, and drawing and sorting items.
#include "agents/common/colorcombobox.h"

#include "agents/common/coloritems.h"

// Keeps one item per colour, with the colour itself as item data. Filling, searching and drawing
// go to the helpers shared with the list box, while the order comes from CompareColors, which that
// box uses too.
IMPLEMENT_DYNAMIC(CColorComboBox, CComboBox)

BOOL CColorComboBox::AttachAndFill(UINT nID, CWnd* pParent) {
    if (!SubclassDlgItem(nID, pParent)) return FALSE;
    SetItemHeight(0, kItemHeight);
    AddOfferedColors(*this);
    return TRUE;
}

int CColorComboBox::FindColor(COLORREF color) const { return FindColorItem(*this, color, CB_ERR); }

int CColorComboBox::FindOrAddColor(COLORREF color) {
    return FindOrAddColorItem(*this, color, CB_ERR);
}

void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT dis) { DrawColorItem(dis); }

void CColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis) { mis->itemHeight = kItemHeight; }

int CColorComboBox::CompareColors(COLORREF a, COLORREF b) {
    if (a == b) return 0;
    int sa = GetRValue(a) + GetGValue(a) + GetBValue(a);
    int sb = GetRValue(b) + GetGValue(b) + GetBValue(b);
    // Darker sums come first: RGB(255, 0, 0) with 255 precedes RGB(128, 128, 0) with 256.
    if (sa != sb) return sa < sb ? -1 : 1;
    // Red is the lowest byte, so on equal sums RGB(0, 128, 0) precedes RGB(0, 0, 128).
    return (a & 0xFFFFFF) < (b & 0xFFFFFF) ? -1 : 1;
}

int CColorComboBox::CompareItem(LPCOMPAREITEMSTRUCT cis) {
    return CompareColors((COLORREF)cis->itemData1, (COLORREF)cis->itemData2);
}
