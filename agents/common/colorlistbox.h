// An owner-drawn, sorted list box of colours without strings, the list-box form of
// CColorComboBox: the same colours, drawing and order; each item's data is its colour.
#pragma once
#include "platform/mfc/clistbox.h"

class CColorListBox : public CListBox {
    DECLARE_DYNAMIC(CColorListBox)
  public:
    static constexpr int kItemHeight = 20;

    // Subclasses the dialog's list box and fills it as CColorComboBox::AttachAndFill does.
    BOOL AttachAndFill(UINT nID, CWnd* pParent);
    // The item holding the colour, added when there is none.
    int FindOrAddColor(COLORREF color);
    // The item holding the colour, or LB_ERR.
    int FindColor(COLORREF color) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
};
