// What one print or print-preview run knows: its print dialog, the pages, the current page
// and its rectangle, and whether to go on.
#pragma once
#include "platform/mfc/crect.h"
#include "platform/mfc/cstring.h"

class CPrintDialog;

class CPrintInfo {
  public:
    CPrintInfo();
    ~CPrintInfo();  // deletes the dialog and a printer DC nobody took
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT nMinPage);
    void SetMaxPage(UINT nMaxPage);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;  // 0xFFFF until the view knows its last page
    // The pages chosen in the print dialog, or all of them.
    UINT GetFromPage() const;
    UINT GetToPage() const;

    CPrintDialog* m_pPD;
    BOOL m_bDirect = FALSE;   // print without the dialog
    BOOL m_bPreview = FALSE;  // the run draws a print preview
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;  // 1 or 2 pages side by side
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;  // the page's printable area, in device units
    CString m_strPageDesc;
};
