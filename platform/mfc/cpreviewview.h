// Print preview: stands in the frame in place of a view and shows its printed pages, one or
// two at a time, drawn as the printer would print them and scaled into the window. The pages
// are recorded once per page (as metafiles made against the printer's DC). Its bar: Print,
// Next Page, Prev Page, Two Page / One Page and Close; Esc closes, PgUp and PgDn turn pages.
#pragma once
#include <map>

#include "platform/mfc/cdc.h"
#include "platform/mfc/cview.h"

class CPrintInfo;

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
  public:
    CPreviewView();
    ~CPreviewView() override;

    // Prepares the view's printing for preview (the application's printer, no dialog) and
    // opens at the page OnPreparePrinting or OnBeginPrinting chose (m_nCurPage); FALSE when
    // the view refuses or no printer DC can be had.
    BOOL SetPrintView(CView* pPrintView);
    // The view's end of printing (OnEndPrintPreview).
    void EndPreview();

    UINT GetCurrentPage() const { return m_nCurrentPage; }
    void SetCurrentPage(UINT nPage);
    UINT GetPagesShown() const { return m_nPages; }
    // The number of pages: the view's last page when it set one, else as far as the view goes
    // on printing (found by recording pages).
    UINT GetPageCount();
    BOOL PageExists(UINT nPage);
    // Where page i of those shown (0 or 1) stands in the client area.
    CRect GetPageRect(int i) const;
    // "Page n" or "Pages n-m" in the status bar.
    void ShowPageNumber();
    CPrintInfo* GetPrintInfo() const { return m_pPreviewInfo; }

    void OnDraw(CDC* pDC) override;

    void OnPreviewClose();
    void OnPreviewPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnUpdateNextPage(CCmdUI* pCmdUI);
    void OnUpdatePrevPage(CCmdUI* pCmdUI);
    void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);

  protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The page recorded; NULL when the view prints no such page.
    HENHMETAFILE PageMetafile(UINT nPage);

    CView* m_pPrintView = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;
    CDC m_dcPrint;
    UINT m_nCurrentPage = 1;
    UINT m_nPages = 1;
    std::map<UINT, HENHMETAFILE> m_pages;  // NULL for a page the view does not print

    DECLARE_MESSAGE_MAP()
};
