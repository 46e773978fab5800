/*
 * Tells the user in a message box which component is missing.
 */
#include "agents/manager/missingcomponent.h"

#include "platform/mfc/msgbox.h"

void ReportMissingComponent(LPCSTR lpszName) {
    CString message;
    AfxFormatString1(message, 269, lpszName);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
}
