// Message boxes through the application, and "%1"-style message texts.
#include "platform/mfc/msgbox.h"

#include "platform/mfc/cwinapp.h"
#include "platform/syscalls/syscalls.h"

// Both message box forms end in the application's DoMessageBox, or in a plain box owned by the
// active window when there is no application object. The functions that take a string id load the
// text and pass it to the ones that take text.
int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
    return Sys.MessageBoxA(::GetActiveWindow(), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, const LPCSTR* rglpsz, int nString) {
    // Built apart from rString, so the format or a text may point into rString itself.
    CString out;
    for (const char* p = lpszFormat; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            // "%1" is index 0. With two texts, "%3" gives index 2 and adds nothing, but its digit
            // is still skipped.
            int i = p[1] - '1';
            if (i < nString && rglpsz[i]) out += rglpsz[i];
            ++p;
        } else {
            out += *p;
        }
    }
    rString = out;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) {
    CString format;
    format.LoadString(nIDS);
    AfxFormatStrings(rString, format, &lpsz1, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2) {
    CString format;
    format.LoadString(nIDS);
    LPCSTR args[] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, format, args, 2);
}
