// An owner-drawn, sorted combo box of colours without strings: each item's data is its colour.
#pragma once
#include "platform/mfc/ccombobox.h"

class CColorComboBox : public CComboBox {
    DECLARE_DYNAMIC(CColorComboBox)
  public:
    static constexpr int kItemHeight = 20;

    // Subclasses the dialog's combo box and fills it with the basic colours and the system's
    // window, scroll-bar and highlight colours, each colour once.
    BOOL AttachAndFill(UINT nID, CWnd* pParent);
    // The item holding the colour, added when there is none.
    int FindOrAddColor(COLORREF color);
    int FindColor(COLORREF color) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct) override;
    // The sort order: by R + G + B, then by the colour value.
    static int CompareColors(COLORREF a, COLORREF b);
};
