// What list and combo boxes share: reading an item's text.
#include "platform/mfc/itemcontrol.h"

void ItemControl_GetText(HWND control, UINT length_message, UINT text_message, int index,
                         CString& text) {
    int n = (int)::SendMessage(control, length_message, index, 0);
    if (n < 0) {
        text.Empty();
        return;
    }
    ::SendMessage(control, text_message, index, (LPARAM)text.GetBufferSetLength(n + 1));
    text.ReleaseBuffer();
}
