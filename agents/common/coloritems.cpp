// Drawing an item of the colour combo box and the colour list box.
#include "agents/common/coloritems.h"

#include "platform/mfc/cbrush.h"
#include "platform/mfc/cdc.h"

// Paints one item according to the requested action: a full draw fills it, and a selection change
// redraws only its frame. An item id of -1, as sent for an empty box, draws nothing.
void DrawColorItem(LPDRAWITEMSTRUCT dis) {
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
        // A frame in the item's own colour wipes out the inverse one without filling the item
        // again.
        CBrush frame(color);
        pDC->FrameRect(&dis->rcItem, &frame);
    }
}
