// The view's printing and print preview: the class library's edit-view pages with the page
// setup's header and footer on each, and a preview that opens at the selection's page.
#include <ctime>

#include "agents/editor/pageprint.h"
#include "agents/editor/pagesetupdlg.h"
#include "agents/editor/quilldoc.h"
#include "agents/editor/quillview.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cprintinfo.h"

CString CQuillView::PrintPath() const {
    CDocument* pDoc = m_pDocument;
    if (!pDoc) return CString();
    return pDoc->GetPathName().IsEmpty() ? pDoc->GetTitle() : pDoc->GetPathName();
}

void CQuillView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CString path = m_pDocument ? m_pDocument->GetPathName() : CString();
    m_printStamps = QuillPrintTimeStamps(QuillPageSetupDlg(), path, std::time(nullptr));
    // Counts the pages, each less the room of its header and footer.
    CEditView::OnBeginPrinting(pDC, pInfo);
    m_nPreviewPage = 0;
    if (pInfo->m_bPreview) {
        int start = 0, end = 0;
        GetEditCtrl().GetSel(start, end);
        m_nPreviewPage = QuillPageOfIndex(GetPageStarts(), (DWORD)start);
        pInfo->m_nCurPage = m_nPreviewPage;
    }
}

void CQuillView::AdjustPrintRect(CDC* pDC, CPrintInfo* pInfo, CRect& rect) {
    HGDIOBJ old = SelectPrintFont(pDC);
    QuillPageFrame frame = QuillMakePageFrame(pDC, rect, QuillPageSetupDlg(), m_printStamps,
                                              PrintPath(), pInfo ? (int)pInfo->m_nCurPage : 1);
    pDC->SelectObject(old);
    rect = frame.body;
}

void CQuillView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CEditView::OnPrepareDC(pDC, pInfo);
    // Paging through the preview takes the caret along, so the script is there when it closes.
    if (pInfo && pInfo->m_bPreview && pInfo->m_bContinuePrinting && m_nPreviewPage &&
        pInfo->m_nCurPage != m_nPreviewPage) {
        int start = (int)GetPageStarts().GetAt((int)pInfo->m_nCurPage - 1);
        GetEditCtrl().SetSel(start, start);
    }
}

void CQuillView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    CEditView::OnPrint(pDC, pInfo);
    HGDIOBJ old = SelectPrintFont(pDC);
    QuillPageFrame frame = QuillMakePageFrame(pDC, pInfo->m_rectDraw, QuillPageSetupDlg(),
                                              m_printStamps, PrintPath(), (int)pInfo->m_nCurPage);
    QuillDrawPageFrame(pDC, pInfo->m_rectDraw, frame);
    pDC->SelectObject(old);
}

void CQuillView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    CEditView::OnEndPrinting(pDC, pInfo);
    m_nPreviewPage = 0;
}
