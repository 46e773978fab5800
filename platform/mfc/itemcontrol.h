// What list boxes and combo boxes share: reading an item's text, and taking the owner-drawing
// messages their parent reflects back to them.
#pragma once
#include "platform/mfc/cwnd.h"

// The item's text through the control's length and text messages; empty for a bad index.
void ItemControl_GetText(HWND control, UINT length_message, UINT text_message, int index,
                         CString& text);

// Hands a reflected WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM or WM_DELETEITEM to the
// control's overridable handler; FALSE for other messages.
template <class Control>
BOOL ItemControl_ReflectOwnerDraw(Control* control, UINT message, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
        case WM_DRAWITEM:
            control->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            break;
        case WM_MEASUREITEM:
            control->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
            break;
        case WM_COMPAREITEM:
            if (pResult)
                *pResult = control->CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
            return TRUE;
        case WM_DELETEITEM:
            control->DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
            break;
        default:
            return FALSE;
    }
    if (pResult) *pResult = TRUE;
    return TRUE;
}
