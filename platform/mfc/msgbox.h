// Message boxes and "%1"-style message texts.
#pragma once
#include "platform/mfc/cstring.h"

// Shown through the application's DoMessageBox (a plain message box without an application).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of a string-table entry; its help id defaults to the entry's id.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// rString = lpszFormat with "%1" to "%9" replaced by the given texts (a missing one by nothing).
void AfxFormatStrings(CString& rString, LPCSTR lpszFormat, const LPCSTR* rglpsz, int nString);
// The same with the format from the string table.
void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
void AfxFormatString2(CString& rString, UINT nIDS, LPCSTR lpsz1, LPCSTR lpsz2);
