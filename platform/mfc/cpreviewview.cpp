// Print preview: recording the view's pages against the printer and drawing them scaled.
#include "platform/mfc/cpreviewview.h"

#include <algorithm>

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cprintdialog.h"
#include "platform/mfc/cprintinfo.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/stdids.h"

// Shows on screen the pages another view would print. SetPrintView runs that view's print
// preparation and takes over the printer DC; PageMetafile then records a page when it is first
// needed and keeps the result in m_pages. Drawing replays those records, so resizing or turning
// back does not make the view print again. Moving between pages changes only the current number
// and repaints. EndPreview passes the printer DC and print info to the view, so it must run while
// both still exist.
IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
ON_WM_KEYDOWN()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
const int kMargin = 8;  // around and between the pages, in pixels
}  // namespace

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() {
    for (auto& page : m_pages)
        if (page.second) ::DeleteEnhMetaFile(page.second);
    delete m_pPreviewInfo;
}

BOOL CPreviewView::PreCreateWindow(CREATESTRUCT& cs) {
    CView::PreCreateWindow(cs);
    cs.style |= WS_TABSTOP;
    return TRUE;
}

BOOL CPreviewView::SetPrintView(CView* pPrintView) {
    m_pPrintView = pPrintView;
    m_pDocument = pPrintView->GetDocument();  // not one of the document's views
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    if (CWinApp* app = AfxGetApp()) m_pPreviewInfo->m_nNumPreviewPages = app->m_nNumPreviewPages;
    // The info is filled in first so that the view can tell this is a preview. What it sets here
    // or in OnBeginPrinting is read further down.
    if (!pPrintView->OnPreparePrinting(m_pPreviewInfo)) return FALSE;
    HDC hdc = m_pPreviewInfo->m_pPD->m_pd.hDC;
    if (!hdc) return FALSE;
    m_dcPrint.Attach(hdc);
    // Leaves m_dcPrint as the one holder of the printer DC.
    m_pPreviewInfo->m_pPD->m_pd.hDC = nullptr;
    m_dcPrint.m_bPrinting = TRUE;
    pPrintView->OnBeginPrinting(&m_dcPrint, m_pPreviewInfo);
    // A count other than 2 becomes 1, so m_nPages is 1 or 2 from here on; GetPageRect divides by
    // it.
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages == 2 ? 2 : 1;
    // A start before the first page is raised to it, and one the view does not print falls back to
    // it. With pages 3 to 9, both 1 and 12 open at page 3.
    m_nCurrentPage = std::max(m_pPreviewInfo->m_nCurPage, m_pPreviewInfo->GetMinPage());
    if (!PageExists(m_nCurrentPage)) m_nCurrentPage = m_pPreviewInfo->GetMinPage();
    return TRUE;
}

void CPreviewView::EndPreview() {
    if (!m_pPrintView || !m_pPreviewInfo) return;
    POINT pt = {0, 0};
    m_pPrintView->OnEndPrintPreview(&m_dcPrint, m_pPreviewInfo, pt, this);
    // A second call now returns at once, and no new page can be recorded; pages already in m_pages
    // can still be drawn.
    m_pPrintView = nullptr;
}

HENHMETAFILE CPreviewView::PageMetafile(UINT nPage) {
    auto found = m_pages.find(nPage);
    // A stored null is an answer too: a page found missing is not tried again.
    if (found != m_pages.end()) return found->second;
    HENHMETAFILE page = nullptr;
    if (m_pPrintView && m_dcPrint.m_hDC && nPage >= m_pPreviewInfo->GetMinPage() &&
        nPage <= m_pPreviewInfo->GetMaxPage()) {
        // The page as the printer takes it: a metafile whose reference is the printer's DC, so
        // that the view measures its text and page in the printer's units.
        RECT frame = {0, 0, m_dcPrint.GetDeviceCaps(HORZSIZE) * 100,
                      m_dcPrint.GetDeviceCaps(VERTSIZE) * 100};
        // The frame is given in hundredths of a millimetre and HORZSIZE is in millimetres, hence
        // the factor 100: a width of 210 becomes 21000.
        HDC hdc = ::CreateEnhMetaFileA(m_dcPrint.m_hDC, nullptr, &frame, nullptr);
        if (hdc) {
            CDC dc;
            dc.Attach(hdc);
            dc.m_bPrinting = TRUE;
            m_pPreviewInfo->m_nCurPage = nPage;
            // Set anew for each page, because the view clears it in OnPrepareDC to end printing; a
            // FALSE left by one page would refuse the next.
            m_pPreviewInfo->m_bContinuePrinting = TRUE;
            m_pPrintView->OnPrepareDC(&dc, m_pPreviewInfo);
            BOOL printed = m_pPreviewInfo->m_bContinuePrinting;
            if (printed) {
                // The full printable area in printer pixels, set again for each page since a view
                // may trim it while printing.
                m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_dcPrint.GetDeviceCaps(HORZRES),
                                                   m_dcPrint.GetDeviceCaps(VERTRES));
                m_pPrintView->OnPrint(&dc, m_pPreviewInfo);
            }
            // Detached before closing, because CloseEnhMetaFile ends this DC and the CDC must not
            // delete it again.
            dc.Detach();
            page = ::CloseEnhMetaFile(hdc);
            // Even a refused page has to be closed to end its DC; the resulting metafile is then
            // thrown away and null is stored.
            if (!printed && page) {
                ::DeleteEnhMetaFile(page);
                page = nullptr;
            }
        }
    }
    m_pages[nPage] = page;
    return page;
}

BOOL CPreviewView::PageExists(UINT nPage) {
    // With the page count known the answer needs no drawing: preparing a page is the view's
    // cue that the page is shown (an edit view takes its caret there).
    if (m_pPreviewInfo && m_pPreviewInfo->GetMaxPage() != 0xFFFF)
        return m_pPrintView && m_dcPrint.m_hDC && nPage >= m_pPreviewInfo->GetMinPage() &&
               nPage <= m_pPreviewInfo->GetMaxPage();
    return PageMetafile(nPage) != nullptr;
}

// Gives the number of the last page, which is the count when pages begin at 1. Without a known
// last page it records page after page: if 1 to 4 succeed and 5 is refused, n stops at 5 and 4 is
// returned.
UINT CPreviewView::GetPageCount() {
    if (!m_pPreviewInfo) return 0;
    UINT last = m_pPreviewInfo->GetMaxPage();
    if (last != 0xFFFF) return last;
    UINT n = m_pPreviewInfo->GetMinPage();
    while (n < 0xFFFF && PageExists(n)) ++n;
    return n - 1;
}

void CPreviewView::SetCurrentPage(UINT nPage) {
    UINT first = m_pPreviewInfo ? m_pPreviewInfo->GetMinPage() : 1;
    // Brings the number into range from both sides: asking for page 7 of 5 steps down to 5. If
    // that page is already current, nothing is repainted.
    if (nPage < first) nPage = first;
    while (nPage > first && !PageExists(nPage)) --nPage;
    if (nPage == m_nCurrentPage) return;
    m_nCurrentPage = nPage;
    Invalidate(TRUE);
    ShowPageNumber();
}

void CPreviewView::ShowPageNumber() {
    CString text;
    // An odd last page stands alone in two-page mode and is then named as a single page.
    if (m_nPages == 2 && PageExists(m_nCurrentPage + 1))
        text.Format("Pages %u-%u", m_nCurrentPage, m_nCurrentPage + 1);
    else
        text.Format("Page %u", m_nCurrentPage);
    if (m_pPreviewInfo) m_pPreviewInfo->m_strPageDesc = text;
    if (CFrameWnd* frame = GetParentFrame())
        frame->SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)(LPCSTR)text);
}

CRect CPreviewView::GetPageRect(int i) const {
    CRect client;
    GetClientRect(&client);
    // Only the ratio of the two is used, so the fallback need not be in millimetres as the
    // printer's figures are.
    double w = m_dcPrint.m_hDC ? m_dcPrint.GetDeviceCaps(HORZSIZE) : 8.5;
    double h = m_dcPrint.m_hDC ? m_dcPrint.GetDeviceCaps(VERTSIZE) : 11.0;
    int n = (int)m_nPages;
    // For a client area of 1000 by 600, two pages and 210 by 297 paper, each page has 488 by 584
    // of room. Full width would need a height of 690, so the height becomes 584 and the width 412.
    // The pair is 832 wide and starts at 84 and 504. The lower limit of 1 keeps sizes positive in
    // a tiny window.
    int roomW = std::max((client.Width() - (n + 1) * kMargin) / n, 1);
    int roomH = std::max(client.Height() - 2 * kMargin, 1);
    // As large as fits, in the paper's proportions.
    int pageW = roomW, pageH = (int)(roomW * h / w);
    if (pageH > roomH) {
        pageH = roomH;
        pageW = (int)(roomH * w / h);
    }
    int totalW = n * pageW + (n - 1) * kMargin;
    int left = client.left + (client.Width() - totalW) / 2 + i * (pageW + kMargin);
    int top = client.top + (client.Height() - pageH) / 2;
    return CRect(left, top, left + pageW, top + pageH);
}

void CPreviewView::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    ::FillRect(pDC->m_hDC, &client, ::GetSysColorBrush(COLOR_APPWORKSPACE));
    for (int i = 0; i < (int)m_nPages; ++i) {
        HENHMETAFILE page = PageMetafile(m_nCurrentPage + (UINT)i);
        // Past the last page the place stays background; the other page keeps its position, since
        // GetPageRect goes by m_nPages.
        if (!page) continue;
        CRect rc = GetPageRect(i);
        // The frame goes round the page, not over it: text at the page's edge shows whole.
        CRect frame = rc;
        frame.InflateRect(1, 1);
        CRect shadow = frame;
        shadow.OffsetRect(3, 3);
        // Painted from back to front: the white sheet covers the shadow except for a strip at the
        // right and below, and the page's record goes on last.
        pDC->FillSolidRect(&shadow, RGB(0, 0, 0));
        pDC->FillSolidRect(&rc, RGB(255, 255, 255));
        ::FrameRect(pDC->m_hDC, &frame, (HBRUSH)::GetStockObject(BLACK_BRUSH));
        ::PlayEnhMetaFile(pDC->m_hDC, page, &rc);
    }
}

BOOL CPreviewView::OnEraseBkgnd(CDC*) { return TRUE; }  // OnDraw paints everything

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Page size and position depend on the whole client area, so all of it is repainted, not just
    // the part newly uncovered.
    Invalidate(FALSE);
}

void CPreviewView::OnPreviewClose() {
    if (CFrameWnd* frame = GetParentFrame()) frame->EndPrintPreview();  // deletes this view
}

void CPreviewView::OnPreviewPrint() {
    // Fetched first because EndPrintPreview deletes this view; after that call only the local
    // pointer may be used.
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return;
    frame->EndPrintPreview();
    // The view is back as the active view, and prints through its own command.
    frame->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + m_nPages); }

void CPreviewView::OnPrevPage() {
    // Compared before subtracting because the numbers are unsigned: page 1 less 2 would wrap to a
    // huge value. SetCurrentPage raises the 1 if the first page is higher.
    SetCurrentPage(m_nCurrentPage > m_nPages ? m_nCurrentPage - m_nPages : 1);
}

void CPreviewView::OnNumPageChange() {
    m_nPages = m_nPages == 1 ? 2 : 1;
    // Stored in the application so that the next SetPrintView starts with the same number of
    // pages.
    if (CWinApp* app = AfxGetApp()) app->m_nNumPreviewPages = m_nPages;
    Invalidate(TRUE);
    ShowPageNumber();
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) {
    // Asks for the page after those shown: with 3 and 4 on screen, page 5. When the last page is
    // unknown, this records that page ahead of time.
    pCmdUI->Enable(PageExists(m_nCurrentPage + m_nPages));
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pPreviewInfo && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI) {
    // The text names the layout the command switches to, not the present one.
    pCmdUI->SetText(m_nPages == 1 ? "&Two Page" : "&One Page");
}

void CPreviewView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    switch (nChar) {
        case VK_ESCAPE:
            // The view may be deleted when this returns, so no member may be touched afterwards.
            OnPreviewClose();
            return;
        case VK_NEXT:
            OnNextPage();
            return;
        case VK_PRIOR:
            OnPrevPage();
            return;
        default:
            CView::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}
